// Times the art tool's cached runs, each against a baseline run in the same session, interleaved:
// - the cached run with the asset tree in place against a process that only reads and hashes
//   (SHA-256) the files the cache key covers and lists the tree; what is measured is the tool's
//   own cost of finding nothing to do (its start, the key, the manifest, the check of every file);
// - the cached run into an empty tree against the same hashing plus hard-linking the cache entry
//   into an empty directory, as the tool's install does.
// The build step runs the tool on every build, so both goals are at most 2x. The full run (every
// atlas, picture, font and sound drawn) is timed for information: nothing else does its work.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "benchReport.h"
#include "content/art/pictures.h"

namespace fs = std::filesystem;

namespace {

constexpr double kGoal = 2.0;

double timed(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "art bench: command failed: %s\n", command.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string quoted(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The files the tool's cache key reads (tools/content/art/main.cpp, inputKey): its own sources,
// the atlas description code, the emoji pin, the music scores and the font files.
std::vector<fs::path> keyInputs(const fs::path& src) {
    std::vector<fs::path> inputs = {src / "tools/content/third_party/package-lock.json",
                                    src / "src/common/atlasDescription.h",
                                    src / "src/common/atlasDescription.cpp"};
    for (const char* dir : {"tools/content/art", "tools/content/common", "content/music"})
        for (const auto& e : fs::directory_iterator(src / dir))
            if (e.is_regular_file()) inputs.push_back(e.path());
    for (const auto& f : art::fontSources()) inputs.push_back(f.system);
    return inputs;
}

// The cache entry the last run installed from: the newest complete one.
fs::path newestEntry(const fs::path& cache) {
    fs::path best;
    fs::file_time_type when{};
    for (const auto& e : fs::directory_iterator(cache)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("art-", 0) != 0 || name.find(".tmp") != std::string::npos) continue;
        if (!fs::exists(e.path() / ".manifest")) continue;
        const auto t = fs::last_write_time(e.path() / ".manifest");
        if (best.empty() || t > when) best = e.path(), when = t;
    }
    return best;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Compared {
    double measured = 0, baseline = 0, lo = 0, hi = 0;
};

Compared interleaved(int rounds, const std::function<void()>& prepare, const std::string& measured,
                     const std::string& baseline) {
    std::vector<double> m, b, r;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        b.push_back(timed(baseline));
        prepare();
        m.push_back(timed(measured));
        r.push_back(m.back() / b.back());
    }
    return {median(m), median(b), *std::min_element(r.begin(), r.end()),
            *std::max_element(r.begin(), r.end())};
}

void report(const char* what, const char* baseline, const char* figure, const Compared& c) {
    std::printf("%s: %.1f ms; %s: %.1f ms; ratio %.2f (rounds %.2f to %.2f), goal at most %.1f\n", what,
                c.measured * 1000, baseline, c.baseline * 1000, c.measured / c.baseline, c.lo, c.hi, kGoal);
    bench_report::ratio(figure, c.measured, c.baseline, kGoal);
}

}  // namespace

int main() {
    const fs::path source = ZORVEL_SOURCE_DIR;
    const fs::path cache = source / ".cache/content";
    const fs::path work = fs::temp_directory_path() / ("zorvel-art-bench-" + std::to_string(getpid()));
    const fs::path out = work / "out", linked = work / "linked";
    fs::remove_all(work);
    // The emoji package comes from the shared cache; the art cache entry is drawn afresh.
    const std::string tool = quoted(ZORVEL_ART_TOOL) + " --source " + quoted(source) + " --cache " +
                             quoted(cache) + " --out " + quoted(out) + " >/dev/null";
    const double full = timed(tool + " --force");
    std::printf("zorvel-art full run: %.2f s (for information, no goal)\n", full);

    std::string hash = "sha256sum --";
    for (const auto& f : keyInputs(source)) hash += " " + quoted(f);
    hash += " >/dev/null";
    const fs::path entry = newestEntry(cache);
    if (entry.empty()) {
        std::fprintf(stderr, "art bench: no complete cache entry in %s\n", cache.c_str());
        return 1;
    }

    const Compared inPlace = interleaved(
        9, [] {}, tool, hash + " && find " + quoted(out) + " -type f >/dev/null");
    report("cached run, asset tree in place", "hashing the key's files and listing the tree",
           "cached run, tree in place / hashing its inputs", inPlace);

    const Compared empty = interleaved(
        9,
        [&] {
            fs::remove_all(out);
            fs::remove_all(linked);
        },
        tool, hash + " && cp -al " + quoted(entry) + " " + quoted(linked));
    report("cached run into an empty tree", "hashing the key's files and hard-linking the entry",
           "cached run, empty tree / hashing + linking", empty);
    fs::remove_all(work);
    return 0;
}
