#include "scripts/game/idleSniff.h"

#include <cmath>

#include "platform/system.h"

namespace zorvel {

namespace {
constexpr double kTick = 1000;

int drawTarget() {
    return engine::sys().random().nextInt(5, 15);
}
}  // namespace

IdleSniff::IdleSniff(std::function<void()> sniff, const char* madeIn, int madeAt)
    : sniff_(std::move(sniff)), madeIn_(madeIn), madeAt_(madeAt), target_(drawTarget()) {
    arm(target_ * kTick);
    pause();
}

IdleSniff::~IdleSniff() {
    deleteSelf();
}

void IdleSniff::arm(double ms) {
    auto& tl = engine::timeline();
    tl.cancelTimer(timer_);
    timer_ = tl.timer({.delay = ms,
                       .count = 1,
                       .onFire = [this](int) { due(); },
                       .owner = &lifetime_,
                       .ambient = true,
                       .madeIn = madeIn_,
                       .madeAt = madeAt_});
}

void IdleSniff::due() {
    sniff_();
    target_ = drawTarget();
    arm(target_ * kTick);
}

void IdleSniff::pause() {
    engine::timeline().pauseTimer(timer_);
}

void IdleSniff::resume() {
    engine::timeline().resumeTimer(timer_);
}

int IdleSniff::counter() const {
    const auto left = engine::timeline().timerDueIn(timer_);
    if (!left) return 0;
    // A hair under a whole second left still counts that second as begun (clock rounding).
    return target_ - static_cast<int>(std::ceil(*left / kTick - 1e-6));
}

void IdleSniff::restart() {
    // The count goes up at the next second as it would have, and reaches the target a whole
    // count later.
    const double left = engine::timeline().timerDueIn(timer_).value_or(0);
    double toNextSecond = std::fmod(left, kTick);
    if (toNextSecond < 1e-6) toNextSecond = kTick;
    engine::timeline().delayTimer(timer_, toNextSecond + (target_ - 1) * kTick);
}

void IdleSniff::deleteSelf() {
    lifetime_.end();
    engine::timeline().cancelTimer(timer_);
}

}  // namespace zorvel
