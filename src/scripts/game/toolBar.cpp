/*
 * Builds the bar's pieces once and then lays them out again whenever a number changes. The layout
 * runs from the right edge inwards: the coin counter takes the width its value needs, and the
 * score display stands to its left in what remains before the pause button. Each display is two
 * caps around a middle piece that stretches. A change of coins therefore also lays out the score,
 * while a change of score leaves the counter alone.
 */
#include "scripts/game/toolBar.h"

#include <algorithm>

#include "platform/scenes.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/kit/gameFrame.h"

namespace zorvel {

namespace {
// The text's size inside the bar, as a share of the bar height.
constexpr double kTextSize = 0.55;
}  // namespace

double toolBar::counterMiddleWidth(double screenW, long long value) {
    // The width depends on the value's range, not on its exact text, so a running count shifts the
    // layout only on crossing 1000, 10000 or 100000. Negative values take the narrowest width.
    if (value < 1000) return 0.10 * screenW;
    if (value < 10000) return 0.15 * screenW;
    if (value < 100000) return 0.20 * screenW;
    return 0.25 * screenW;
}

toolBar::toolBar(Options o) : group_(engine::newGroup()) {
    const auto& values = gv();
    W_ = o.W;
    barH_ = values.toolBarH;
    side_ = values.sideStep;
    group_->name = "toolBar";

    backW_ = gameFrameWidth("pause_btn", barH_);
    backBtn_ = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = backW_,
                                .height = barH_,
                                .touchEndedFunc = o.backBtnTouchFunc,
                                .animation = "scaleUp",
                                .frame = SpriteFrame{.ss = values.gameSpritesSprSheet,
                                                     .info = values.gameSpriteInfo,
                                                     .name = "pause_btn",
                                                     .width = backW_,
                                                     .height = barH_},
                                .name = "backBtn"});
    auto back = backBtn_->getImgGroup();
    back->name = "backBtn";
    // x is measured from the bar's middle, so this puts the button's left edge one side_ in from
    // the bar's left edge.
    back->x = -W_ / 2 + side_ + backW_ / 2;
    group_->insert(back);

    const std::string s1 = "score_back_1_" + o.gameType, s2 = "score_back_2_" + o.gameType;
    scoreCap1_ = newGameFrame(group_.get(), s1, gameFrameWidth(s1, barH_), barH_);
    // The width of 1 is a placeholder; setScores gives the middle its real width. The coin
    // counter's middle likewise waits for setCoins.
    scoreMid_ = newGameFrame(group_.get(), s2, 1, barH_);
    scoreCap2_ = newGameFrame(group_.get(), s1, gameFrameWidth(s1, barH_), barH_);
    // The right cap is the left cap's frame mirrored.
    scoreCap2_->xScale = -1;
    scoreText_ = engine::newText(group_.get(), {.text = "0",
                                                .font = values.neSkif,
                                                .fontSize = kTextSize * barH_,
                                                .align = engine::TextAlign::Center,
                                                .color = colConv(colors().textColor)});
    scoreText_->name = "scoreText";

    coinCap1_ =
        newGameFrame(group_.get(), "banan_count_back_1", gameFrameWidth("banan_count_back_1", barH_), barH_);
    coinMid_ = newGameFrame(group_.get(), "banan_count_back_2", 1, barH_);
    coinCap2_ =
        newGameFrame(group_.get(), "banan_count_back_1", gameFrameWidth("banan_count_back_1", barH_), barH_);
    coinCap2_->xScale = -1;
    coinText_ = engine::newText(group_.get(), {.text = "0",
                                               .font = values.neSkif,
                                               .fontSize = kTextSize * barH_,
                                               .align = engine::TextAlign::Right,
                                               .color = colConv(colors().borderShadow)});
    // Anchored at its right edge, so a longer number grows to the left, towards the coin picture.
    coinText_->anchorX = 1;
    coinText_->name = "coinText";

    // placeCounter works out the same picture width again from 0.8 and 0.7, so these factors must
    // change in both places. The button itself is as tall as the bar, the picture only 0.7 of
    // that.
    const double bananaH = 0.7 * barH_, bananaW = 0.8 * bananaH;
    bananaBtn_ = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = bananaW,
                                .height = barH_,
                                .touchEndedFunc =
                                    [] {
                                        daudio().play(daudio().tap);
                                        engine::scenes().showOverlay("addCoinsRewarded", {.isModal = true});
                                    },
                                .animation = "scaleUp",
                                .frame = SpriteFrame{.ss = values.gameSpritesSprSheet,
                                                     .info = values.gameSpriteInfo,
                                                     .name = "banan",
                                                     .width = bananaW,
                                                     .height = bananaH},
                                .name = "bananaBtn"});
    bananaBtn_->getImgGroup()->name = "bananaBtn";
    group_->insert(bananaBtn_->getImgGroup());

    // These come last because they read the caps, middles, texts and the coin button created
    // above.
    placeCounter();
    placeScore();
}

toolBar::~toolBar() = default;

double toolBar::counterWidth() const {
    return coinCap1_->width + coinMid_->width + coinCap2_->width;
}
double toolBar::scoreDisplayWidth() const {
    return scoreCap1_->width + scoreMid_->width + scoreCap2_->width;
}
double toolBar::counterLeft() const {
    return W_ / 2 - side_ - counterWidth();
}
// One side_ separates the score display from the counter, so the score moves left as the counter
// widens.
double toolBar::scoreDisplayLeft() const {
    return counterLeft() - side_ - scoreDisplayWidth();
}

void toolBar::setCoins(long long coins) {
    coinText_->setText(std::to_string(coins));
    // Measured before placeCounter, which reads the text's width to decide whether it must shrink.
    coinText_->measure();
    coinMid_->width = counterMiddleWidth(W_, coins);
    placeCounter();
    // Runs the whole score update, not just placeScore, because an earlier layout may have
    // narrowed the score's middle; setScores starts again from its full width.
    setScores(scores_);
}

void toolBar::placeCounter() {
    const double left = counterLeft(), cap = coinCap1_->width, mid = coinMid_->width;
    coinCap1_->x = left + cap / 2;
    coinMid_->x = left + cap + mid / 2;
    coinCap2_->x = left + cap + mid + cap / 2;
    coinText_->x = left + cap + mid + cap * 0.3;
    // The coin button sits over the counter's left part but answers anywhere on the counter.
    auto btn = bananaBtn_->getImgGroup();
    const double bananaW = 0.8 * 0.7 * barH_;
    btn->x = left + cap * 0.6 + bananaW / 2;
    if (auto hit = bananaBtn_->hitRect()) {
        // The hit area is widened to the whole counter. Its x is relative to the button's group,
        // so the button's own x is subtracted from the counter's centre.
        hit->width = counterWidth();
        hit->x = left + counterWidth() / 2 - btn->x;
    }
    // The room runs from the coin picture's right edge to the centre of the right cap. A wider
    // text is scaled down to it, and a text that fits returns to scale 1; the scale never exceeds
    // 1.
    const double textRoom = coinCap2_->x - btn->x - bananaW / 2;
    const double textW = coinText_->width;
    coinText_->xScale = coinText_->yScale = textW > textRoom && textW > 0 ? textRoom / textW : 1;
}

void toolBar::setScores(long long scores) {
    scores_ = scores;
    scoreText_->setText(std::to_string(scores));
    scoreText_->measure();
    // The score's middle is half as wide as a counter's for the same value: on a 320 wide bar,
    // 12000 gives 64 / 2 = 32.
    scoreMid_->width = counterMiddleWidth(W_, scores) / 2;
    placeScore();
}

void toolBar::placeScore() {
    const double caps = scoreCap1_->width + scoreCap2_->width;
    // The four gaps are at both bar edges, after the pause button and before the counter. With W_
    // 320, side_ 10, a 40 wide button and a 100 wide counter, the room is 140. Caps of 110 in
    // total would then cut a middle of 40 to 30. The middle can shrink to 0, but the caps keep
    // their width.
    const double room = W_ - 4 * side_ - backW_ - counterWidth();
    if (caps + scoreMid_->width > room) scoreMid_->width = std::max(0.0, room - caps);
    const double left = scoreDisplayLeft(), cap = scoreCap1_->width, mid = scoreMid_->width;
    scoreCap1_->x = left + cap / 2;
    scoreMid_->x = left + cap + mid / 2;
    scoreCap2_->x = left + cap + mid + cap / 2;
    scoreText_->x = left + scoreDisplayWidth() / 2;
    // The number may fill 80% of the display; beyond that it is scaled down, so it stays centred
    // with a margin on both sides.
    const double limit = 0.8 * scoreDisplayWidth();
    const double textW = scoreText_->width;
    scoreText_->xScale = scoreText_->yScale = textW > limit && textW > 0 ? limit / textW : 1;
}

void toolBar::deleteSelf() {
    // The buttons are taken down before the group that holds their images is removed.
    if (backBtn_) backBtn_->deleteSelf();
    if (bananaBtn_) bananaBtn_->deleteSelf();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
