#pragma once
// The step every full screen takes as it comes in: the screen it replaces is removed, so that
// only one full screen lives at a time and coming back builds it anew.

#include "platform/scenes.h"

namespace zorvel {

// Removes the scene the manager calls "previous", unless there is none or it is `self` (the
// scene built again in its own place).
void removePreviousScene(const engine::Scene& self);

}  // namespace zorvel
