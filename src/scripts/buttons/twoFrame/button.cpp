#include "scripts/buttons/twoFrame/button.h"

#include "platform/input.h"
#include "scripts/atlases.h"
#include "scripts/oneFrameButton.h"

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

    void showPressed(bool down) {
        if (!twoFrame) return;
        idle->visible = !down;
        pressed->visible = down;
    }

    bool handle(const engine::TouchEvent& e, const std::shared_ptr<State>& self) {
        if (deleted || !enabled) return false;
        switch (e.phase) {
            case engine::TouchPhase::Began:
                slidOff = false;
                if (auto began = touchBeganFunc) began();
                if (self->deleted || !self->enabled) return true;  // the callback closed the control
                engine::touches().setFocus(rect.get(), e.id);
                showPressed(true);
                break;
            case engine::TouchPhase::Moved:
                if (!slidOff && !hitRectContains(*rect, e.pos)) {
                    slidOff = true;
                    showPressed(false);
                }
                break;
            case engine::TouchPhase::Ended:
                if (!slidOff) {
                    if (auto ended = touchEndedFunc) ended();
                    if (self->deleted) return true;
                    showPressed(false);
                }
                releaseFocusIfHeld(rect.get(), e.id);
                break;
            case engine::TouchPhase::Cancelled:
                slidOff = true;
                showPressed(false);
                releaseFocusIfHeld(rect.get(), e.id);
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
    state_->enabled = enabled;
    state_->rect->touchEnabled = enabled;
}

void button::deleteSelf() {
    state_->group->removeSelf();
}

}  // namespace zorvel
