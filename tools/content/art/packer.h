#pragma once
// Places atlas frames inside a sheet of a wanted size with the house margins: exactly 3 px between
// the frames and each edge of the image, and at least 4 px between neighbouring frames.

#include <optional>
#include <vector>

#include "common/atlasDescription.h"

namespace art {

constexpr int kSheetMargin = 3;
constexpr int kFrameSpacing = 4;

struct Size {
    int width = 0;
    int height = 0;
};

// The frame rectangles (same order as `sizes`) in a sheet of exactly `sheet`, or nothing when the
// frames do not fit. Some frame touches each margin, so the image is just large enough.
std::optional<std::vector<atlas::FrameRect>> packInto(const std::vector<Size>& sizes, Size sheet);

// The smallest sheet (by area, among widths tried) the frames fit into, with its rectangles.
std::pair<Size, std::vector<atlas::FrameRect>> packSmallest(const std::vector<Size>& sizes);

}  // namespace art
