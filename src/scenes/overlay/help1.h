#pragma once
// The tutorial overlay `help1`: the mascot says hello and what the level asks for.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newHelp1();
}
