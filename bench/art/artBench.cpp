// Times the art tool: a full run that draws everything, then a cached run with nothing changed.
// The cached run is reported as a fraction of the full one, measured in the same session.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
double timed(const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "art bench: command failed: %s\n", command.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
    const fs::path work = fs::temp_directory_path() / ("zorvel-art-bench-" + std::to_string(getpid()));
    fs::remove_all(work);
    // The emoji package comes from the shared cache; the art cache entry is forced afresh.
    const std::string base = std::string("'") + ZORVEL_ART_TOOL + "' --source '" + ZORVEL_SOURCE_DIR +
                             "' --cache '" + ZORVEL_SOURCE_DIR + "/.cache/content' --out '" +
                             (work / "out").string() + "' >/dev/null";
    const double full = timed(base + " --force");
    const double cached = timed(base);
    const double install = (fs::remove_all(work / "out"), timed(base));
    std::printf("zorvel-art full run      %7.2f s\n", full);
    std::printf("zorvel-art cached run    %7.2f s  (%.3f of the full run)\n", cached, cached / full);
    std::printf("cached run, empty tree   %7.2f s  (%.3f of the full run)\n", install, install / full);
    fs::remove_all(work);
    return 0;
}
