#pragma once
// The tutorial overlay `help4`: what hints cost, pointing at the coin counter.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newHelp4();
}
