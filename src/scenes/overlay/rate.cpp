/*
 * Two stored settings carry the state here: a count of offers and a flag that ends them.
 * offerRateDialog reads both, then either stores the higher count or raises the overlay. The
 * overlay's buttons write to the same settings and close the dialog, so the player's answer takes
 * effect at the next offer. Going back counts as Later.
 */
#include "scenes/overlay/rate.h"

#include "scripts/choiceBox.h"
#include "scripts/daudio.h"
#include "scripts/db.h"
#include "scripts/dialogVeil.h"
#include "scripts/gv.h"
#include "scripts/messageDialog.h"
#include "scripts/outsideLinks.h"
#include "scripts/storedSetting.h"
#include "scripts/translations.h"

namespace zorvel {

bool offerRateDialog() {
    if (db().readOneValueFromSettingsTbl("rateDialogDenied") != 0) return false;
    // With a limit of 5, a stored 3 becomes 4 and is written back; a stored 4 gives 5, which opens
    // the dialog and writes nothing.
    const std::int64_t count = db().readOneValueFromSettingsTbl("rateDialogCnt") + 1;
    if (count == gv().showRateDialogCnt) {
        engine::scenes().showOverlay("rate", {.isModal = true});
        return true;
    }
    storeSetting("rateDialogCnt", count);
    return false;
}

void rateTheGame() {
    openStoreAddress("RateLinkAndroid", "RateLinkIOS");
    // Stored as soon as the store page is asked for, whether or not the player rates there.
    storeSetting("rateDialogDenied", 1);
}

namespace {

class rate : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        const Translations& t = translations();
        newDialogVeil(view);
        box_ = std::make_unique<choiceBox>(choiceBox::Options{
            .W = 0.8 * values.W,
            .picture = "dlg_img_evaluate",
            .text = t.get("RateText"),
            .buttons = {{.name = "rateBtn", .label = t.get("Rate"), .onRelease = [this] { rateNow(); }},
                        {.name = "laterBtn", .label = t.get("Later"), .onRelease = [this] { backBtnFunc(); }},
                        {.name = "noThanksBtn", .label = t.get("NoThanks"), .onRelease = [this] { noThanks(); }}}});
        box_->placeOnScreen(view);
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) box_->setEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) box_->setEnabled(false);
    }
    void destroy() override {
        if (box_) box_->deleteSelf();
        box_.reset();
    }
    // Later: the offers start counting again.
    bool backBtnFunc() override {
        if (engine::scenes().overlayScene() != this) return true;
        // From 0 the next offer counts as 1, so a full round passes before the dialog returns.
        storeSetting("rateDialogCnt", 0);
        closeDialog(*this);
        return true;
    }

  private:
    void rateNow() {
        if (engine::scenes().overlayScene() != this) return;
        rateTheGame();
        closeDialog(*this);
    }
    void noThanks() {
        if (engine::scenes().overlayScene() != this) return;
        storeSetting("rateDialogDenied", 1);
        closeDialog(*this);
    }

    std::unique_ptr<choiceBox> box_;
};

}  // namespace

std::unique_ptr<engine::Scene> newRate() {
    return std::make_unique<rate>();
}

}  // namespace zorvel
