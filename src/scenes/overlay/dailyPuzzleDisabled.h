#pragma once
// The overlay `dailyPuzzleDisabled`: no daily puzzle yet. Parameters `completedLevels` and `dailyPuzzleTime`.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newDailyPuzzleDisabled();

}  // namespace zorvel
