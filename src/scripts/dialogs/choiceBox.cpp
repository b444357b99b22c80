#include "scripts/dialogs/choiceBox.h"

#include "scripts/core/colors.h"
#include "scripts/core/gv.h"

namespace zorvel {

choiceBox::choiceBox(Options o) : group_(engine::newGroup()) {
    const double W = o.W;
    const double H = 1.5 * W;
    frame_ = std::make_unique<dialogFrame>(dialogFrame::Options{.W = W, .H = H, .picture = o.picture});
    group_->insert(frame_->getImgGroup());

    // Buttons as in the message box (0.16 of the width high), a little wider for longer labels,
    // resting a border width and a bit above the frame's bottom edge.
    buttons_ = std::make_unique<buttonColumn>(buttonColumn::Options{
        .buttons = std::move(o.buttons), .width = 0.55 * W, .height = 0.16 * W, .gap = 0.04 * W});
    auto column = buttons_->getImgGroup();
    const double columnBottom = H / 2 - 1.2 * frame_->borderW();
    column->y = columnBottom - buttons_->height() / 2;
    group_->insert(column);

    // The text sits in the middle of the room between the picture and the buttons.
    const double columnTop = columnBottom - buttons_->height();
    text_ = engine::newEmbossedText(group_.get(), {.text = o.text,
                                                   .width = 0.9 * W,
                                                   .font = gv().calibrib,
                                                   .fontSize = 0.06 * W,
                                                   .align = engine::TextAlign::Center,
                                                   .color = colConv(colors().textColor)});
    text_->y = (frame_->pictureBottom() + columnTop) / 2;
    text_->name = "dialogText";
}

void choiceBox::placeOnScreen(engine::Group& view) {
    group_->x = gv().HW;
    group_->y = gv().HH;
    view.insert(group_);
}

void choiceBox::deleteSelf() {
    buttons_->deleteSelf();
    group_->removeSelf();
}

}  // namespace zorvel
