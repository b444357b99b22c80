#pragma once
// The overlay `allCellsSelected`: every syllable of the hinted word is already shown.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAllCellsSelected();

}  // namespace zorvel
