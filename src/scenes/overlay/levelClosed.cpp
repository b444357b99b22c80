/*
 * Builds a message dialog with the locked picture, its text looked up by a callback handed to the
 * dialog.
 */
#include "scenes/overlay/levelClosed.h"

#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newLevelClosed() {
    return std::make_unique<messageDialog>(
        "images/dialogs/locked.png", [](const engine::Params&) { return translations().get("LevelClosed"); });
}

}  // namespace zorvel
