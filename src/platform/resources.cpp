#include "platform/resources.h"

#include <SDL.h>

namespace engine {

std::filesystem::path programDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    // SDL ends the path with a separator; without it, parent_path() climbs as expected.
    return dir.has_filename() ? dir : dir.parent_path();
}

std::vector<std::filesystem::path> resourceCandidates(const std::filesystem::path& programDir,
                                                      const std::string& installName) {
    if (programDir.empty()) return {};
    return {programDir / "assets", (programDir.parent_path() / "share" / installName).lexically_normal()};
}

namespace {
bool holds(const std::filesystem::path& dir, const std::string& markerFile) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    return markerFile.empty() || std::filesystem::is_regular_file(dir / markerFile, ec);
}
}  // namespace

ResourceLookup findResourceDir(const std::string& given, const std::filesystem::path& programDir,
                               const std::string& installName, const std::string& markerFile) {
    const std::string what = markerFile.empty() ? "" : " (no " + markerFile + ")";
    // A tree named on the command line only has to exist: a missing file in it is named when read.
    if (!given.empty()) {
        if (holds(given, "")) return {std::filesystem::path(given), ""};
        return {{}, "the asset tree " + given + " given with --resources is not a directory"};
    }
    const auto candidates = resourceCandidates(programDir, installName);
    for (const auto& c : candidates)
        if (holds(c, markerFile)) return {c, ""};
    // A program that does not say what a tree holds (an in-process test) reads whatever is beside
    // it; a missing file is named when it is read.
    if (markerFile.empty() && !candidates.empty()) return {candidates.front(), ""};
    std::string looked;
    for (const auto& c : candidates) looked += (looked.empty() ? "" : ", ") + c.string();
    if (looked.empty()) looked = "nowhere: the program's own directory is unknown";
    return {{},
            "the game's files were not found" + what + "; looked in " + looked +
                ". Reinstall the game, or name the asset tree with --resources DIR"};
}

}  // namespace engine
