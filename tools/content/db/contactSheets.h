#pragma once
// Review sheets: one PNG per pack with its pictures as built, each word's mark ringed, and the
// level's caption and words beneath, so an author sees at a glance what a player will face.

#include <filesystem>
#include <string>

#include "content/db/contentBuild.h"

namespace content {

// Writes "<outDir>/pack<p>.png" for every pack from the pictures in the asset tree. False and a
// message when a picture is missing (build first).
bool writeContactSheets(const ContentSet& content, const LayoutMap& layouts,
                        const std::filesystem::path& assetsDir, const std::filesystem::path& outDir,
                        std::string* error);

}  // namespace content
