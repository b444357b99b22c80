#pragma once
// The tutorial overlay `help5`: the picture can be looked at closer.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newHelp5();
}
