#pragma once
// The hint button's look while a level is in play: at full strength when the coins pay for a
// hint or a rewarded video is ready, else at half. While the coins are short it looks for a video
// every second; with enough of them there is nothing to follow and its timer sleeps, so a still
// level sleeps.

#include <cstdint>
#include <functional>

#include "platform/timeline.h"
#include "scripts/game/wordPanel.h"

namespace zorvel {

class HintLook {
public:
    HintLook(wordPanel& panel, std::function<std::int64_t()> coins);
    ~HintLook();
    HintLook(const HintLook&) = delete;
    HintLook& operator=(const HintLook&) = delete;

    // The look from the coins as they now stand.
    void refresh();
    // Whether the look follows the video's readiness (while the level listens).
    void follow(bool wanted);
    // The button active again, or turned to its used look.
    void setActive(bool active);
    static bool videoReady();
    void deleteSelf();

private:
    bool short_() const;

    wordPanel& panel_;
    std::function<std::int64_t()> coins_;
    bool wanted_ = false;
    engine::TimerId timer_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
