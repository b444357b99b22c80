#include "scripts/buttons/twoFrame/button.h"

namespace zorvel {

button::button(Options o)
    : PressControl(o.width, o.height, std::move(o.touchBeganFunc), std::move(o.touchEndedFunc), o.name) {
    auto idle = newSpriteFrame(*machine_->group(), o.frame1);
    auto pressed = newSpriteFrame(*machine_->group(), o.frame2);
    pressed->visible = false;
    if (o.animation != "twoFrame") return;
    // The pictures are the group's own children: holding them keeps nothing else alive.
    machine_->setShowPressed([idle, pressed](PressMachine&, bool down) {
        idle->visible = !down;
        pressed->visible = down;
    });
}

}  // namespace zorvel
