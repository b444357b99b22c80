#pragma once
// The overlay `termsAndPrivacy`: before the first game the player reads and accepts the privacy
// policy and the terms of use. Over the launch scene; the back key does not leave it.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newTermsAndPrivacy();

// Scales a gate's whole group (`height` high at scale 1, its width `width`) to 0.8 of the screen
// width, or to 0.85 of the screen height when it would be taller, and centres it on the screen.
void fitGateOnScreen(engine::Group& group, double width, double height);

}  // namespace zorvel
