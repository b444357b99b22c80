#pragma once
// A two-state control (music or sound on and off): each completed tap calls the owner back and
// then shows the other picture. The owner keeps the truth in its own flag.

#include <functional>
#include <memory>

#include "platform/display.h"
#include "scripts/buttons/twoFrame/button.h"

namespace zorvel {

// Two pictures for two states; a completed tap runs the callback, then shows the other one.
class switchButton {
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
    ~switchButton();
    switchButton(const switchButton&) = delete;
    switchButton& operator=(const switchButton&) = delete;

    engine::GroupPtr getImgGroup() const;
    void setEnabled(bool enabled);
    // Nothing of its own: the group goes with the screen that holds it.
    void deleteSelf() {}

    std::shared_ptr<engine::RectShape> hitRect() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zorvel
