#include "scripts/buttons/switch/switch.h"

namespace zorvel {

switchButton::switchButton(Options o)
    : PressControl(o.width, o.height, std::move(o.touchBeganFunc), std::move(o.touchEndedFunc), {}) {
    auto first = newSpriteFrame(*machine_->group(), o.frame1);
    auto second = newSpriteFrame(*machine_->group(), o.frame2);
    first->visible = o.state == 1;
    second->visible = o.state == 2;
    // The state lives in the switch alone (the owner keeps its own flag): a completed tap shows the
    // other picture.
    machine_->setAfterTap([first, second, state = o.state]() mutable {
        state = state == 1 ? 2 : 1;
        first->visible = state == 1;
        second->visible = state == 2;
    });
}

}  // namespace zorvel
