/*
 * Decides when to ask for a rating, builds the dialog that asks, and keeps the answer in two
 * stored settings. `rateDialogCnt` counts the calls that did not show the dialog, and
 * `rateDialogDenied` ends the offers for good. The dialog's three buttons differ only in which
 * setting they write before closing.
 */
#include "scenes/overlay/rate.h"

#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/data/storedSetting.h"
#include "scripts/dialogs/choiceDialog.h"
#include "scripts/dialogs/messageDialog.h"
#include "scripts/services/outsideLinks.h"

namespace zorvel {

bool offerRateDialog() {
    // With no store page to rate on there is nothing to ask for.
    if (!canRateTheGame()) return false;
    if (db().readOneValueFromSettingsTbl("rateDialogDenied") != 0) return false;
    const std::int64_t count = db().readOneValueFromSettingsTbl("rateDialogCnt") + 1;
    // Tests for equality, which relies on the stored count staying below the limit. It does,
    // because the count is not stored when the limit is reached.
    if (count == gv().showRateDialogCnt) {
        engine::scenes().showOverlay("rate", {.isModal = true});
        return true;
    }
    storeSetting("rateDialogCnt", count);
    return false;
}

bool canRateTheGame() {
    return !storeAddress("RateLinkAndroid", "RateLinkIOS").empty();
}

// Only a store page that opened counts as rated; otherwise the offer stays.
void rateTheGame() {
    if (openStoreAddress("RateLinkAndroid", "RateLinkIOS")) storeSetting("rateDialogDenied", 1);
}

std::unique_ptr<engine::Scene> newRate() {
    return std::make_unique<choiceDialog>(
        [](choiceDialog& d) {
            const Translations& t = translations();
            return choiceDialog::Content{
                .picture = "dlg_img_evaluate",
                .text = t.get("RateText"),
                .buttons = {
                    {.name = "rateBtn",
                     .label = t.get("Rate"),
                     .onRelease =
                         [&d] {
                             if (!d.isShown()) return;
                             // The dialog closes even if no store page opened. Nothing is stored
                             // then, so the next offer comes on the next call.
                             rateTheGame();
                             closeDialog(d);
                         }},
                    {.name = "laterBtn", .label = t.get("Later"), .onRelease = [&d] { d.backBtnFunc(); }},
                    {.name = "noThanksBtn", .label = t.get("NoThanks"), .onRelease = [&d] {
                         if (!d.isShown()) return;
                         // Sets the same flag as a rating does, so `offerRateDialog` stops at its
                         // second test from now on.
                         storeSetting("rateDialogDenied", 1);
                         closeDialog(d);
                     }}}};
        },
        // Later: the offers start counting again.
        [](choiceDialog& d) {
            // The next call of `offerRateDialog` counts as 1 again. The Later button gets here
            // through `backBtnFunc`.
            storeSetting("rateDialogCnt", 0);
            closeDialog(d);
        });
}

}  // namespace zorvel
