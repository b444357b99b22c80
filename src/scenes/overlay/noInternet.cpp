/*
 * Draws a veiled dialog box with a picture, one line of text and a single OK button. Everything in
 * the box is placed from its centre, which sits at the centre of the screen. The button takes taps
 * from the end of the showing to the end of the hiding. OK, Enter and the back key all end in
 * `backBtnFunc`, which closes the dialog.
 */
#include "scenes/overlay/noInternet.h"

#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/dialogs/dialogFrame.h"
#include "scripts/dialogs/dialogVeil.h"
#include "scripts/dialogs/messageDialog.h"
#include "scripts/kit/buttonColumn.h"

namespace zorvel {

namespace {

class noInternet : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params&) override {
        const GameValues& values = gv();
        newDialogVeil(view);
        const double W = 0.8 * values.W;
        const double H = 0.8 * W;
        // On a screen 1000 wide the box is 800 by 640, and its picture 192 high.
        frame_ = std::make_unique<dialogFrame>(
            dialogFrame::Options{.W = W, .H = H, .picture = "dlg_img_internet", .pictureHeight = 0.3 * H});
        auto g = frame_->getImgGroup();
        g->x = values.HW;
        g->y = values.HH;
        view.insert(g);

        text_ = engine::newEmbossedText(g.get(), {.text = translations().get("NoInternet"),
                                                  .width = 0.9 * W,
                                                  .font = values.calibrib,
                                                  .fontSize = 0.06 * W,
                                                  .align = engine::TextAlign::Center,
                                                  .color = colConv(colors().textColor)});
        text_->y = 0.05 * H;
        text_->name = "messageText";

        ok_ = newDialogButton({.name = "okBtn",
                               .label = translations().get("OK"),
                               .onRelease = [this] { backBtnFunc(); },
                               .width = 0.4 * W,
                               .height = 0.16 * W});
        // Up from the bottom edge by the border and by half the button's height, 0.16 * W / 2, so
        // the button stands on the border's inner edge.
        ok_->getImgGroup()->y = H / 2 - frame_->borderW() - 0.08 * W;
        g->insert(ok_->getImgGroup());
        // The picture is drawn over everything else.
        frame_->picture()->toFront();
    }
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Did) ok_->setEnabled(true);
    }
    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Did) ok_->setEnabled(false);
    }
    void destroy() override {
        // The button is made in `create`, so it is tested here before use.
        if (ok_) ok_->deleteSelf();
        ok_.reset();
    }
    bool backBtnFunc() override {
        closeDialog(*this);
        return true;
    }
    bool defaultBtnFunc() override {
        // Goes through the button, whose release handler calls `backBtnFunc`, so Enter closes by
        // the same path as a tap.
        if (ok_) ok_->press();
        return true;
    }

private:
    std::unique_ptr<dialogFrame> frame_;
    std::shared_ptr<engine::Text> text_;
    std::unique_ptr<oneFrameButton> ok_;
};

}  // namespace

std::unique_ptr<engine::Scene> newNoInternet() {
    return std::make_unique<noInternet>();
}

}  // namespace zorvel
