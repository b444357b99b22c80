#pragma once
// The overlay `levelClosed`: the level tapped is still closed.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newLevelClosed();

}  // namespace zorvel
