#pragma once
// The overlay `otherGames`: the maker's other games on an arcade machine, in a new order on every opening.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newOtherGames();

}  // namespace zorvel
