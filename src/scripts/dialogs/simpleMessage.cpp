/*
 * Stacks a frame, a text and an OK button in one group, with sizes and positions derived from the
 * width alone. deleteSelf destroys the button: after it setEnable does nothing, and okButton must
 * not be called, as it dereferences ok_.
 */
#include "scripts/dialogs/simpleMessage.h"

#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/kit/buttonColumn.h"

namespace zorvel {

simpleMessage::simpleMessage(Options o) : group_(engine::newGroup()) {
    const GameValues& values = gv();
    const double W = o.W;
    // W = 500 gives H = 600, a font of 0.0275 * 1100 = 30.25, the text at y 45 and a 200 x 80
    // button at y 210.
    const double H = 1.2 * W;
    frame_ = std::make_unique<dialogFrame>(dialogFrame::Options{.W = W, .H = H, .picture = o.picture});
    group_->insert(frame_->getImgGroup());

    text_ = engine::newEmbossedText(group_.get(), {.text = o.text,
                                                   .width = 0.9 * W,
                                                   .font = values.calibrib,
                                                   .fontSize = 0.0275 * (W + H),
                                                   .align = engine::TextAlign::Center,
                                                   .color = colConv(colors().textColor)});
    text_->y = 0.075 * H;
    text_->name = "messageText";

    ok_ = newDialogButton({.name = "okBtn",
                           .label = translations().get("OK"),
                           .onRelease = std::move(o.closeFunction),
                           .width = 0.4 * W,
                           .height = 0.16 * W});
    ok_->getImgGroup()->y = 0.35 * H;
    group_->insert(ok_->getImgGroup());
    ok_->setEnabled(true);
}

void simpleMessage::setEnable(bool enabled) {
    if (ok_) ok_->setEnabled(enabled);
}

void simpleMessage::deleteSelf() {
    // A second call finds no button and skips this part.
    if (ok_) {
        ok_->setEnabled(false);
        ok_->deleteSelf();
        ok_.reset();
    }
    group_->removeSelf();
}

}  // namespace zorvel
