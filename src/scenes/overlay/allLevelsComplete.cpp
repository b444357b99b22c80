#include "scenes/overlay/allLevelsComplete.h"

#include "scenes/overlay/rate.h"
#include "scripts/core/daudio.h"
#include "scripts/core/translations.h"
#include "scripts/dialogs/choiceDialog.h"
#include "scripts/dialogs/messageDialog.h"
#include "scripts/services/outsideLinks.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newAllLevelsComplete() {
    return std::make_unique<choiceDialog>(
        [](choiceDialog& d) {
            const Translations& t = translations();
            choiceDialog::Content content{.picture = "dlg_img_evaluate", .text = t.get("AllLevelsComplete")};
            // The maker's list of games in the store, where the publisher has one; no rate dialog
            // after it.
            if (!storeAddress("OurGamesLinkAndroid", "OurGamesLinkIOS").empty())
                content.buttons.push_back(
                    {.name = "anotherGamesBtn", .label = t.get("AnotherGames"), .onRelease = [&d] {
                         if (!d.isShown()) return;
                         daudio().play(daudio().tap);
                         openStoreAddress("OurGamesLinkAndroid", "OurGamesLinkIOS");
                         engine::scenes().hideOverlay();
                     }});
            content.buttons.push_back({.name = "returnGameBtn",
                                       .label = t.get("ReturnGame"),
                                       .onRelease = [&d] { d.backBtnFunc(); }});
            // Enter goes back to the game, not out to the store.
            content.defaultButton = content.buttons.size() - 1;
            return content;
        },
        // Back to the game, and the rate dialog follows whatever the player answered before.
        [](choiceDialog& d) {
            closeDialog(d);
            if (canRateTheGame()) engine::scenes().showOverlay("rate", {.isModal = true});
        });
}

}  // namespace zorvel
