#pragma once
// The overlay `noInternet`: the feature asked for needs a connection.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newNoInternet();

}  // namespace zorvel
