#pragma once
// Coins credited while a dialog covers a screen reach the screen that shows the balance: the
// screen listens while it lives, and the dialog announces the coins to the screen under it
// without knowing what kind of screen that is.

#include <functional>

#include "platform/scenes.h"

namespace zorvel {

// `onCredit` runs for coins announced to `screen`, until the screen's lifetime ends; listening
// again replaces it.
void listenForCreditedCoins(engine::Scene& screen, std::function<void(int coins)> onCredit);
// Runs the listener of `screen` with `coins`; false when the screen has none or is gone.
bool announceCreditedCoins(const engine::Scene* screen, int coins);

}  // namespace zorvel
