/*
 * Keeps the score and coin totals and shows them on the toolbar, either at once or by counting up.
 * The stored totals take their final values immediately; only the labels lag behind, driven by one
 * timer for each.
 */
#include "scripts/game/pointsAndCoins.h"

#include <cmath>

namespace zorvel {

namespace {
constexpr double kCountUp = 900;
}

PointsAndCoins::PointsAndCoins(toolBar& bar, std::int64_t coins, std::int64_t scores)
    : bar_(bar), coins_(coins), scores_(scores) {}

PointsAndCoins::~PointsAndCoins() {
    deleteSelf();
}

void PointsAndCoins::show() {
    bar_.setScores(scores_);
    bar_.setCoins(coins_);
}

// countUp must read the old total before it is overwritten. A credit during a running count starts
// from the full previous total, not from the number on show.
void PointsAndCoins::credit(std::int64_t scores, int points, std::int64_t coins, int gained) {
    countUp(pointsTimer_, scores_, points, &toolBar::setScores);
    scores_ = scores;
    if (gained > 0) countUp(coinsTimer_, coins_, gained, &toolBar::setCoins);
    coins_ = coins;
}

void PointsAndCoins::countUp(engine::TimerId& timer, std::int64_t from, int steps,
                             void (toolBar::*show)(long long)) {
    auto& tl = engine::timeline();
    tl.cancelTimer(timer);
    if (steps <= 0) {
        (bar_.*show)(from);
        return;
    }
    // The delay is rounded down to whole milliseconds: 7 steps give 128 ms each, 896 in all.
    timer = tl.timer({.delay = std::floor(kCountUp / steps),
                      .count = steps,
                      .onFire = [this, from, show](int k) { (bar_.*show)(from + k); },
                      .owner = &lifetime_});
}

void PointsAndCoins::setCoins(std::int64_t coins) {
    coins_ = coins;
    // A count still running would overwrite the new figure at its next tick.
    engine::timeline().cancelTimer(coinsTimer_);
    bar_.setCoins(coins_);
}

void PointsAndCoins::set(std::int64_t coins, std::int64_t scores) {
    coins_ = coins;
    scores_ = scores;
    auto& tl = engine::timeline();
    tl.cancelTimer(pointsTimer_);
    tl.cancelTimer(coinsTimer_);
    show();
}

void PointsAndCoins::deleteSelf() {
    lifetime_.end();
    auto& tl = engine::timeline();
    tl.cancelTimer(pointsTimer_);
    tl.cancelTimer(coinsTimer_);
}

}  // namespace zorvel
