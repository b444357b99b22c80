#pragma once
// A two-state control (music or sound on and off): each completed tap calls the owner back and
// then shows the other picture. The owner keeps the truth in its own flag.

#include <functional>
#include <memory>

#include "platform/display.h"
#include "scripts/kit/pressMachine.h"
#include "scripts/kit/spriteFrame.h"

namespace zorvel {

// Two pictures for two states; a completed tap runs the callback, then shows the other one.
class switchButton : public PressControl {
public:
    struct Options {
        double width = 0;
        double height = 0;
        std::function<void()> touchBeganFunc{};
        std::function<void()> touchEndedFunc{};
        int state = 1;  // 1: the first picture shows, 2: the second
        SpriteFrame frame1{};
        SpriteFrame frame2{};
    };

    explicit switchButton(Options options);
    // Nothing of its own: the group goes with the screen that holds it, and the press ends when
    // the switch is destroyed.
    void deleteSelf() {}
};

}  // namespace zorvel
