#include "scenes/overlay/addCoins.h"

#include "scripts/core/translations.h"
#include "scripts/dialogs/messageDialog.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAddCoins() {
    return std::make_unique<messageDialog>("dlg_img_not_available", [](const engine::Params& p) {
        // The two texts carry their own spaces.
        const auto& t = translations();
        return t.get("AddCoins-1") + std::to_string(numberParam(p, "addCoins")) + t.get("AddCoins-2");
    });
}

}  // namespace zorvel
