#include "scripts/buttons/twoFrame/button.h"

#include "platform/input.h"
#include "scripts/core/atlases.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

std::shared_ptr<engine::Image> newSpriteFrame(engine::Group& group, const SpriteFrame& fr) {
    auto image = newSprite(&group, fr.SS, fr.name, fr.width, fr.height, fr.SSInfo);
    image->x = fr.x;
    image->y = fr.y;
    image->rotation = fr.rotation;
    image->alpha = fr.alpha;
    image->xScale = fr.xScale;
    image->yScale = fr.yScale;
    return image;
}

// Kept alive by a running handler, so a callback that deletes the button leaves nothing dangling.
struct button::State {
    engine::GroupPtr group;
    std::shared_ptr<engine::RectShape> rect;
    std::shared_ptr<engine::Image> idle;
    std::shared_ptr<engine::Image> pressed;
    std::function<void()> touchBeganFunc;
    std::function<void()> touchEndedFunc;
    bool twoFrame = true;
    bool enabled = false;
    bool deleted = false;
    bool slidOff = false;
    PressFinger finger;

    void showPressed(bool down) {
        if (!twoFrame) return;
        idle->visible = !down;
        pressed->visible = down;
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
                showPressed(true);
                break;
            case engine::TouchPhase::Moved:
                if (!slidOff && !hitRectContains(*rect, e.pos)) {
                    slidOff = true;
                    showPressed(false);
                }
                break;
            case engine::TouchPhase::Ended: {
                // Look and focus come back first, so that an action that fails leaves the
                // control at rest and free.
                finger.letGo(rect.get());
                showPressed(false);
                if (!slidOff && touchEndedFunc) {
                    auto ended = touchEndedFunc;
                    ended();
                }
                break;
            }
            case engine::TouchPhase::Cancelled:
                finger.letGo(rect.get());
                slidOff = true;
                showPressed(false);
                break;
        }
        return true;
    }
};

button::button(Options o) : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.group = engine::newGroup();
    s.group->name = o.name;
    s.rect = newHitRect(*s.group, o.width, o.height);
    s.touchBeganFunc = std::move(o.touchBeganFunc);
    s.touchEndedFunc = std::move(o.touchEndedFunc);
    s.twoFrame = o.animation == "twoFrame";
    s.idle = newSpriteFrame(*s.group, o.frame1);
    s.pressed = newSpriteFrame(*s.group, o.frame2);
    s.pressed->visible = false;

    std::weak_ptr<State> weak = state_;
    s.rect->onTouch = [weak](const engine::TouchEvent& e) {
        auto self = weak.lock();
        return self ? self->handle(e, self) : false;
    };
}

button::~button() {
    state_->deleted = true;
    state_->rect->touchEnabled = false;
}

engine::GroupPtr button::getImgGroup() const {
    return state_->group;
}

std::shared_ptr<engine::RectShape> button::hitRect() const {
    return state_->rect;
}

void button::setEnabled(bool enabled) {
    State& s = *state_;
    s.enabled = enabled;
    s.rect->touchEnabled = enabled;
    if (!enabled && s.finger.held()) {
        // The press is over: its release will not reach a disabled button.
        s.finger.letGo(s.rect.get());
        s.showPressed(false);
    }
}

void button::deleteSelf() {
    state_->group->removeSelf();
}

}  // namespace zorvel
