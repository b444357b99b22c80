/*
 * Builds the shared pause dialog in its `daily` kind.
 */
#include "scenes/overlay/pauseThemes.h"

#include "scenes/overlay/pauseDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newPauseThemes() {
    return std::make_unique<pauseDialog>(pauseDialog::Kind::daily);
}

}  // namespace zorvel
