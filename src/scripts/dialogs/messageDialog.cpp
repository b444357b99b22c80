/*
 * Shows one simpleMessage over a veil as an overlay scene. OK and the back key both run
 * backBtnFunc, and Enter presses OK, so these ways out share the guard and sound in closeDialog.
 * The box lives from create to destroy; outside that span message_ is null.
 */
#include "scripts/dialogs/messageDialog.h"

#include "common/jsonNumber.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/dialogs/dialogVeil.h"

namespace zorvel {

void closeDialog(const engine::Scene& dialog) {
    auto& s = engine::scenes();
    if (s.overlayScene() != &dialog) return;
    daudio().play(daudio().tap);
    s.hideOverlay();
}

long long numberParam(const engine::Params& params, const char* key) {
    // A whole number that fits, else 0: a double past the range would not convert.
    return json_number::member<long long>(params, key).value_or(0);
}

messageDialog::messageDialog(std::string picture, TextFor textFor)
    : picture_(std::move(picture)), textFor_(std::move(textFor)) {}

void messageDialog::create(engine::Group& view, const engine::Params& params) {
    const GameValues& values = gv();
    newDialogVeil(view);
    // The close callback holds a bare `this`, so the box must not outlive the dialog.
    message_ = std::make_unique<simpleMessage>(
        simpleMessage::Options{.W = 0.8 * values.W,
                               .text = textFor_ ? textFor_(params) : std::string(),
                               .picture = picture_,
                               .closeFunction = [this] { backBtnFunc(); }});
    auto g = message_->getImgGroup();
    g->x = values.HW;
    g->y = values.HH;
    view.insert(g);
}

void messageDialog::destroy() {
    // The null check and the reset let destroy run before create, or twice, without effect.
    if (message_) message_->deleteSelf();
    message_.reset();
}

bool messageDialog::backBtnFunc() {
    closeDialog(*this);
    return true;
}

bool messageDialog::defaultBtnFunc() {
    if (message_) message_->okButton().press();
    return true;
}

}  // namespace zorvel
