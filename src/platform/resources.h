#pragma once
// Finding the game's read-only asset tree. A build tree keeps it in assets/ beside the binary, an
// installed copy in ../share/<name> beside bin/; --resources names one explicitly. No path is
// compiled in, so a copy of the game can be moved or installed anywhere.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ResourceLookup {
    std::filesystem::path dir;  // the tree found; empty when there is none
    std::string error;          // one message naming every place looked at, when none fits
};

// The directory that holds the running program (ends without a separator); empty if unknown.
std::filesystem::path programDirectory();

// The places a tree is looked for, in order, when none is given.
std::vector<std::filesystem::path> resourceCandidates(const std::filesystem::path& programDir,
                                                      const std::string& installName);

// `given` (--resources) when it is a directory, else the first candidate that holds `markerFile`.
ResourceLookup findResourceDir(const std::string& given, const std::filesystem::path& programDir,
                               const std::string& installName, const std::string& markerFile);

}  // namespace engine
