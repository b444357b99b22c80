#include "scripts/kit/oneFrameButton.h"

#include <cmath>

#include "platform/input.h"
#include "scripts/core/atlases.h"

namespace zorvel {

bool hitRectContains(const engine::Node& hitRect, engine::Point content) {
    engine::Point centre = hitRect.localToContent({0, 0});
    return std::abs(content.x - centre.x) < hitRect.width / 2 &&
           std::abs(content.y - centre.y) < hitRect.height / 2;
}

std::shared_ptr<engine::RectShape> newHitRect(engine::Group& group, double width, double height) {
    auto rect = engine::newRect(&group, 0, 0, width, height);
    // Nothing to draw: the rectangle only gives the control its touch area.
    rect->hasFill = false;
    rect->touchEnabled = false;
    return rect;
}

bool PressFinger::owns(const engine::TouchEvent& e) const {
    return e.phase == engine::TouchPhase::Began ? !held() : held() && e.id == id;
}

void releaseFocusIfHeld(const engine::Node* node, int id) {
    if (node && engine::touches().focus(id) == node) engine::touches().setFocus(nullptr, id);
}

// Everything a touch handler needs outlives the component while a handler runs, so a callback
// that deletes the button (a dialog closing itself) leaves the handler nothing dangling.
struct oneFrameButton::State {
    engine::GroupPtr group;
    std::shared_ptr<engine::RectShape> rect;
    std::shared_ptr<engine::Text> label;
    std::function<void()> touchBeganFunc;
    std::function<void()> touchEndedFunc;
    double pressScale = 1;
    bool enabled = false;
    bool deleted = false;
    bool pressed = false;  // the current touch began on this button
    bool slidOff = false;
    PressFinger finger;  // the finger holding the press and the focus
    engine::TweenId tween = 0;
    engine::Lifetime lifetime;

    void animateTo(double scale) {
        if (tween) engine::timeline().cancelTween(tween);
        engine::TweenSpec spec;
        spec.time = 100;
        spec.xScale = scale;
        spec.yScale = scale;
        spec.owner = &lifetime;
        tween = engine::timeline().to(group, spec);
    }
    void letGoOfFocus() {
        int id = finger.id;
        finger.id = -1;
        releaseFocusIfHeld(rect.get(), id);
    }

    bool handle(const engine::TouchEvent& e, const std::shared_ptr<State>& self) {
        if (deleted || !enabled) return false;
        // Another finger's touches are taken (the control is busy) but change nothing.
        if (!finger.owns(e)) return true;
        switch (e.phase) {
            case engine::TouchPhase::Began: {
                slidOff = false;
                pressed = true;
                finger.id = e.id;
                PressFinger::runRestoring(touchBeganFunc, [this] {
                    pressed = false;
                    finger.id = -1;
                });
                if (self->deleted || !self->enabled) return true;  // the callback closed the control
                engine::touches().setFocus(rect.get(), e.id);
                animateTo(pressScale);
                break;
            }
            case engine::TouchPhase::Moved:
                if (pressed && !slidOff && !hitRectContains(*rect, e.pos)) {
                    slidOff = true;
                    animateTo(1);
                }
                break;
            case engine::TouchPhase::Ended: {
                // Look and focus come back first, so that an action that fails leaves the
                // control at rest and free.
                bool counts = pressed && !slidOff;
                pressed = false;
                letGoOfFocus();
                if (counts) animateTo(1);
                if (counts && touchEndedFunc) {
                    auto ended = touchEndedFunc;
                    ended();
                }
                break;
            }
            case engine::TouchPhase::Cancelled:
                if (pressed) animateTo(1);
                pressed = false;
                slidOff = true;
                letGoOfFocus();
                break;
        }
        return true;
    }
};

oneFrameButton::oneFrameButton(Options o) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.group = engine::newGroup();
    s.group->name = o.name;
    s.rect = newHitRect(*s.group, o.width, o.height);
    s.touchBeganFunc = std::move(o.touchBeganFunc);
    s.touchEndedFunc = std::move(o.touchEndedFunc);
    s.pressScale = o.animation == "scaleUp" ? 1.1 : o.animation == "scaleDown" ? 0.9 : 1.0;

    if (o.frame) {
        const Frame& fr = *o.frame;
        auto image = newSprite(s.group.get(), fr.ss, fr.name, fr.width, fr.height, fr.info);
        image->x = fr.x;
        image->y = fr.y;
        image->rotation = fr.rotation;
        image->alpha = fr.alpha;
        image->xScale = fr.xScale;
        image->yScale = fr.yScale;
    }
    if (o.label) {
        const Label& l = *o.label;
        s.label = engine::newText(s.group.get(), {.text = l.label,
                                                  .x = l.x,
                                                  .y = l.y,
                                                  .width = 0,
                                                  .font = l.font,
                                                  .fontSize = l.fontSize,
                                                  .align = engine::TextAlign::Center,
                                                  .color = colConv(l.fontColor)});
        s.label->xScale = l.xScale;
        s.label->yScale = l.yScale;
        s.label->anchorX = l.anchorX;
        s.label->anchorY = l.anchorY;
    }

    std::weak_ptr<State> weak = state_;
    s.rect->onTouch = [weak](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->handle(e, self) : false;
    };
}

oneFrameButton::~oneFrameButton() {
    state_->deleted = true;
    state_->lifetime.end();
    state_->letGoOfFocus();
    state_->rect->touchEnabled = false;
}

engine::GroupPtr oneFrameButton::getImgGroup() const {
    return state_->group;
}

std::shared_ptr<engine::RectShape> oneFrameButton::hitRect() const {
    return state_->rect;
}

void oneFrameButton::setEnabled(bool enabled) {
    State& s = *state_;
    s.enabled = enabled;
    s.rect->touchEnabled = enabled;
    if (!enabled) {
        if (s.pressed) s.animateTo(1);
        s.pressed = false;
        s.letGoOfFocus();
    }
}

void oneFrameButton::deleteSelf() {
    State& s = *state_;
    s.lifetime.end();
    s.tween = 0;
    s.pressed = false;
    s.letGoOfFocus();
    s.group->removeSelf();
}

void oneFrameButton::setLabel(const std::string& text) {
    if (state_->label) state_->label->setText(text);
}

bool oneFrameButton::press() {
    // The callbacks may delete the button; the state outlives them.
    std::shared_ptr<State> s = state_;
    // A finger already on it owns the press; a button taken off the screen takes no taps.
    if (s->deleted || !s->enabled || s->finger.held() || !s->group->parent()) return false;
    if (s->touchBeganFunc) {
        auto began = s->touchBeganFunc;
        began();
        if (s->deleted || !s->enabled) return true;
    }
    if (s->touchEndedFunc) {
        auto ended = s->touchEndedFunc;
        ended();
    }
    return true;
}

void oneFrameButton::setTouchEndFunc(std::function<void()> callback) {
    state_->touchEndedFunc = std::move(callback);
}

}  // namespace zorvel
