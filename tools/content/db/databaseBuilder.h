#pragma once
// Writes the shipped game database "zorvel.db" from the content and the level layouts.

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "content/db/contentSources.h"
#include "content/db/levelLayout.h"

namespace content {

using LayoutMap = std::map<std::pair<int, int>, LevelLayout>;  // by (pack, level)

// Builds the database into `file` (replacing it only when complete). Rows go in in the order the
// game reads them back, and the same content always gives the same bytes. False and a message on
// failure.
bool buildDatabase(const ContentSet& content, const LayoutMap& layouts, const std::filesystem::path& file,
                   std::string* error);

// A mark position as stored: a fraction of the picture side, rounded so rebuilds give equal files.
double storedFraction(double pixels, int side);

}  // namespace content
