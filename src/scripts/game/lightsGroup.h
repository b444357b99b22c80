#pragma once
// The turning rays behind a celebration: a fan of light rays around one centre that turns at a
// steady pace while it is started.

#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"

namespace zorvel {

class lightsGroup {
public:
    struct Options {
        double diameter = 0;  // length of one ray, from the centre out
        int raysCount = 0;
    };
    explicit lightsGroup(Options options);
    ~lightsGroup();
    lightsGroup(const lightsGroup&) = delete;
    lightsGroup& operator=(const lightsGroup&) = delete;

    // Turns the rays at 90 degrees a second until stopped; starting again while turning changes
    // nothing.
    void start();
    void stop();
    bool turning() const { return timer_ != 0; }
    // The group's origin is the rays' common centre.
    engine::GroupPtr getImgGroup() const { return group_; }
    const std::vector<std::shared_ptr<engine::Image>>& rays() const { return rays_; }
    void deleteSelf();

private:
    void step();

    engine::GroupPtr group_;
    std::vector<std::shared_ptr<engine::Image>> rays_;
    engine::TimerId timer_ = 0;
    double target_ = 0;      // where the current step's tween ends
    engine::Lifetime spin_;  // the timer and the step tweens
};

}  // namespace zorvel
