#pragma once
// The overlay `addCoinsRewarded`: coins for watching a rewarded video. Opened without
// parameters by the main menu's coins button, the game's coin counter and a hint the player
// cannot pay for.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAddCoinsRewarded();

// Tells the screen below that `n` coins were credited, by its scene name: the game re-reads and
// shows the balance and announces it; so does the main menu.
void announceCreditedCoins(const std::string& sceneName, int n);

}  // namespace zorvel
