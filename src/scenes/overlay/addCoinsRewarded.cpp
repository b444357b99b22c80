#include "scenes/overlay/addCoinsRewarded.h"

#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/creditedCoins.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/data/storedSetting.h"
#include "scripts/dialogs/choiceBox.h"
#include "scripts/dialogs/dialogVeil.h"
#include "scripts/dialogs/messageDialog.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {

// The outcome of one showing of the video. The ad layer keeps its handlers after the dialog is
// gone and an SDK may repeat its events, so the outcome lives apart from the dialog and acts once.
struct Showing {
    engine::Scene* dialog = nullptr;  // null once the dialog is destroyed
    bool credited = false;
    bool musicResumed = false;
    bool closed = false;

    void resumeMusic() {
        if (musicResumed) return;
        musicResumed = true;
        daudio().resumeGameMusic();
    }
    void hideDialog() {
        if (dialog && engine::scenes().overlayScene() == dialog) engine::scenes().hideOverlay();
    }
};

class addCoinsRewarded : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        const Translations& t = translations();
        Ads& a = ads();
        // Decided once: a video that loads while the dialog is open waits for the next opening.
        // The check asks for the hint's placement; the video is then shown as the bananas'.
        videoAvailable_ = a.isLoadedRewarded() && a.canShowRewarded(a.placements.RewardedHint);
        const std::string text = videoAvailable_ ? t.get("ShowRewardedToGetBanana1") + " " +
                                                       amountText(t, reward(), "Banana") +
                                                       t.get("ShowRewardedToGetBanana2")
                                                 : t.get("NoAds");
        newDialogVeil(view);
        // Without adverts there is no video to offer: the dialog says how bananas are earned.
        if (!a.offersAdverts()) {
            earnOnly_ = true;
            box_ = std::make_unique<choiceBox>(
                choiceBox::Options{.W = 0.8 * values.W,
                                   .picture = "dlg_img_not_available",
                                   .text = t.get("EarnBananas"),
                                   .buttons = {{.name = "okBtn",
                                                .label = t.get("OK"),
                                                .onRelease = [this] { backBtnFunc(); },
                                                .picture = "green_button"}}});
            box_->placeOnScreen(view);
            return;
        }
        box_ = std::make_unique<choiceBox>(choiceBox::Options{
            .W = 0.8 * values.W,
            .picture = "dlg_img_not_available",
            .text = text,
            .buttons = {
                {.name = "videoBtn",
                 .label = t.get("SeeVideo"),
                 .onRelease = [this] { watchVideo(); },
                 .picture = "green_button"},
                {.name = "laterBtn", .label = t.get("Later"), .onRelease = [this] { backBtnFunc(); }}}});
        // The advert badge on the video button's top right corner.
        auto videoGroup = box_->button(0).getImgGroup();
        const auto bounds = box_->button(0).hitRect()->localBounds();
        const double badgeW = 0.26 * bounds.width;
        const double badgeH =
            values.gameSpriteInfo ? f().getSpriteH(*values.gameSpriteInfo, "ad_label_yellow", badgeW) : 0;
        auto badge = newSprite(videoGroup.get(), values.gameSpritesSprSheet, "ad_label_yellow", badgeW,
                               badgeH, values.gameSpriteInfo);
        // Centred near the corner itself, so that it stays clear of the label.
        badge->x = bounds.width / 2 - 0.15 * badgeW;
        badge->y = -bounds.height / 2;
        badge->name = "adLabel";

        box_->placeOnScreen(view);
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase != engine::Phase::Did) return;
        if (earnOnly_) {
            box_->button(0).setEnabled(true);
            return;
        }
        box_->button(1).setEnabled(true);
        if (videoAvailable_)
            box_->button(0).setEnabled(true);
        else
            box_->button(0).getImgGroup()->alpha = 0.5;
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) box_->setEnabled(false);
    }
    void destroy() override {
        if (showing_) showing_->dialog = nullptr;
        if (box_) box_->deleteSelf();
        box_.reset();
    }
    // A video asked for that never came leaves no music paused behind the player's back.
    bool backBtnFunc() override {
        if (engine::scenes().overlayScene() != this) return true;
        if (showing_) showing_->resumeMusic();
        closeDialog(*this);
        return true;
    }

    // Enter takes the offer; it does nothing while no video can be shown (the button is off).
    bool defaultBtnFunc() override {
        if (box_) box_->button(0).press();
        return true;
    }

private:
    static int reward() { return gv().hintPrice * 2; }

    void watchVideo() {
        if (engine::scenes().overlayScene() != this) return;
        daudio().play(daudio().tap);
        // One video at a time: the button waits for this one's outcome.
        box_->button(0).setEnabled(false);
        auto showing = std::make_shared<Showing>();
        showing->dialog = this;
        showing_ = showing;
        ads().showRewarded([showing](const std::string&, double) { onReward(*showing); },
                           [showing] { onClosed(*showing); }, ads().placements.RewardedBananas);
        daudio().pauseGameMusic();
    }

    // Played to the end: the coins go onto the stored balance once, whatever the SDK repeats.
    static void onReward(Showing& s) {
        if (s.credited) return;
        s.credited = true;
        s.resumeMusic();
        // The screen under the dialog now, which hears of the coins if it is still the current one.
        const engine::Scene* under = engine::scenes().currentScene();
        const int n = reward();
        const bool stored = storeSetting("coins", db().readOneValueFromSettingsTbl("coins") + n);
        if (stored && gv().gn) gv().gn->changeValue(n);
        s.hideDialog();
        if (stored && engine::scenes().currentScene() == under) announceCreditedCoins(under, n);
    }

    // Closed before the end: no coins.
    static void onClosed(Showing& s) {
        if (s.closed) return;
        s.closed = true;
        s.resumeMusic();
        s.hideDialog();
    }

    bool videoAvailable_ = false;
    bool earnOnly_ = false;
    std::unique_ptr<choiceBox> box_;
    std::shared_ptr<Showing> showing_;
};

}  // namespace

std::unique_ptr<engine::Scene> newAddCoinsRewarded() {
    return std::make_unique<addCoinsRewarded>();
}

}  // namespace zorvel
