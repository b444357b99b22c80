#pragma once
// A small asset tree built by the tests themselves: the nine atlases in every bucket (a few frames
// each), empty sound files and a text table, and a way to point the game at it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/atlasDescription.h"

namespace kit {

// Frame name -> size in pixels of bucket "1536_2048"; the smaller buckets get a half and a quarter.
using FrameSizes = std::map<std::string, std::pair<int, int>>;

// The description an atlas of the fixture has in `bucket`: frames packed in a row, numbered in
// frame-name order, with the 3-pixel margin of the shipped atlases.
atlas::Description fixtureDescription(const FrameSizes& frames, const std::string& bucket);

// The frames every fixture atlas has (the names the kit's tests and test screen use).
const FrameSizes& fixtureFrames();

// Writes the fixture tree into a fresh directory under the system's temporary directory.
std::filesystem::path buildFixtureTree(const std::string& name);

// Writes a file, creating its directories.
void writeFile(const std::filesystem::path& file, const std::string& content);

// Configures the platform's system services for a headless screen of w x h pixels reading
// resources from `resources`, and rebuilds the game-wide values from them.
void useResources(const std::filesystem::path& resources, int pixelWidth = 640, int pixelHeight = 960);

}  // namespace kit
