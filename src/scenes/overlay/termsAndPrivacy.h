#pragma once
// The overlay `termsAndPrivacy`: before the first game the player reads and accepts the privacy
// policy and the terms of use. Over the launch scene; the back key does not leave it.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newTermsAndPrivacy();

}  // namespace zorvel
