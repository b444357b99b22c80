/*
 * Puts a veil and a two-button box on the view and ties the box to the scene's phases: built in
 * create, enabled and disabled at the Did phases of show and hide, given up in destroy. One button
 * opens a store address and hides the overlay, while the other shares backBtnFunc and goes on to
 * `rate`. Both paths first check that this scene is still the current overlay.
 */
#include "scenes/overlay/allLevelsComplete.h"

#include "scripts/choiceBox.h"
#include "scripts/daudio.h"
#include "scripts/dialogVeil.h"
#include "scripts/gv.h"
#include "scripts/messageDialog.h"
#include "scripts/outsideLinks.h"
#include "scripts/translations.h"

namespace zorvel {

namespace {

class allLevelsComplete : public engine::Scene {
  public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        const Translations& t = translations();
        newDialogVeil(view);
        box_ = std::make_unique<choiceBox>(choiceBox::Options{
            .W = 0.8 * values.W,
            .picture = "dlg_img_evaluate",
            .text = t.get("AllLevelsComplete"),
            .buttons = {{.name = "anotherGamesBtn", .label = t.get("AnotherGames"), .onRelease = [this] { anotherGames(); }},
                        {.name = "returnGameBtn", .label = t.get("ReturnGame"), .onRelease = [this] { backBtnFunc(); }}}});
        box_->placeOnScreen(view);
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) box_->setEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) box_->setEnabled(false);
    }
    void destroy() override {
        // The box exists only once create has run, hence the null check; the reset makes a
        // repeated call harmless.
        if (box_) box_->deleteSelf();
        box_.reset();
    }
    // Back to the game, and the rate dialog follows whatever the player answered before.
    bool backBtnFunc() override {
        // A late press, once another overlay or none is current, must not open `rate` again; it
        // still counts as handled.
        if (engine::scenes().overlayScene() != this) return true;
        closeDialog(*this);
        engine::scenes().showOverlay("rate", {.isModal = true});
        return true;
    }

  private:
    // The maker's list of games in the store; no rate dialog after it.
    void anotherGames() {
        if (engine::scenes().overlayScene() != this) return;
        daudio().play(daudio().tap);
        openStoreAddress("OurGamesLinkAndroid", "OurGamesLinkIOS");
        engine::scenes().hideOverlay();
    }

    std::unique_ptr<choiceBox> box_;
};

}  // namespace

std::unique_ptr<engine::Scene> newAllLevelsComplete() {
    return std::make_unique<allLevelsComplete>();
}

}  // namespace zorvel
