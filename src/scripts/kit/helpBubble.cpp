/*
 * Builds the framed bubble and runs the overlay that shows it. The helpBubble constructor works in
 * a fixed order because each step narrows the room for the next: the face sets where the text
 * starts, the Continue button takes room at the bottom, and the text shrinks into what is left.
 * helpOverlay::create() builds the bubble and then places it; its button answers from the Did
 * phase of show() until the Will phase of hide(). The button and a back key set to asContinue meet
 * in doContinue(), and closing_ makes close() work only once.
 */
#include "scripts/kit/helpBubble.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scripts/borders/border9Part.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/kit/buttonColumn.h"

namespace zorvel {

namespace {
constexpr double kBorder = 0.1;           // of the bubble's width
constexpr double kTextWrap = 0.6;         // of the bubble's width
constexpr double kFaceWidth = 0.22;       // of the bubble's width, at most
constexpr double kFaceHeight = 0.7;       // of the bubble's height, at most
constexpr double kPointerWidth = 0.2;     // of the bubble's width
constexpr double kPointerOverlap = 0.15;  // of the pointer's reach, tucked under the bubble
constexpr double kDimAlpha = 0.3;

// The pointer picture's tip lies down and to the right of its tail; this is the angle of that
// line below the horizontal in the picture, so turning by (aim - angle) points it at `aim`.
double pointerPictureAngle(double w, double h) {
    return std::atan2(0.82 * h, 0.84 * w) * 180 / std::numbers::pi;
}
}  // namespace

helpBubble::helpBubble(Options o) : group_(engine::newGroup()), W_(o.W), H_(o.H) {
    const auto& values = gv();
    group_->name = "helpBubble";
    const double border = kBorder * W_;

    auto frameOptions = border9Part::standardPieces("tutorial_box_1", "tutorial_box_2");
    frameOptions.W = W_;
    frameOptions.H = H_;
    frameOptions.borderW = border;
    frameOptions.ss = values.tutorialSpritesSprSheet;
    frameOptions.info = values.tutorialSpriteInfo;
    frameOptions.c.color = colConvArr(colors().borderHelpMessage);
    border9Part frame(frameOptions);
    frame.getImgGroup()->name = "helpFrame";
    group_->insert(frame.getImgGroup());

    // The face at the bubble's left end.
    const atlas::Description* info = values.tutorialSpriteInfo;
    const SpriteSize faceSize = info ? f().getSpriteWH(*info, "zorvel_face") : SpriteSize{};
    // Starts from the height limit and falls back to the width limit when the face would be too
    // wide. With W_ 400, H_ 200 and a square picture, a height of 140 would need a width of 140,
    // over the 88 allowed, so both sides become 88.
    double faceH = kFaceHeight * H_;
    if (faceSize.height > 0 && faceH * faceSize.width / faceSize.height > kFaceWidth * W_)
        faceH = kFaceWidth * W_ * faceSize.height / faceSize.width;
    const double faceW = faceSize.height > 0 ? faceH * faceSize.width / faceSize.height : 0;
    face_ = newSprite(group_.get(), values.tutorialSpritesSprSheet, "zorvel_face", faceW, faceH, info);
    face_->name = "zorvel_face";
    face_->x = -W_ / 2 + 0.6 * border + faceW / 2;
    face_->y = 0;

    // The text and the button share the room right of the face.
    const double textLeft = face_->x + faceW / 2;
    const double textRight = W_ / 2 - 0.6 * border;
    const double textX = (textLeft + textRight) / 2;
    // In a 400 by 200 bubble the border is 40, so the text may run from -68 to 68. A button takes
    // 50 and a gap of 10, which moves textBottom to 8 and leaves 76 for the text, centred at -30.
    double textTop = -H_ / 2 + 0.8 * border, textBottom = H_ / 2 - 0.8 * border;
    if (o.continueBtn) {
        const double btnH = 0.125 * W_;
        const double btnW = values.dialogSpriteInfo
                                ? f().getSpriteW(*values.dialogSpriteInfo, "red_button", btnH)
                                : 2.5 * btnH;
        button_ = newDialogButton({.name = "continueBtn",
                                   .label = translations().get("Continue"),
                                   .onRelease = o.onContinue,
                                   .width = btnW,
                                   .height = btnH,
                                   .fontSize = 0.135 * btnW});
        auto g = button_->getImgGroup();
        g->name = "continueBtn";
        g->x = textX;
        g->y = textBottom - btnH / 2;
        group_->insert(g);
        textBottom -= btnH + 0.25 * border;
    }

    text_ = engine::newEmbossedText(group_.get(), {.text = translations().get(o.textKey),
                                                   .width = kTextWrap * W_,
                                                   .font = values.calibrib,
                                                   .fontSize = 0.075 * W_,
                                                   .align = engine::TextAlign::Center,
                                                   .color = colConv(colors().borderShadow)});
    text_->name = "helpText";
    // A long text steps down in size until it fits between the frame's edges.
    const double room = textBottom - textTop;
    // From 0.075 of the width, shrinking 7% a step, the size passes 0.03 after about 13 steps, and
    // the loop ends there even if the text is still too high. measure() runs before the next test
    // so that the height belongs to the new size.
    while (text_->height > room && text_->fontSize() > 0.03 * W_) {
        text_->setFont(values.calibrib, 0.93 * text_->fontSize());
        text_->measure();
    }
    text_->x = textX;
    text_->y = (textTop + textBottom) / 2;

    // The pointer, outside the bubble, turned towards what the bubble talks about.
    const SpriteSize arrowSize = info ? f().getSpriteWH(*info, "tutorial_arrow") : SpriteSize{};
    const double aw = kPointerWidth * W_;
    const double ah = arrowSize.width > 0 ? aw * arrowSize.height / arrowSize.width : 0;
    arrow_ = newSprite(group_.get(), values.tutorialSpritesSprSheet, "tutorial_arrow", aw, ah, info);
    arrow_->name = "tutorial_arrow";
    // Inserted last, the pointer would lie over the frame; at the back, its tucked-in part is
    // hidden by the bubble.
    arrow_->toBack();
    double aim = -90;
    if (o.pointer == HelpPointer::down) aim = 90;
    if (o.pointer == HelpPointer::right) aim = 0;
    // A square picture has its tip line about 44.3 degrees below the horizontal, so aiming up
    // (-90) turns it by about -134.3.
    arrow_->rotation = aim - pointerPictureAngle(aw, ah);
    const double r = arrow_->rotation * std::numbers::pi / 180;
    // The turned picture's reach across and along the edge it stands on.
    const double spanX = std::abs(aw * std::cos(r)) + std::abs(ah * std::sin(r));
    const double spanY = std::abs(aw * std::sin(r)) + std::abs(ah * std::cos(r));
    dir_ = {std::cos(aim * std::numbers::pi / 180), std::sin(aim * std::numbers::pi / 180)};
    switch (o.pointer) {
        case HelpPointer::up:
            arrow_->x = o.pointerAt * W_;
            // The centre stands 0.35 of the span outside the edge, so 0.15 of the span lies under
            // the bubble. With a span of 100 and a bubble 200 high, y is -100 - 35 = -135.
            arrow_->y = -H_ / 2 - (0.5 - kPointerOverlap) * spanY;
            break;
        case HelpPointer::down:
            arrow_->x = o.pointerAt * W_;
            arrow_->y = H_ / 2 + (0.5 - kPointerOverlap) * spanY;
            break;
        case HelpPointer::right:
            arrow_->x = W_ / 2 + (0.5 - kPointerOverlap) * spanX;
            arrow_->y = o.pointerAt * H_;
            break;
    }
}

helpBubble::~helpBubble() = default;

engine::Point helpBubble::direction() const {
    return dir_;
}

// Call it once the bubble stands in its final place: the centre is converted at the call, while
// dir_ is fixed by the constructor. For a 100 by 100 pointer the tip lies about 58.7 from the
// centre.
engine::Point helpBubble::tipInContent() const {
    // The tip sits at the picture's lower right, along the line from its tail.
    const double half = 0.5 * std::hypot(0.84 * arrow_->width, 0.82 * arrow_->height);
    const engine::Point centre = arrow_->localToContent({0, 0});
    return {centre.x + dir_.x * half, centre.y + dir_.y * half};
}

void helpBubble::setEnabled(bool enabled) {
    if (button_) button_->setEnabled(enabled);
}

void helpBubble::deleteSelf() {
    if (button_) button_->deleteSelf();
    group_->removeSelf();
}

double numberParam(const engine::Params& p, const char* key, double fallback) {
    // The tests run left to right, so at() is reached only for a key that exists in an object; a
    // number written as a string still gives the fallback.
    if (!p.is_object() || !p.contains(key) || !p.at(key).is_number()) return fallback;
    return p.at(key).get<double>();
}

double toolBarBottom() {
    const auto& values = gv();
    return values.safeAreaTop + values.sideStep / 2 + values.toolBarH;
}

// ---- The overlay -------------------------------------------------------------------------------

void helpOverlay::create(engine::Group& view, const engine::Params& params) {
    const auto& values = gv();
    layer_ = engine::newRect(&view, values.W / 2, values.H / 2, values.W, values.H);
    layer_->name = "helpLayer";
    layer_->fill = colConv(colors().black);
    layer_->alpha = opts_.layer == Layer::transparent ? 0 : kDimAlpha;
    // A see-through layer neither shows nor takes touches; the game below stays usable.
    if (opts_.layer == Layer::transparent) layer_->visible = false;

    helpBubble::Options b = opts_.bubble;
    // Both sides are multiplied by the screen's width, which keeps the bubble's proportions: 0.8
    // by 0.4 on a screen 320 wide gives 256 by 128.
    b.W *= values.W;
    b.H *= values.W;
    // Replaces any callback in the bubble's own options, so the button goes through doContinue();
    // params_ is kept because the release brings no parameters.
    b.onContinue = [this] { doContinue(); };
    params_ = params;
    bubble_ = std::make_unique<helpBubble>(b);
    auto g = bubble_->getImgGroup();
    // The bubble is built but not yet moved here, so its size and direction() are final while
    // tipInContent() still answers for the old position.
    const engine::Point at =
        opts_.place ? opts_.place(params, *bubble_) : engine::Point{values.W / 2, values.H / 2};
    g->x = at.x;
    g->y = at.y;
    view.insert(g);
}

void helpOverlay::show(engine::Phase phase, const engine::Params&) {
    if (phase != engine::Phase::Did) return;
    bubble_->setEnabled(true);
    if (opts_.layer == Layer::dimListening) {
        layer_->onTouch = [this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) {
                daudio().play(daudio().tap);
                close();
            }
            return true;
        };
    }
}

void helpOverlay::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    if (bubble_) bubble_->setEnabled(false);
    if (layer_) layer_->onTouch = nullptr;
}

void helpOverlay::destroy() {
    if (bubble_) bubble_->deleteSelf();
    bubble_.reset();
    if (layer_) layer_->removeSelf();
    layer_.reset();
}

void helpOverlay::doContinue() {
    if (closing_) return;
    daudio().play(daudio().tap);
    // With a callback the overlay is not closed here and closing_ stays false, so a further
    // Continue calls it again.
    if (opts_.onContinue)
        opts_.onContinue(params_);
    else
        close();
}

void helpOverlay::close() {
    if (closing_) return;
    // Set before hideOverlay() so that a call arriving during the hide returns at once.
    closing_ = true;
    engine::scenes().hideOverlay();
}

bool helpOverlay::defaultBtnFunc() {
    oneFrameButton* button = bubble_ ? bubble_->continueButton() : nullptr;
    if (!button) return false;
    if (!closing_) button->press();
    return true;
}

bool helpOverlay::backBtnFunc() {
    if (closing_) return true;
    // doContinue() plays the tap itself and close() is silent, so the sound is played here only
    // for the other two choices.
    switch (opts_.back) {
        case Back::asContinue:
            doContinue();
            break;
        case Back::close:
            daudio().play(daudio().tap);
            close();
            break;
        case Back::tapOnly:
            daudio().play(daudio().tap);
            break;
    }
    return true;
}

}  // namespace zorvel
