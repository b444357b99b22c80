/*
 * Keeps the chosen syllables and their tile numbers in two parallel lists and lays out the
 * highlighted word from them. Changes to the lists end in setTextBySlogs, which joins the
 * syllables, fits the text and sizes the bar around it. The hint button and its used picture share
 * one place, and hintState_ records which is meant to be seen. The flight moves the word display
 * itself and then puts it back; its target comes from setLevelImage, which has to be called first
 * for the word to travel.
 */
#include "scripts/game/wordPanel.h"

#include <algorithm>

#include "platform/scenes.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {

namespace {
constexpr double kFlightStep = 450;  // three steps: swell, fly, fade
}

wordPanel::wordPanel(Options o) : group_(engine::newGroup()) {
    const auto& values = gv();
    const double h = o.H, frameH = 0.8 * h, side = values.sideStep;

    // Word frame between the left edge and the hint button.
    const double btnW = 1.2 * h;
    // Positions count from the panel's centre. With W 400, H 50 and a side step of 10 the button
    // is 60 wide and centred at 160, and the frame runs from -190 to 125, so it is 315 wide.
    const double btnX = o.W / 2 - side - btnW / 2;
    frameLeft_ = -o.W / 2 + side;
    const double frameRight = btnX - btnW / 2 - side / 2;
    frameWidth_ = frameRight - frameLeft_;
    const std::string cap1 = "score_back_1_" + o.gameType, mid = "score_back_2_" + o.gameType,
                      cap3 = "score_back_3_" + o.gameType;
    const double cap1W = gameFrameWidth(cap1, frameH), cap3W = gameFrameWidth(cap3, frameH);
    auto left = newGameFrame(group_.get(), cap1, cap1W, frameH);
    left->x = frameLeft_ + cap1W / 2;
    const double midW = std::max(0.0, frameWidth_ - cap1W - cap3W);
    auto middle = newGameFrame(group_.get(), mid, midW, frameH);
    middle->x = frameLeft_ + cap1W + midW / 2;
    auto right = newGameFrame(group_.get(), cap3, cap3W, frameH);
    right->x = frameRight - cap3W / 2;

    // The word display: highlight bar and text, hidden while the panel is empty.
    display_ = engine::newGroup(group_.get());
    display_->name = "txtEnterDG";
    fill1_ =
        newGameFrame(display_.get(), "syllable_fill_1", gameFrameWidth("syllable_fill_1", frameH), frameH);
    fill2_ = newGameFrame(display_.get(), "syllable_fill_2", 2, frameH);
    fill3_ =
        newGameFrame(display_.get(), "syllable_fill_3", gameFrameWidth("syllable_fill_3", frameH), frameH);
    text_ = engine::newText(display_.get(), {.font = values.droidSansBold,
                                             .fontSize = 0.5 * h,
                                             .align = engine::TextAlign::Center,
                                             .color = colConv(colors().wordPanelText)});
    display_->visible = false;

    hintBtn_ = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = btnW,
                                .height = h,
                                .animation = "scaleUp",
                                .frame = oneFrameButton::Frame{.ss = values.gameSpritesSprSheet,
                                                               .info = values.gameSpriteInfo,
                                                               .name = "zorvel_button_idle",
                                                               .width = btnW,
                                                               .height = h},
                                .name = "hintBtn"});
    auto btnGroup = hintBtn_->getImgGroup();
    btnGroup->name = "hintBtn";
    btnGroup->x = btnX;
    group_->insert(btnGroup);
    usedHint_ = newGameFrame(group_.get(), "zorvel_button_used", btnW, h);
    usedHint_->x = btnX;
    usedHint_->visible = false;
}

wordPanel::~wordPanel() {
    lifetime_.end();
}

void wordPanel::setSlog(const std::string& slog, int index) {
    slogs_.push_back(slog);
    indexes_.push_back(index);
    setTextBySlogs();
}

void wordPanel::deleteSlog(int index) {
    auto it = std::find(indexes_.begin(), indexes_.end(), index);
    if (it != indexes_.end()) {
        // The syllable goes first, because its position is worked out from the iterator that the
        // next erase invalidates. An unknown tile number leaves both lists as they are.
        slogs_.erase(slogs_.begin() + (it - indexes_.begin()));
        indexes_.erase(it);
    }
    setTextBySlogs();
}

void wordPanel::breakWord() {
    slogs_.clear();
    indexes_.clear();
    setTextBySlogs();
}

std::string wordPanel::getWordText() const {
    std::string text;
    for (const auto& s : slogs_) text += s;
    return text;
}

void wordPanel::setState(const WordPanelState& s) {
    slogs_.clear();
    indexes_.clear();
    // Stops at the shorter list, so three syllables with two tile numbers restore two entries and
    // the lists stay parallel.
    for (size_t k = 0; k < s.slogs.size() && k < s.indexes.size(); ++k) {
        slogs_.push_back(s.slogs[k]);
        indexes_.push_back(s.indexes[k]);
    }
    setTextBySlogs();
}

double wordPanel::barWidth() const {
    return fill1_->width + fill2_->width + fill3_->width;
}

void wordPanel::setTextBySlogs() {
    text_->setText(getWordText());
    text_->measure();
    const double limit = 0.9 * frameWidth_;
    // Text wider than nine tenths of the frame shrinks to that limit. The scale is worked out anew
    // each time, so a word that gets shorter grows back.
    const double scale = text_->width > limit ? limit / text_->width : 1.0;
    text_->xScale = text_->yScale = scale;
    if (slogs_.empty()) {
        display_->visible = false;
        return;
    }
    display_->visible = true;
    // A finished flight leaves the display at alpha 0, so the next word has to bring it back.
    display_->alpha = 1;
    const double textW = text_->width * scale;
    const double caps = fill1_->width + fill3_->width;
    // The text may reach into the caps by half their joint width. With caps of 40 in total, text
    // of 100 gives a middle of 80 and a bar of 120, while text under 32 gives a fixed middle of 2
    // and a bar of 42.
    double middle = textW < 0.8 * caps ? 2 : textW - caps / 2;
    if (caps + middle > frameWidth_) middle = std::max(0.0, frameWidth_ - caps);
    fill2_->width = middle;
    const double bar = caps + middle;
    fill1_->x = -bar / 2 + fill1_->width / 2;
    fill2_->x = -bar / 2 + fill1_->width + middle / 2;
    fill3_->x = bar / 2 - fill3_->width / 2;
    text_->x = fill2_->x;
    // Keeps the bar's left end on the frame's left edge, so the word grows to the right.
    display_->x = frameLeft_ + bar / 2;
}

void wordPanel::setHintActive(bool active, bool canPay, bool adReady) {
    hintState_ = active;
    auto btn = hintBtn_->getImgGroup();
    if (active) {
        btn->alpha = canPay || adReady ? 1 : 0.5;
        usedHint_->visible = false;
        usedHint_->onTouch = nullptr;
        return;
    }
    btn->alpha = 0;
    usedHint_->visible = true;
    usedHint_->onTouch = [](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Began)
            engine::scenes().showOverlay("allCellsSelected", {.isModal = true});
        return true;
    };
}

// Before the first setHintActive hintState_ is empty, which does not equal false, so the coins and
// the ad decide the alpha.
void wordPanel::setAdLabelVisible(bool isShort, bool adReady) {
    auto btn = hintBtn_->getImgGroup();
    // While the used-hint picture shows, the button under it stays out of sight whatever the
    // coins: a used hint must look used.
    if (hintState_ == false)
        btn->alpha = 0;
    else if (!isShort)
        btn->alpha = 1;
    else
        btn->alpha = adReady ? 1 : 0.5;
}

// Three tweens are queued at once and set apart by their delays: swell from 0 to 450 ms, fly from
// 450 to 900, fade until 1350. Their scales are factors of the starting scale s: 1.5, 0.5 and
// 0.125.
void wordPanel::doWordGuessAnim(int wordNumber) {
    group_->toFront();
    auto& tl = engine::timeline();
    const double s = display_->xScale;
    const double startX = display_->x, startY = display_->y;
    engine::Point target{startX, startY};
    // The target arrives in screen coordinates and is converted to those of the display's parent;
    // without a target the word swells and fades where it stands.
    if (flyTarget_ && display_->parent()) target = display_->parent()->contentToLocal(flyTarget_(wordNumber));

    tl.to(display_, {.time = kFlightStep,
                     .xScale = 1.5 * s,
                     .yScale = 1.5 * s,
                     .onComplete = [] { daudio().play(daudio().fly); },
                     .owner = &lifetime_});
    tl.to(display_, {.time = kFlightStep,
                     .delay = kFlightStep,
                     .x = target.x,
                     .y = target.y,
                     .xScale = 0.5 * s,
                     .yScale = 0.5 * s,
                     .owner = &lifetime_});
    auto display = display_;
    tl.to(display_, {.time = kFlightStep,
                     .delay = 2 * kFlightStep,
                     .xScale = 0.125 * s,
                     .yScale = 0.125 * s,
                     .alpha = 0,
                     .onComplete =
                         [display, startX, startY, s] {
                             display->x = startX;
                             display->y = startY;
                             display->xScale = display->yScale = s;
                             display->rotation = 0;
                         },
                     .owner = &lifetime_});
}

void wordPanel::deleteSelf() {
    // The flight's tweens belong to this lifetime, which ends before the objects they move are
    // taken away.
    lifetime_.end();
    usedHint_->onTouch = nullptr;
    if (hintBtn_) hintBtn_->deleteSelf();
    group_->removeSelf();
}

}  // namespace zorvel
