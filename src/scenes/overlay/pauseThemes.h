#pragma once
// The overlay `pauseThemes` over the daily puzzle: a word on what leaving costs, exit to the main
// menu, continue, and the music and sound switches.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newPauseThemes();
}
