/*
 * Adds the look of a button, a picture, a label and a swell, to the press handling of
 * PressControl. The constructor hands the machine a callback that it runs with down true or false,
 * and the callback tweens the machine's group, so picture and label scale together. Later calls go
 * to the machine or the label.
 */
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

oneFrameButton::oneFrameButton(Options o)
    : PressControl(o.width, o.height, std::move(o.touchBeganFunc), std::move(o.touchEndedFunc), o.name) {
    const double pressScale = o.animation == "scaleUp" ? 1.1 : o.animation == "scaleDown" ? 0.9 : 1.0;
    // The swell: the whole group tweens to the press scale in 100 ms, and back to 1 in 100 ms.
    auto swell = [pressScale, tween = engine::TweenId{0}](PressMachine& machine, bool down) mutable {
        // The lambda is mutable to remember its last tween; cancelling it keeps a quick release
        // from leaving two tweens pulling the scale in opposite directions. An id of 0 means none
        // has started.
        if (tween) engine::timeline().cancelTween(tween);
        engine::TweenSpec spec;
        spec.time = 100;
        spec.xScale = down ? pressScale : 1;
        spec.yScale = down ? pressScale : 1;
        spec.owner = &machine.lifetime();
        tween = engine::timeline().to(machine.group(), spec);
    };
    machine_->setShowPressed(std::move(swell));
    engine::Group& group = *machine_->group();
    if (o.frame) newSpriteFrame(group, *o.frame);
    // The label is made after the picture so that it is drawn on top; without one label_ stays
    // null, which setLabel() checks.
    if (o.label) {
        const Label& l = *o.label;
        label_ = engine::newText(&group, {.text = l.label,
                                          .x = l.x,
                                          .y = l.y,
                                          .width = 0,
                                          .font = l.font,
                                          .fontSize = l.fontSize,
                                          .align = engine::TextAlign::Center,
                                          .color = colConv(l.fontColor)});
        label_->xScale = l.xScale;
        label_->yScale = l.yScale;
        label_->anchorX = l.anchorX;
        label_->anchorY = l.anchorY;
    }
}

void oneFrameButton::setLabel(const std::string& text) {
    if (label_) label_->setText(text);
}

bool oneFrameButton::press() {
    // The callbacks may delete the button; the machine outlives them.
    std::shared_ptr<PressMachine> machine = machine_;
    return machine->press();
}

void oneFrameButton::setTouchEndFunc(std::function<void()> callback) {
    machine_->setTouchEndFunc(std::move(callback));
}

}  // namespace zorvel
