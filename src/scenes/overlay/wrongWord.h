#pragma once
// The overlay `wrongWord`: the word is right but the tiles are another word's.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newWrongWord();

}  // namespace zorvel
