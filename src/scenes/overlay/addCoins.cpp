#include "scenes/overlay/addCoins.h"

#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAddCoins() {
    return std::make_unique<messageDialog>("dlg_img_not_available", [](const engine::Params& p) {
        // The first text carries its own space; the amount agrees with its number.
        const auto& t = translations();
        return t.get("AddCoins-1") + amountText(t, numberParam(p, "addCoins"), "Banana") +
               t.get("AddCoins-2");
    });
}

}  // namespace zorvel
