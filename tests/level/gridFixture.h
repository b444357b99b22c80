#pragma once
// A clean engine for the grid's display tests: a game atlas holding the tile and panel frames,
// a text measurer with fixed advances, empty sound files, and overlays that can be shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display.h"

namespace zorvel::test {

// Every character of a text advances half its font size; a line is one font size high.
class FixedMeasurer : public engine::TextMeasurer {
public:
    engine::TextSize measure(const std::string& text, const std::string& font, double fontSize,
                             double wrapWidth) override;
};

class GridDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Characters of a UTF-8 text.
    static int characters(const std::string& text);

    std::filesystem::path resources_;
};

}  // namespace zorvel::test
