#include "scenes/overlay/allCellsSelected.h"

#include "scripts/messageDialog.h"
#include "scripts/translations.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAllCellsSelected() {
    return std::make_unique<messageDialog>(
        "dlg_img_generic", [](const engine::Params&) { return translations().get("AllCellsSelected"); });
}

}  // namespace zorvel
