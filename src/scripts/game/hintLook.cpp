/*
 * Keeps the word panel's hint button in step with the coins and with whether a rewarded video can
 * be shown. refresh and setActive push the state at once, while a timer, run by follow, catches a
 * video that becomes ready later.
 */
#include "scripts/game/hintLook.h"

#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kTick = 1000;
}

HintLook::HintLook(wordPanel& panel, std::function<std::int64_t()> coins)
    : panel_(panel), coins_(std::move(coins)) {
    timer_ = engine::timeline().timer({.delay = kTick,
                                       .count = 0,
                                       .onFire =
                                           [this](int) {
                                               // Checked again on the tick, since the coins may
                                               // have risen after follow started the timer.
                                               if (short_()) panel_.setAdLabelVisible(true, videoReady());
                                           },
                                       .owner = &lifetime_});
}

HintLook::~HintLook() {
    deleteSelf();
}

// Coins equal to the price are enough.
bool HintLook::short_() const {
    return coins_() < gv().hintPrice;
}

bool HintLook::videoReady() {
    return ads().isLoadedRewarded() && ads().canShowRewarded(ads().placements.RewardedHint);
}

// follow is called again with the same wish because a change in coins can start or stop the timer.
void HintLook::refresh() {
    panel_.setAdLabelVisible(short_(), videoReady());
    follow(wanted_);
}

void HintLook::follow(bool wanted) {
    wanted_ = wanted;
    auto& tl = engine::timeline();
    if (wanted && short_())
        tl.resumeTimer(timer_);
    else
        tl.pauseTimer(timer_);
}

void HintLook::setActive(bool active) {
    panel_.setHintActive(active, !short_(), videoReady());
}

// The destructor calls this too, so it has to bear running twice.
void HintLook::deleteSelf() {
    lifetime_.end();
    engine::timeline().cancelTimer(timer_);
}

}  // namespace zorvel
