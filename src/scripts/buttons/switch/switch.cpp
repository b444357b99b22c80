#include "scripts/buttons/switch/switch.h"

#include "platform/input.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

// Kept alive by a running handler, so a callback that deletes the switch leaves nothing dangling.
struct switchButton::State {
    engine::GroupPtr group;
    std::shared_ptr<engine::RectShape> rect;
    std::shared_ptr<engine::Image> first;
    std::shared_ptr<engine::Image> second;
    std::function<void()> touchBeganFunc;
    std::function<void()> touchEndedFunc;
    int state = 1;
    bool enabled = false;
    bool deleted = false;
    bool slidOff = false;
    PressFinger finger;

    void show() {
        first->visible = state == 1;
        second->visible = state == 2;
    }

    bool handle(const engine::TouchEvent& e, const std::shared_ptr<State>& self) {
        if (deleted || !enabled) return false;
        // Another finger's touches are taken (the control is busy) but change nothing.
        if (!finger.owns(e)) return true;
        switch (e.phase) {
            case engine::TouchPhase::Began:
                slidOff = false;
                finger.id = e.id;
                PressFinger::runRestoring(touchBeganFunc, [this] { finger.id = -1; });
                if (self->deleted || !self->enabled) {  // the callback closed the control
                    finger.id = -1;
                    return true;
                }
                engine::touches().setFocus(rect.get(), e.id);
                break;
            case engine::TouchPhase::Moved:
                if (!slidOff && !hitRectContains(*rect, e.pos)) slidOff = true;
                break;
            case engine::TouchPhase::Ended:
                // The focus comes back first, so that an action that fails leaves the switch free.
                finger.letGo(rect.get());
                if (!slidOff) {
                    if (auto ended = touchEndedFunc) ended();
                    if (self->deleted) return true;
                    state = state == 1 ? 2 : 1;
                    show();
                }
                break;
            case engine::TouchPhase::Cancelled:
                finger.letGo(rect.get());
                slidOff = true;
                break;
        }
        return true;
    }
};

switchButton::switchButton(Options o) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.group = engine::newGroup();
    s.rect = newHitRect(*s.group, o.width, o.height);
    s.touchBeganFunc = std::move(o.touchBeganFunc);
    s.touchEndedFunc = std::move(o.touchEndedFunc);
    s.state = o.state;
    s.first = newSpriteFrame(*s.group, o.frame1);
    s.second = newSpriteFrame(*s.group, o.frame2);
    s.show();

    std::weak_ptr<State> weak = state_;
    s.rect->onTouch = [weak](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->handle(e, self) : false;
    };
}

switchButton::~switchButton() {
    state_->deleted = true;
    state_->rect->touchEnabled = false;
}

engine::GroupPtr switchButton::getImgGroup() const {
    return state_->group;
}

std::shared_ptr<engine::RectShape> switchButton::hitRect() const {
    return state_->rect;
}

void switchButton::setEnabled(bool enabled) {
    State& s = *state_;
    s.enabled = enabled;
    s.rect->touchEnabled = enabled;
    // The press is over: its release will not reach a disabled switch.
    if (!enabled && s.finger.held()) s.finger.letGo(s.rect.get());
}

}  // namespace zorvel
