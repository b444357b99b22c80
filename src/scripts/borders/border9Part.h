#pragma once
// A rectangular frame of any size from two atlas pictures (a corner and an edge) around a filled
// centre: the look of every dialog and tutorial bubble.

#include <memory>
#include <string>

#include "common/atlasDescription.h"
#include "platform/display.h"
#include "scripts/core/colors.h"

namespace zorvel {

// Corners and edges from one atlas around a plain centre that reaches under the edges' inner half.
class border9Part {
public:
    struct Piece {
        std::string name{};
        double rotation = 0;  // degrees
        double xScale = 1;
        double yScale = 1;
    };
    struct Centre {
        ColorComponents color{0, 0, 0};  // 0-1 components (colConvArr)
    };
    struct Options {
        double W = 0;
        double H = 0;
        double borderW = 0;
        std::shared_ptr<const engine::ImageSheet> ss{};
        const atlas::Description* info = nullptr;  // the sheet's own description when null
        Piece t{}, b{}, l{}, r{};
        Piece tl{}, tr{}, bl{}, br{};
        Centre c{};
    };

    // The pieces as the game always turns them: the edge drawn as the top and turned 180, 270
    // and 90 degrees for bottom, left and right; the corner drawn as the top-left and turned 90,
    // -90 and 180 degrees for top-right, bottom-left and bottom-right.
    static Options standardPieces(const std::string& cornerFrame, const std::string& edgeFrame);

    explicit border9Part(const Options& options);
    ~border9Part() = default;
    border9Part(const border9Part&) = delete;
    border9Part& operator=(const border9Part&) = delete;

    // The frame's group, centred on the frame.
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf() { group_->removeSelf(); }

private:
    engine::GroupPtr group_;
};

}  // namespace zorvel
