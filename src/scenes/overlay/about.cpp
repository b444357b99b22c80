/*
 * Lays out the about dialog as one column of texts and links inside a dialog frame, with a bottom
 * row and a corner close button placed apart from that column. create reads the database version
 * first, since the version line and the support mail both use it, and then builds everything in a
 * single pass. The controls are switched through setEnabled, which show and hide call at their Did
 * phase, and destroy turns them off before it releases them. The close button and the back key
 * share one path, backBtnFunc.
 */
#include "scenes/overlay/about.h"

#include <ctime>

#include "platform/system.h"
#include "scenes/overlay/rate.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/dialogs/dialogFrame.h"
#include "scripts/dialogs/dialogVeil.h"
#include "scripts/dialogs/messageDialog.h"
#include "scripts/kit/buttonColumn.h"
#include "scripts/kit/textLink.h"
#include "scripts/services/outsideLinks.h"

namespace zorvel {

// The list has no spaces after its commas: app version 1.2 with database 7 gives the product name
// followed by " (1.2,7,", then the platform, the model and the system version.
std::string supportMailSubject(long long dbVersion) {
    const GameValues& v = gv();
    return translations().get("ProductName") + " (" + v.appVersion + "," + std::to_string(dbVersion) + "," +
           v.platform + "," + v.model + "," + v.platformVersion + ")";
}

std::string aboutLine(int year) {
    return translations().get("AboutText1-1") + "-" + std::to_string(year) +
           translations().get("AboutText1-2");
}

namespace {

int currentYear() {
    const std::time_t now = static_cast<std::time_t>(engine::sys().nowSeconds());
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts from 1900, so 125 becomes 2025. localtime_r works in the device's time zone,
    // so around New Year the result can differ from the UTC year.
    return parts.tm_year + 1900;
}

class about : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        const Translations& t = translations();
        dbVersion_ = db().readOneValueFromSettingsTbl("versionDB");
        newDialogVeil(view);

        // Both sides follow from the width alone: a values.W of 400 gives W = 320 and H = 448. The
        // font, the gaps and the buttons are fractions of W in turn.
        const double W = 0.8 * values.W;
        const double H = 1.4 * W;
        frame_ = std::make_unique<dialogFrame>(
            dialogFrame::Options{.W = W, .H = H, .picture = "dlg_img_information"});
        group_ = engine::newGroup(&view);
        group_->x = values.HW;
        group_->y = values.HH;
        group_->insert(frame_->getImgGroup());

        const double fontSize = 0.05 * W;
        const double gap = 0.025 * W;
        // cursor holds the top edge of the next item; the column starts one gap below the frame's
        // picture.
        double cursor = frame_->pictureBottom() + gap;
        // Places a node by its centre and moves cursor past it: with cursor 10, height 20 and gap
        // 8 the node's y is 20 and cursor becomes 38. The order of the calls is therefore the
        // order on screen, from top to bottom.
        auto stack = [&](const engine::NodePtr& node, double height) {
            node->y = cursor + height / 2;
            cursor += height + gap;
        };
        auto text = [&](const std::string& s, const std::string& name) {
            auto node = engine::newEmbossedText(group_.get(), {.text = s,
                                                               .width = 0.9 * W,
                                                               .font = values.calibrib,
                                                               .fontSize = fontSize,
                                                               .align = engine::TextAlign::Center,
                                                               .color = colConv(colors().textColor)});
            node->name = name;
            stack(node, node->height);
            return node;
        };
        // A tap comes after create has returned, so onTap may capture this but no reference to
        // create's locals; the handlers below call translations() again instead of using t.
        auto link = [&](const std::string& s, const std::string& name, std::function<void()> onTap) {
            auto l = std::make_unique<textLink>(textLink::Options{.text = s,
                                                                  .name = name,
                                                                  .font = values.calibrib,
                                                                  .fontSize = fontSize,
                                                                  .onTap = std::move(onTap)});
            group_->insert(l->getImgGroup());
            stack(l->getImgGroup(), l->text()->height);
            // The move leaves l empty, so the insertion and the stacking have to come before it.
            // From here links_ owns the link, and its last element is the one just made.
            links_.push_back(std::move(l));
        };

        // A link or button whose address the publisher has not set would do nothing: it is left
        // out and the column closes up.
        text(aboutLine(currentYear()), "aboutLine");
        if (!t.get("QuarvitLink").empty())
            link(t.get("QuarvitLink"), "studioLink", [] {
                daudio().play(daudio().tap);
                openAddress("http://" + translations().get("QuarvitLink"), "QuarvitLink");
            });
        text(t.get("AboutText2"), "aboutText");
        if (!t.get("SupportEMail").empty())
            link(t.get("SupportEMail"), "supportLink", [this] {
                daudio().play(daudio().tap);
                openMail(translations().get("SupportEMail"), supportMailSubject(dbVersion_), "SupportEMail");
            });
        if (!ads().offersAdverts()) text(t.get("AboutNoAdverts"), "noAdvertsText");
        // Asked once, so that the two texts and the button appear together or not at all.
        const bool rate = canRateTheGame();
        if (rate) {
            text(t.get("CoolGame"), "coolGame");
            text(t.get("SetStars"), "setStars");
        }

        const double buttonW = 0.5 * W, buttonH = 0.16 * W;
        if (rate) {
            rate_ = newDialogButton({.name = "rateBtn",
                                     .label = t.get("Rate"),
                                     .onRelease =
                                         [this] {
                                             // A release that arrives when this dialog is no
                                             // longer the current overlay neither rates nor closes
                                             // anything.
                                             if (engine::scenes().overlayScene() != this) return;
                                             rateTheGame();
                                             closeDialog(*this);
                                         },
                                     .width = buttonW,
                                     .height = buttonH});
            stack(rate_->getImgGroup(), buttonH);
            group_->insert(rate_->getImgGroup());
        }

        // The bottom row: the licences at the left, the versions at the right.
        const double rowY = H / 2 - 0.9 * frame_->borderW();
        // The left edge of the licence link and the right edge of the version line both lie this
        // far from the middle. rowY is their common lower edge, so each is raised by half its own
        // height.
        const double side = 0.5 * W - 0.85 * frame_->borderW();
        link(t.get("License"), "licenseLink", [] {
            daudio().play(daudio().tap);
            openAddressOfKey("LicenseLink");
        });
        // The link helper has already given this link a place in the column, which is overwritten
        // here. Nothing is stacked after it, so the advanced cursor has no effect.
        auto license = links_.back()->getImgGroup();
        license->x = -side + links_.back()->text()->width / 2;
        license->y = rowY - links_.back()->text()->height / 2;
        auto version = engine::newText(
            group_.get(), {.text = "Ver: " + values.appVersion + " / DB: " + std::to_string(dbVersion_),
                           .font = values.calibrib,
                           .fontSize = 0.8 * fontSize,
                           .align = engine::TextAlign::Right,
                           .color = colConv(colors().textColor)});
        // Anchored at its right edge, the line grows to the left as the version strings get longer
        // and stays clear of the border.
        version->anchorX = 1;
        version->x = side;
        version->y = rowY - version->height / 2;
        version->name = "versionLine";

        // The close button on the frame's top right corner.
        const double crossW = 0.14 * W;
        const double crossH =
            values.gameSpriteInfo ? f().getSpriteH(*values.gameSpriteInfo, "cross_button", crossW) : 0;
        close_ = std::make_unique<oneFrameButton>(
            oneFrameButton::Options{.width = crossW,
                                    .height = crossH,
                                    .touchEndedFunc = [this] { backBtnFunc(); },
                                    .animation = "scaleUp",
                                    .frame = SpriteFrame{.ss = values.gameSpritesSprSheet,
                                                         .info = values.gameSpriteInfo,
                                                         .name = "cross_button",
                                                         .width = crossW,
                                                         .height = crossH},
                                    .name = "closeBtn"});
        // The centre lies 0.3 of the button's size in from the corner, so 0.2 of it sticks out
        // past the frame: with W = 320, crossW is 44.8 and about 9 units project to the right.
        close_->getImgGroup()->x = W / 2 - 0.3 * crossW;
        close_->getImgGroup()->y = -H / 2 + 0.3 * crossH;
        group_->insert(close_->getImgGroup());
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) setEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) setEnabled(false);
    }
    void destroy() override {
        // This has to come first: once links_ is cleared and the pointers are reset, setEnabled
        // reaches none of the controls.
        setEnabled(false);
        for (auto& l : links_) l->deleteSelf();
        links_.clear();
        if (rate_) rate_->deleteSelf();
        if (close_) close_->deleteSelf();
        rate_.reset();
        close_.reset();
    }
    bool backBtnFunc() override {
        closeDialog(*this);
        return true;
    }

private:
    // Tolerates missing controls: without a rate button, or after destroy, the null pointers are
    // skipped and the loop has nothing to visit.
    void setEnabled(bool enabled) {
        if (rate_) rate_->setEnabled(enabled);
        if (close_) close_->setEnabled(enabled);
        for (auto& l : links_) l->setEnabled(enabled);
    }

    // Kept as a field because the support link's handler needs it after create has returned.
    long long dbVersion_ = 0;
    engine::GroupPtr group_;
    std::unique_ptr<dialogFrame> frame_;
    // In order of creation; create relies on this when it takes the licence link from the back.
    std::vector<std::unique_ptr<textLink>> links_;
    // Stays null when canRateTheGame returned false in create.
    std::unique_ptr<oneFrameButton> rate_;
    std::unique_ptr<oneFrameButton> close_;
};

}  // namespace

std::unique_ptr<engine::Scene> newAbout() {
    return std::make_unique<about>();
}

}  // namespace zorvel
