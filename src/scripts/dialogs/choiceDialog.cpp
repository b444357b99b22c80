/*
 * Runs an asking overlay through its scene calls: create builds the box from the content callback,
 * show and hide switch the buttons once each transition is done, and destroy drops the box. Both
 * key handlers act only while this scene is the current overlay.
 */
#include "scripts/dialogs/choiceDialog.h"

#include "scripts/core/gv.h"
#include "scripts/dialogs/dialogVeil.h"

namespace zorvel {

choiceDialog::choiceDialog(Build build, Back back) : build_(std::move(build)), back_(std::move(back)) {}

void choiceDialog::create(engine::Group& view, const engine::Params&) {
    // The veil goes in before the box, so the box is drawn over it.
    newDialogVeil(view);
    Content c = build_(*this);
    defaultButton_ = c.defaultButton;
    box_ = std::make_unique<choiceBox>(choiceBox::Options{
        .W = 0.8 * gv().W, .picture = c.picture, .text = c.text, .buttons = std::move(c.buttons)});
    box_->placeOnScreen(view);
}

void choiceDialog::show(engine::Phase phase, const engine::Params&) {
    if (phase == engine::Phase::Did) box_->setEnabled(true);
}

void choiceDialog::hide(engine::Phase phase) {
    if (phase == engine::Phase::Did) box_->setEnabled(false);
}

void choiceDialog::destroy() {
    if (box_) box_->deleteSelf();
    box_.reset();
}

bool choiceDialog::backBtnFunc() {
    if (isShown() && back_) back_(*this);
    return true;
}

bool choiceDialog::defaultBtnFunc() {
    // False only when the content named no default; otherwise true, even if nothing was pressed.
    if (!defaultButton_) return false;
    if (box_ && isShown()) box_->button(*defaultButton_).press();
    return true;
}

bool choiceDialog::isShown() const {
    return engine::scenes().overlayScene() == this;
}

}  // namespace zorvel
