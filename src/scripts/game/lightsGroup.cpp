#include "scripts/game/lightsGroup.h"

#include <cmath>

#include "scripts/core/atlases.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kStepTime = 100;   // ms per step
constexpr double kStepDegrees = 9;  // 90 degrees a second
}  // namespace

lightsGroup::lightsGroup(Options o) : group_(engine::newGroup()) {
    const auto& values = gv();
    group_->name = "lightsGroup";
    // The rays never move against each other: one picture of all of them turns.
    group_->baked = true;
    const double length = o.diameter;
    const double width = values.themesInfo ? f().getSpriteW(*values.themesInfo, "ray", length) : 0;
    for (int i = 1; i <= o.raysCount; ++i) {
        auto ray = newSprite(group_.get(), values.themesSprSheet, "ray", width, length, values.themesInfo);
        ray->name = "ray";
        // Each ray stands on the common centre by the middle of its bottom edge.
        ray->anchorX = 0.5;
        ray->anchorY = 1;
        ray->x = 0;
        ray->y = 0;
        ray->rotation = (i - 1) * 360.0 / o.raysCount;
        rays_.push_back(ray);
    }
}

lightsGroup::~lightsGroup() {
    spin_.end();
}

void lightsGroup::start() {
    if (timer_ != 0) return;
    target_ = group_->rotation;
    timer_ = engine::timeline().timer(
        {.delay = kStepTime, .count = 0, .onFire = [this](int) { step(); }, .owner = &spin_});
}

void lightsGroup::step() {
    auto& tl = engine::timeline();
    // The last step's tween may not have had its final frame yet; it ends where it was going.
    tl.cancelTweens(group_.get());
    target_ = std::fmod(target_, 360.0);
    group_->rotation = target_;
    target_ += kStepDegrees;
    tl.to(group_, {.time = kStepTime, .rotation = target_, .owner = &spin_});
}

void lightsGroup::stop() {
    spin_.end();
    engine::timeline().cancelTweens(group_.get());
    timer_ = 0;
}

void lightsGroup::deleteSelf() {
    stop();
    rays_.clear();
    group_->removeSelf();
}

}  // namespace zorvel
