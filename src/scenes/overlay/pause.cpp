/*
 * Builds the shared pause dialog in its `pack` kind.
 */
#include "scenes/overlay/pause.h"

#include "scenes/overlay/pauseDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newPause() {
    return std::make_unique<pauseDialog>(pauseDialog::Kind::pack);
}

}  // namespace zorvel
