/*
 * Supplies a messageDialog with its picture and a callback that looks up the text, ignoring the
 * parameters it receives.
 */
#include "scenes/overlay/allCellsSelected.h"

#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAllCellsSelected() {
    return std::make_unique<messageDialog>(
        "dlg_img_generic", [](const engine::Params&) { return translations().get("AllCellsSelected"); });
}

}  // namespace zorvel
