#pragma once
// Pictures from the game atlas by frame name, for the gameplay components.

#include <memory>
#include <string>

#include "platform/display.h"

namespace zorvel {

// A frame of the game atlas drawn into width x height; an unknown name stops with the name.
std::shared_ptr<engine::Image> newGameFrame(engine::Group* parent, const std::string& frameName, double width,
                                            double height);
// The width `frameName` has at `height` in its own proportions (0 when the atlas lacks it).
double gameFrameWidth(const std::string& frameName, double height);

}  // namespace zorvel
