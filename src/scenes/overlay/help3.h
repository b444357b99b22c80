#pragma once
// The tutorial overlay `help3`: points at the hint button beside the word panel.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newHelp3();
}
