#pragma once
// The overlay `allLevelsComplete`: every level of every pack is done. Its way back opens `rate`.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAllLevelsComplete();

}  // namespace zorvel
