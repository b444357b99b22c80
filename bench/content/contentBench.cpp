// Benchmark of the content build: a full build with an empty picture cache, a rebuild into a fresh
// asset tree from a warm cache, and the unchanged rebuild that finds nothing to do. Each is given as
// a ratio to reading and checking the content in the same run, so figures compare across machines.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "content/db/contentBuild.h"
#include "content/db/contentCheck.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

double seconds(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of a few runs, to keep a busy machine's noise out of the quick measurements.
double best(int runs, const std::function<void()>& run) {
    double t = 1e9;
    for (int i = 0; i < runs; ++i) t = std::min(t, seconds(run));
    return t;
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

    std::vector<Problem> problems;
    ContentSet content;
    ToolPaths paths{source, scratch / "cache", scratch / "assets"};
    std::string error;
    auto dir = emojiAssetsDir(paths, &error);
    if (!dir) {
        std::fprintf(stderr, "content bench: %s\n", error.c_str());
        return 1;
    }
    double check = best(5, [&] {
        problems.clear();
        content = readContent(source / "content", "content/", &problems);
        auto more =
            checkContent(content, [&](const std::string& cp) { return fs::exists(*dir / (cp + ".webp")); });
        problems.insert(problems.end(), more.begin(), more.end());
    });
    if (!problems.empty()) {
        std::fprintf(stderr, "content bench: the content has problems; run zorvel-content check\n");
        return 1;
    }
    BuildOptions options{paths, source / "content"};
    auto build = [&](BuildReport* report) {
        std::vector<Problem> found;
        if (!buildContent(content, options, report, &found, &error) || !found.empty()) {
            std::fprintf(stderr, "content bench: build failed: %s\n", error.c_str());
            std::exit(1);
        }
    };
    BuildReport full, warm, unchanged;
    double fullTime = seconds([&] { build(&full); });
    fs::remove_all(paths.outputDir);
    double warmTime = seconds([&] { build(&warm); });
    double unchangedTime = best(5, [&] { build(&unchanged); });
    fs::remove_all(scratch);

    std::printf("content build benchmark (baseline: read and check the content, %.1f ms)\n", check * 1000);
    std::printf(
        "  full build, empty picture cache : %8.2f s  = %8.0f x baseline  (%d pictures drawn, %.1f MB)\n",
        fullTime, fullTime / check, full.rendered, full.pictureBytes / 1048576.0);
    std::printf("  fresh asset tree, warm cache    : %8.2f s  = %8.0f x baseline  (%d pictures from cache)\n",
                warmTime, warmTime / check, warm.fromCache);
    std::printf("  unchanged rebuild               : %8.3f s  = %8.1f x baseline  (up to date: %s)\n",
                unchangedTime, unchangedTime / check, unchanged.upToDate ? "yes" : "no");
    std::printf("  full build / unchanged rebuild  : %8.0f x\n", fullTime / unchangedTime);
    return 0;
}
