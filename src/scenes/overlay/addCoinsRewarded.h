#pragma once
// The overlay `addCoinsRewarded`: coins for watching a rewarded video. Opened without
// parameters by the main menu's coins button, the game's coin counter and a hint the player
// cannot pay for.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAddCoinsRewarded();

}  // namespace zorvel
