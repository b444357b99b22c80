// Benchmark of the content build, each side doing what `zorvel-content build` does on that run.
// The unchanged rebuild (reading and checking the sources, then seeing from their digest and the
// outputs that nothing changed) is measured against reading and checking the sources alone, which
// every run of the tool does first: what is measured is the cost of noticing that nothing changed.
// The asset step runs on every build, so the goal is at most 1.5x.
// For information, without a goal: the full build with an empty picture cache (it draws every
// picture, which nothing else does), and a fresh asset tree from a warm picture cache beside
// reading and checking plus copying the same finished tree into an empty directory on as many
// threads as the build copies its pictures with (the difference is the build's own work around
// the cached pictures: the layouts, the database, the texts, the staging).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "benchReport.h"
#include "content/db/contentBuild.h"
#include "content/db/contentCheck.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

constexpr double kUnchangedGoal = 1.5;

double seconds(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "content bench: %s\n", why.c_str());
    std::exit(1);
}

// What every run of the tool does first: read the sources and check them, asking the emoji
// package only about the code points in use.
ContentSet readAndCheck(const ToolPaths& paths) {
    std::vector<Problem> problems;
    ContentSet content = readContent(paths.sourceDir / "content", "content/", &problems);
    std::string why;
    auto dir = emojiAssetsDir(paths, &why);
    if (!dir) fail("emoji pictures unavailable: " + why);
    auto more =
        checkContent(content, [&](const std::string& cp) { return fs::exists(*dir / (cp + ".webp")); });
    problems.insert(problems.end(), more.begin(), more.end());
    for (const auto& p : problems)
        if (!p.warning) fail("the content has problems; run zorvel-content check");
    return content;
}

// `zorvel-content build`: read, check, build.
BuildReport buildRun(const ToolPaths& paths) {
    const ContentSet content = readAndCheck(paths);
    BuildOptions options{paths, paths.sourceDir / "content"};
    BuildReport report;
    std::vector<Problem> found;
    std::string error;
    if (!buildContent(content, options, &report, &found, &error) || hasErrors(found))
        fail("build failed: " + error);
    return report;
}

// Copies every file of `from` into `to` on as many threads as the build copies its pictures with.
void copyTree(const fs::path& from, const fs::path& to) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(e.path(), from);
        if (e.is_directory())
            fs::create_directories(target);
        else if (e.is_regular_file())
            files.push_back(e.path());
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            std::error_code ec;
            fs::copy_file(files[i], to / fs::relative(files[i], from), fs::copy_options::overwrite_existing,
                          ec);
            if (ec) failed = true;
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (failed) fail("cannot copy the built tree");
}

struct Compared {
    double measured = 0, baseline = 0, lo = 0, hi = 0;
};

// Rounds of the measured side and its baseline one after the other; medians and the spread of
// the rounds' ratios. `prepare` runs before each measured round, outside the timing.
Compared interleaved(int rounds, const std::function<void()>& prepare, const std::function<void()>& measured,
                     const std::function<void()>& baseline) {
    std::vector<double> m, b, r;
    for (int i = 0; i < rounds; ++i) {
        b.push_back(seconds(baseline));
        prepare();
        m.push_back(seconds(measured));
        r.push_back(m.back() / b.back());
    }
    return {median(m), median(b), *std::min_element(r.begin(), r.end()),
            *std::max_element(r.begin(), r.end())};
}

}  // namespace

int main() {
    const fs::path source = ZORVEL_SOURCE_DIR;
    const fs::path realCache = source / ".cache/content";
    std::random_device rd;
    const fs::path scratch = fs::temp_directory_path() / ("zorvel-content-bench-" + std::to_string(rd()));
    fs::create_directories(scratch / "cache");
    // The emoji package is shared with the real cache; the picture cache starts empty.
    for (const auto& entry : fs::directory_iterator(realCache))
        if (entry.path().filename().string().rfind("npm-", 0) == 0)
            fs::create_directory_symlink(entry.path(), scratch / "cache" / entry.path().filename());
    const ToolPaths paths{source, scratch / "cache", scratch / "assets"};
    std::printf("content build benchmark, median of the rounds\n");

    BuildReport full;
    const double fullTime = seconds([&] { full = buildRun(paths); });
    std::printf(
        "  full build, empty picture cache: %.2f s (%d pictures drawn, %.1f MB; for information, no goal)\n",
        fullTime, full.rendered, full.pictureBytes / 1048576.0);

    // A fresh tree from the warm cache, against copying the finished tree it makes.
    const fs::path copy = scratch / "copy";
    BuildReport warm;
    const Compared fresh = interleaved(
        5, [&] { fs::remove_all(paths.outputDir); }, [&] { warm = buildRun(paths); },
        [&] {
            fs::remove_all(copy);
            readAndCheck(paths);
            copyTree(paths.outputDir, copy);
        });
    if (warm.fromCache == 0 || warm.rendered != 0) fail("the fresh tree did not come from the picture cache");
    std::printf(
        "  fresh asset tree, warm picture cache: %.1f ms (%d pictures from the cache); reading and checking, "
        "then "
        "copying the same tree: %.1f ms; %.1f x (rounds %.1f to %.1f; for information, no goal)\n",
        fresh.measured * 1000, warm.fromCache, fresh.baseline * 1000, fresh.measured / fresh.baseline,
        fresh.lo, fresh.hi);

    // Nothing changed since the last build.
    BuildReport unchanged;
    const Compared same = interleaved(
        9, [] {}, [&] { unchanged = buildRun(paths); }, [&] { readAndCheck(paths); });
    if (!unchanged.upToDate) fail("the unchanged rebuild did not find the tree up to date");
    std::printf(
        "  unchanged rebuild: %.1f ms; reading and checking alone: %.1f ms; ratio %.2f (rounds %.2f to "
        "%.2f), goal "
        "at most %.1f\n",
        same.measured * 1000, same.baseline * 1000, same.measured / same.baseline, same.lo, same.hi,
        kUnchangedGoal);
    bench_report::ratio("unchanged rebuild / read and check", same.measured, same.baseline, kUnchangedGoal);

    fs::remove_all(scratch);
    return 0;
}
