#pragma once
// The tutorial overlay `help6`: the pack cover uncovers a piece per level.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newHelp6();
}
