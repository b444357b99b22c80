#pragma once
// The tutorial overlay `help2`: which tiles to tap; the game below stays playable.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newHelp2();
}
