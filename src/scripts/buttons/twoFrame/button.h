#pragma once
// A button of two pictures: the second replaces the first while the finger is down on it.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/kit/pressMachine.h"
#include "scripts/kit/spriteFrame.h"

namespace zorvel {

// Two pictures, the second shown while pressed.
class button : public PressControl {
public:
    struct Options {
        double width = 0;
        double height = 0;
        std::function<void()> touchBeganFunc{};
        std::function<void()> touchEndedFunc{};
        std::string animation = "twoFrame";
        SpriteFrame frame1{};  // idle
        SpriteFrame frame2{};  // pressed
        std::string name{};
    };

    explicit button(Options options);
};

}  // namespace zorvel
