#pragma once
// Turns an atlas table into its image and description for one bucket.

#include <filesystem>
#include <optional>
#include <string>

#include "common/atlasDescription.h"
#include "content/art/frames.h"

namespace art {

// Frame names of an atlas in frame-number order.
std::vector<std::string> numberedNames(const AtlasSpec& spec);

// The packed layout of an atlas in a bucket (no drawing); nothing and a message if it does not fit.
std::optional<atlas::Description> layoutAtlas(const AtlasSpec& spec, const Bucket& bucket,
                                              std::string* error);

// Draws every frame into the packed sheet and writes "<out>/spriteSheets/<bucket>/<atlas>.png/.json".
bool buildAtlas(const AtlasSpec& spec, const Bucket& bucket, const std::filesystem::path& out,
                std::string* error);

}  // namespace art
