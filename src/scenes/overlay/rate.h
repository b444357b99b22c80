#pragma once
// The overlay `rate`: asks the player to rate the game in the app store (rate now, later, no
// thanks), and the rule by which the level-end screen offers it.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newRate();

// Run by the level-end screen each time the player has opened its gift: counts the opening in
// "rateDialogCnt" and shows `rate` on every fifth one, until the player has rated or refused
// ("rateDialogDenied" 1). The count stays at 4 while the dialog is shown, so a dialog left
// unanswered comes back at the next gift. Never without a store page to rate on. Returns whether
// `rate` was shown.
bool offerRateDialog();

// Opens the game's store page of the running platform and, once it opened, stores that the
// player has rated, so the level-end screen offers the dialog no more (the rate buttons of `rate`
// and `about`).
void rateTheGame();

// Whether the running platform has a store page to rate on; without one no rate control shows
// and the dialog is never offered.
bool canRateTheGame();

}  // namespace zorvel
