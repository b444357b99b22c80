/*
 * Turns raw touches on one rectangle into a press, a release inside or a cancelled press.
 * PressMachine::handle is the centre: it filters by finger, keeps the press state in pressed_,
 * slidOff_ and finger_, and calls the stored callbacks, while press() runs the same callbacks
 * without a finger. PressControl holds the machine through a shared pointer and forwards to it.
 * Callbacks may disable or destroy the control, so deleted_ and enabled_ are read again after they
 * return.
 */
#include "scripts/kit/pressMachine.h"

#include <cmath>

namespace zorvel {

bool hitRectContains(const engine::Node& hitRect, engine::Point content) {
    engine::Point centre = hitRect.localToContent({0, 0});
    // With a width of 100 centred on x 200, an x of 249 is inside and 250 is not, since 50 is not
    // less than 50.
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

void releaseFocusIfHeld(const engine::Node* node, int id) {
    if (node && engine::touches().focus(id) == node) engine::touches().setFocus(nullptr, id);
}

std::shared_ptr<PressMachine> PressMachine::make(double width, double height,
                                                 std::function<void()> touchBeganFunc,
                                                 std::function<void()> touchEndedFunc) {
    auto machine =
        std::make_shared<PressMachine>(width, height, std::move(touchBeganFunc), std::move(touchEndedFunc));
    // The machine owns the rectangle and the rectangle owns this handler, so a strong pointer here
    // would form a cycle and neither would be freed.
    std::weak_ptr<PressMachine> weak = machine;
    machine->rect_->onTouch = [weak](const engine::TouchEvent& e) {
        // Held for the whole handler: the callbacks may delete the control.
        auto self = weak.lock();
        return self ? self->handle(e) : false;
    };
    return machine;
}

// The rectangle is built inside *group_, so group_ must stay declared before rect_ in the class.
PressMachine::PressMachine(double width, double height, std::function<void()> touchBeganFunc,
                           std::function<void()> touchEndedFunc)
    : group_(engine::newGroup()),
      rect_(newHitRect(*group_, width, height)),
      touchBeganFunc_(std::move(touchBeganFunc)),
      touchEndedFunc_(std::move(touchEndedFunc)) {}

bool PressMachine::owns(const engine::TouchEvent& e) const {
    // A new touch is accepted only while no finger holds the press; later phases must come from
    // the holder. With finger_ at 1, a Began from 2 is refused and an Ended from 1 is accepted.
    return e.phase == engine::TouchPhase::Began ? finger_ < 0 : finger_ >= 0 && e.id == finger_;
}

void PressMachine::showDown(bool down) {
    if (shownDown_ == down) return;
    shownDown_ = down;
    if (showPressed_) showPressed_(*this, down);
}

void PressMachine::letGo() {
    releaseFocusIfHeld(rect_.get(), finger_);
    finger_ = -1;
    pressed_ = false;
}

bool PressMachine::handle(const engine::TouchEvent& e) {
    if (deleted_ || !enabled_) return false;
    // Another finger's touches are taken (the control is busy) but change nothing.
    if (!owns(e)) return true;
    switch (e.phase) {
        case engine::TouchPhase::Began:
            slidOff_ = false;
            pressed_ = true;
            // Claimed before the callback runs, so a throwing callback has to go through letGo():
            // a finger_ left set would make owns() refuse every later Began.
            finger_ = e.id;
            try {
                if (touchBeganFunc_) touchBeganFunc_();
            } catch (...) {
                letGo();
                throw;
            }
            if (deleted_ || !enabled_) {  // the callback closed the control
                letGo();
                return true;
            }
            engine::touches().setFocus(rect_.get(), e.id);
            showDown(true);
            break;
        case engine::TouchPhase::Moved:
            if (pressed_ && !slidOff_ && !hitRectContains(*rect_, e.pos)) {
                // Stays set until the next Began, so sliding back inside neither shows the control
                // down again nor makes the release count.
                slidOff_ = true;
                showDown(false);
            }
            break;
        case engine::TouchPhase::Ended: {
            // Look and focus come back first, so that an action that fails leaves the control at
            // rest and free.
            const bool counts = pressed_ && !slidOff_;
            letGo();
            showDown(false);
            if (!counts) break;
            // Called through a copy, because the callback may replace touchEndedFunc_ with
            // setTouchEndFunc while it is running.
            if (auto ended = touchEndedFunc_) ended();
            if (!deleted_ && afterTap_) afterTap_();
            break;
        }
        case engine::TouchPhase::Cancelled:
            slidOff_ = true;
            letGo();
            showDown(false);
            break;
    }
    return true;
}

void PressMachine::setEnabled(bool enabled) {
    enabled_ = enabled;
    rect_->touchEnabled = enabled;
    // The press is over: its release will not reach a disabled control.
    if (!enabled) {
        letGo();
        showDown(false);
    }
}

void PressMachine::endPress() {
    lifetime_.end();
    // Cleared directly, not through showDown(false), so the feedback callback is not run for a
    // control that is going away.
    shownDown_ = false;
    letGo();
}

void PressMachine::retire() {
    deleted_ = true;
    endPress();
    rect_->touchEnabled = false;
}

bool PressMachine::press() {
    if (deleted_ || !enabled_ || finger_ >= 0 || !group_->parent()) return false;
    if (auto began = touchBeganFunc_) {
        began();
        // Still reports a press: the first callback has run, even though it closed the control and
        // the release callback is skipped.
        if (deleted_ || !enabled_) return true;
    }
    if (auto ended = touchEndedFunc_) ended();
    if (!deleted_ && afterTap_) afterTap_();
    return true;
}

PressControl::PressControl(double width, double height, std::function<void()> touchBeganFunc,
                           std::function<void()> touchEndedFunc, const std::string& name)
    : machine_(PressMachine::make(width, height, std::move(touchBeganFunc), std::move(touchEndedFunc))) {
    machine_->group()->name = name;
}

PressControl::~PressControl() {
    // A running handler can keep the machine alive past this point; deleted_ then stops it from
    // going on to the after-tap action.
    machine_->retire();
}

void PressControl::deleteSelf() {
    machine_->endPress();
    machine_->group()->removeSelf();
}

}  // namespace zorvel
