/*
 * Builds and runs the pause dialog for both a pack level and the daily puzzle, with `kind_`
 * choosing the box, the text, the button order and the strip's look. `create` stacks the contents
 * downwards from the picture's lower edge: the daily text if there is one, then the buttons, then
 * the switches. The controls are enabled once the overlay has been shown. The player then either
 * returns to the game through `backBtnFunc` or goes to another scene through `leaveFor`. Both set
 * `leaving_`, which is not cleared again, so the first choice wins and later ones do nothing.
 */
#include "scenes/overlay/pauseDialog.h"

#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/dialogs/dialogFrame.h"
#include "scripts/dialogs/dialogVeil.h"

namespace zorvel {

namespace {
// Gives 0 when the params are not an object, the key is absent or its value is not a number, so a
// caller can't tell those cases from a real 0.
int intParam(const engine::Params& p, const char* key) {
    if (!p.is_object() || !p.contains(key) || !p.at(key).is_number()) return 0;
    return p.at(key).get<int>();
}
}  // namespace

void pauseDialog::create(engine::Group& view, const engine::Params& params) {
    const auto& values = gv();
    const bool daily = kind_ == Kind::daily;
    pack_ = intParam(params, "pack");
    newDialogVeil(view);

    // The dialog: the framed box of a pack level, the rounded purple one of the daily puzzle.
    const double dw = 0.6 * values.W;
    // On a screen 1000 wide the dialog is 600 wide, and 930 high for the daily puzzle or 870 for a
    // pack level.
    const double dh = (daily ? 1.55 : 1.45) * dw;
    dialog_ = engine::newGroup(&view);
    dialog_->name = "pauseDialog";
    dialog_->x = values.HW;
    dialog_->y = daily ? 0.55 * values.H : values.HH;
    double pictureBottom = 0;
    if (!daily) {
        // The frame object lives only in this block. Its group is handed to `dialog_`, and the
        // picture's lower edge is read out for the layout below.
        dialogFrame frame({.W = dw, .H = dh, .picture = "dlg_img_pause"});
        dialog_->insert(frame.getImgGroup());
        pictureBottom = frame.pictureBottom();
    } else {
        auto box = engine::newRoundedRect(dialog_.get(), 0, 0, dw, dh, 0.05 * dw);
        box->name = "dialogFrame";
        box->fill = colConv(colors().borderFillDailyPuzzle);
        box->stroke = colConv(colors().textColor);
        box->strokeWidth = 0.04 * dw;
        // The picture sits as it does in the framed dialogs, measured from a border a tenth as wide.
        const double border = 0.1 * dw;
        // The border is 0.1 of the width, so the picture is 0.937 of the dialog's width.
        const double pw = dw - 0.63 * border;
        const double ph =
            values.dialogSpriteInfo ? f().getSpriteH(*values.dialogSpriteInfo, "dlg_img_pause", pw) : 0;
        auto picture = newSprite(dialog_.get(), values.dialogSpritesSprSheet, "dlg_img_pause", pw, ph,
                                 values.dialogSpriteInfo);
        picture->name = "dialogPicture";
        // The dialog's origin is its centre, so -dh / 2 is the top edge; half the picture's height
        // is added because the picture is placed by its centre.
        picture->y = -dh / 2 + 0.3 * border + ph / 2;
        pictureBottom = picture->y + ph / 2;
    }
    // The running upper edge of the next item. Whatever is put in above the buttons must push it
    // down, as the daily text does.
    double top = pictureBottom + values.sideStep;
    if (daily) {
        auto text = engine::newEmbossedText(dialog_.get(), {.text = translations().get("DailyPuzzleExit"),
                                                            .width = 0.9 * dw,
                                                            .font = values.calibrib,
                                                            .fontSize = 0.0275 * (dw + dh),
                                                            .align = engine::TextAlign::Center,
                                                            .color = colConv(colors().textColor)});
        text->name = "dailyPuzzleExitText";
        // Anchored by its top edge, so the text grows downwards from `top` however many lines the
        // translation takes, and its full height can be added afterwards.
        text->anchorY = 0;
        text->y = top;
        top += text->height + values.sideStep;
    }

    const double bw = 0.6 * dw, bh = 0.3 * bw;
    auto onContinue = [this] { backBtnFunc(); };
    auto toMenu = [this] {
        daudio().play(daudio().tap);
        // Goes through `leaveFor`, so a second press while the scene is changing is ignored.
        leaveFor("mainScene", {{"allLevelsComplete", false}});
    };
    // Continue comes first for a pack level and second for the daily puzzle, where Exit stands on
    // top.
    std::vector<DialogButtonOptions> list;
    if (!daily) {
        list.push_back({.name = "continueBtn",
                        .label = translations().get("Resume"),
                        .onRelease = onContinue,
                        .fontSize = 0.135 * bw});
        list.push_back({.name = "slBtn",
                        .label = translations().get("SelectLevel"),
                        .onRelease =
                            [this] {
                                daudio().play(daudio().tap);
                                leaveFor("selectLevel", {{"pack", pack_}});
                            },
                        .fontSize = 0.125 * bw});
        list.push_back({.name = "menuBtn",
                        .label = translations().get("Menu"),
                        .onRelease = toMenu,
                        .fontSize = 0.135 * bw});
    } else {
        list.push_back({.name = "menuBtn",
                        .label = translations().get("Exit"),
                        .onRelease = toMenu,
                        .fontSize = 0.135 * bw});
        list.push_back({.name = "continueBtn",
                        .label = translations().get("Resume"),
                        .onRelease = onContinue,
                        .fontSize = 0.135 * bw});
    }
    // Enter needs Continue's place in the column: 0 for a pack level, 1 for the daily puzzle. It
    // is looked up by name, so buttons can be reordered freely, but it must be done before the
    // list is moved away below.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == "continueBtn") continueIndex_ = i;
    buttons_ = std::make_unique<buttonColumn>(
        buttonColumn::Options{.buttons = std::move(list), .width = bw, .height = bh, .gap = values.sideStep});
    // The column is placed by its centre, half its height below `top`.
    buttons_->getImgGroup()->y = top + buttons_->height() / 2;
    dialog_->insert(buttons_->getImgGroup());

    // The switches, as tall as a button, one side step either side of the centre line.
    switches_ =
        std::make_unique<soundSwitches>(soundSwitches::Options{.size = bh, .gap = 2 * values.sideStep});
    switches_->getImgGroup()->y = top + buttons_->height() + values.sideStep + bh / 2;
    dialog_->insert(switches_->getImgGroup());

    strip_ = std::make_unique<promoStrip>(
        promoStrip::Options{.background = daily ? colors().borderFillDailyPuzzle : colors().pausePromoBg,
                            .mirroredArrow = daily,
                            .hang = daily ? 0.4 : 0.375});
    // The strip goes into the view and not into `dialog_`, so it does not move with the dialog.
    view.insert(strip_->getImgGroup());
}

void pauseDialog::show(engine::Phase phase, const engine::Params&) {
    // The controls wait for the end of the transition, so taps during it do nothing.
    if (phase != engine::Phase::Did) return;
    buttons_->setEnabled(true);
    switches_->setEnabled(true);
    strip_->show();
}

void pauseDialog::hide(engine::Phase phase) {
    if (phase != engine::Phase::Did) return;
    if (buttons_) buttons_->setEnabled(false);
    if (switches_) switches_->setEnabled(false);
    if (strip_) strip_->hide();
}

void pauseDialog::destroy() {
    if (strip_) strip_->deleteSelf();
    if (buttons_) buttons_->deleteSelf();
    if (switches_) switches_->deleteSelf();
    strip_.reset();
    buttons_.reset();
    switches_.reset();
}

bool pauseDialog::backBtnFunc() {
    // Once the overlay is leaving, the key is still reported as handled, but neither the sound nor
    // the hiding is repeated.
    if (leaving_) return true;
    leaving_ = true;
    daudio().play(daudio().tap);
    engine::scenes().hideOverlay();
    return true;
}

bool pauseDialog::defaultBtnFunc() {
    // Presses the real button, so Enter takes the same path as a tap on Continue.
    if (buttons_ && !leaving_) buttons_->button(continueIndex_).press();
    return true;
}

// The next scene replaces the game scene, and the overlay goes with it.
void pauseDialog::leaveFor(const std::string& scene, const engine::Params& params) {
    if (leaving_) return;
    leaving_ = true;
    // Switched off here at once, since `hide` does so only when its transition is over.
    buttons_->setEnabled(false);
    switches_->setEnabled(false);
    engine::scenes().gotoScene(scene, {.params = params});
}

}  // namespace zorvel
