/*
 * Builds the consent dialog and records the player's consent. The create step stacks a picture, a
 * title, a text and two links downward inside a frame and pins the accept button to the frame's
 * bottom. The controls are switched on once the dialog has finished appearing, and off once it has
 * finished hiding or is destroyed. Accepting writes the setting to storage and to the shared game
 * values, then asks for the age overlay.
 */
#include "scenes/overlay/termsAndPrivacy.h"

#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/storedSetting.h"
#include "scripts/dialogs/dialogVeil.h"
#include "scripts/dialogs/gateFrame.h"
#include "scripts/kit/buttonColumn.h"
#include "scripts/kit/textLink.h"
#include "scripts/services/outsideLinks.h"

namespace zorvel {

namespace {

// Font sizes, gaps and the button below are fractions of this width, so the layout keeps its
// proportions if the frame's width changes.
constexpr double kFrameW = gateFrame::kFrameW;

class termsAndPrivacy : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        const Translations& t = translations();
        newDialogVeil(view);

        // "images/welcome_zorvel.png" is 800 x 620.
        gate_ =
            std::make_unique<gateFrame>(view, gateFrame::Options{.pictureFile = "images/welcome_zorvel.png",
                                                                 .pictureAspect = 620.0 / 800.0,
                                                                 .frameTop = 0.838,
                                                                 .heightRatio = 1.2,
                                                                 .pictureName = "welcomePicture"});
        engine::Group* group = &gate_->group();
        const double pictureH = gate_->pictureBottom();

        const engine::Color light = colConv(colors().textColor);
        const double inner = 0.9 * kFrameW;
        auto title = engine::newEmbossedText(group, {.text = t.get("WelcomeToGame"),
                                                     .width = inner,
                                                     .font = values.carterOne,
                                                     .fontSize = 0.075 * kFrameW,
                                                     .align = engine::TextAlign::Center,
                                                     .color = light});
        // Texts are placed by their centre, hence the half height. The height comes from the
        // finished text, so a longer translation that wraps to more lines pushes down what
        // follows.
        title->y = pictureH + 0.06 * kFrameW + title->height / 2;
        title->name = "welcomeTitle";
        auto body = engine::newText(group, {.text = t.get("PrivacyAndLicenses"),
                                            .width = inner,
                                            .font = values.carterOne,
                                            .fontSize = 0.055 * kFrameW,
                                            .align = engine::TextAlign::Center,
                                            .color = light});
        body->y = title->y + title->height / 2 + 0.05 * kFrameW + body->height / 2;
        body->name = "termsText";

        // From here y is the top edge of the next link, not a centre.
        double y = body->y + body->height / 2 + 0.08 * kFrameW;
        // For each link: the key of its visible text, the key of its address and its object name.
        for (auto [key, linkKey, name] : {std::tuple{"Policy", "PrivacyPolicyLink", "policyLink"},
                                          std::tuple{"Terms", "TermsLink", "termsLink"}}) {
            // The tap handler holds its own copy of the address key, because it runs long after
            // this loop has ended.
            auto link =
                std::make_unique<textLink>(textLink::Options{.text = t.get(key),
                                                             .name = name,
                                                             .font = values.calibrib,
                                                             .fontSize = 0.06 * kFrameW,
                                                             .onTap = [address = std::string(linkKey)] {
                                                                 daudio().play(daudio().tap);
                                                                 openAddressOfKey(address);
                                                             }});
            // With y at 100 and a text 20 high, the centre goes to 110 and the next link starts at
            // 120 plus the gap.
            link->getImgGroup()->y = y + link->text()->height / 2;
            y += link->text()->height + 0.05 * kFrameW;
            group->insert(link->getImgGroup());
            // The group holds just the link's image group; the link object itself must stay alive
            // here for switching it on and off and for deletion.
            links_.push_back(std::move(link));
        }

        const double buttonW = 0.5 * kFrameW, buttonH = 0.16 * kFrameW;
        accept_ = newDialogButton({.name = "acceptBtn",
                                   .label = t.get("Accept"),
                                   .onRelease = [this] { accept(); },
                                   .width = buttonW,
                                   .height = buttonH,
                                   .font = values.carterOne,
                                   .fontSize = 0.4 * buttonH});
        // Measured up from the frame's bottom edge, not from y, so the length of the texts does
        // not move the button.
        accept_->getImgGroup()->y = gate_->bottom() - 1.1 * gate_->borderW() - buttonH / 2;
        group->insert(accept_->getImgGroup());
        // Comes last, when the group holds all of its content.
        gate_->fitOnScreen();
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) setEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) setEnabled(false);
    }
    // The controls are disabled while they still exist, then deleted, then dropped. Afterwards the
    // list is empty and the pointer null, so a late call of setEnabled or defaultBtnFunc does
    // nothing.
    void destroy() override {
        setEnabled(false);
        for (auto& l : links_) l->deleteSelf();
        links_.clear();
        if (accept_) accept_->deleteSelf();
        accept_.reset();
    }
    // The only way on is to accept.
    bool backBtnFunc() override { return true; }
    bool defaultBtnFunc() override {
        if (accept_) accept_->press();
        return true;
    }

private:
    void setEnabled(bool enabled) {
        if (accept_) accept_->setEnabled(enabled);
        for (auto& l : links_) l->setEnabled(enabled);
    }
    // Stored at once, so a start after this goes straight to the age.
    void accept() {
        // A second release while another overlay is already taking over would otherwise store the
        // consent and ask for the age again.
        if (engine::scenes().overlayScene() != this) return;
        daudio().play(daudio().tap);
        // The setting outlasts this run and the field in gv() serves the running game, so both are
        // written together.
        storeSetting("policyAndTerms", 1);
        gv().policyAndTerms = 1;
        engine::scenes().showOverlay("selectAge", {.isModal = true});
    }

    std::unique_ptr<gateFrame> gate_;
    std::vector<std::unique_ptr<textLink>> links_;
    std::unique_ptr<oneFrameButton> accept_;
};

}  // namespace

std::unique_ptr<engine::Scene> newTermsAndPrivacy() {
    return std::make_unique<termsAndPrivacy>();
}

}  // namespace zorvel
