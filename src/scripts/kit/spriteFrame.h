#pragma once
// The one record of an atlas picture that a control draws: the frame, its size and its placement.

#include <memory>
#include <string>

#include "common/atlasDescription.h"
#include "platform/display.h"

namespace zorvel {

// An atlas frame with its size and placement in the control's group.
struct SpriteFrame {
    std::shared_ptr<const engine::ImageSheet> ss{};
    const atlas::Description* info = nullptr;  // the sheet's own description when null
    std::string name{};
    double width = 0;
    double height = 0;
    double x = 0;
    double y = 0;
    double rotation = 0;
    double alpha = 1;
    double xScale = 1;
    double yScale = 1;
};

// Draws `frame` into `group`.
std::shared_ptr<engine::Image> newSpriteFrame(engine::Group& group, const SpriteFrame& frame);

}  // namespace zorvel
