#pragma once
// What screenshot tests check a layout with: a node's rectangle on the screen, in content units,
// whether two rectangles stay apart and whether one lies inside another, and the screenshot file
// itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/app.h"
#include "platform/display.h"

namespace testsupport {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The upright box around the node's own rectangle through every transform above it: all four
// corners count, so that a turned node (the daily drum) is boxed whole.
inline Box boxOf(const engine::Node& node) {
    const auto b = node.localBounds();
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const engine::Point corner :
         {engine::Point{b.x, b.y}, engine::Point{b.x + b.width, b.y}, engine::Point{b.x, b.y + b.height},
          engine::Point{b.x + b.width, b.y + b.height}}) {
        const auto p = node.localToContent(corner);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    }
    return box;
}

// Touching edges count as apart.
inline bool apart(const Box& a, const Box& b) {
    constexpr double e = 1e-6;
    return a.right <= b.left + e || b.right <= a.left + e || a.bottom <= b.top + e || b.bottom <= a.top + e;
}

inline bool inside(const Box& inner, const Box& outer) {
    constexpr double e = 1e-6;
    return inner.left >= outer.left - e && inner.right <= outer.right + e && inner.top >= outer.top - e &&
           inner.bottom <= outer.bottom + e;
}

// Writes what a player would see to DIR/WHAT_WxH.png and checks that a picture came out.
inline void writeScreenshot(const std::filesystem::path& dir, const std::string& what, int width,
                            int height) {
    std::filesystem::create_directories(dir);
    const auto file = dir / (what + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    ASSERT_EQ(engine::app().screenshot(file.string()), "");
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace testsupport
