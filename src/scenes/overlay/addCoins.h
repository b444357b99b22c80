#pragma once
// The overlay `addCoins`: coins have just been credited. Parameter `addCoins`: how many.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAddCoins();

}  // namespace zorvel
