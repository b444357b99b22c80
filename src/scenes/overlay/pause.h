#pragma once
// The overlay `pause` over a pack level: continue, the pack's level selection, the main menu, and
// the music and sound switches. Takes `{pack}`.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {
std::unique_ptr<engine::Scene> newPause();
}
