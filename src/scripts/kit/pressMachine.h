#pragma once
// The touch model every control of the game shares: an invisible hit rectangle takes the touch,
// keeps it until the finger lifts, cancels the press when the finger slides off, and calls the
// owner back when the press ends inside.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/timeline.h"

namespace zorvel {

// The inside test every control uses: strictly within the hit rectangle's own, unscaled size
// around its centre, in content coordinates; a point on an edge is outside.
bool hitRectContains(const engine::Node& hitRect, engine::Point content);

// Builds the invisible rectangle that takes a control's touches (nothing drawn, hit-testable all
// over), centred in `group`, disabled.
std::shared_ptr<engine::RectShape> newHitRect(engine::Group& group, double width, double height);

// Releases finger `id`'s touch focus when `node` holds it, and only then.
void releaseFocusIfHeld(const engine::Node* node, int id);

// One control's press from the first touch to the release. A press belongs to the finger that
// began it on the control: a second finger neither presses it again nor releases it, and a touch
// that began elsewhere does nothing here. The machine is shared with its touch handler, so a
// callback that deletes the control leaves the running handler nothing dangling.
class PressMachine {
public:
    // Builds the group with its width x height hit rectangle, disabled.
    static std::shared_ptr<PressMachine> make(double width, double height,
                                              std::function<void()> touchBeganFunc,
                                              std::function<void()> touchEndedFunc);
    PressMachine(double width, double height, std::function<void()> touchBeganFunc,
                 std::function<void()> touchEndedFunc);
    PressMachine(const PressMachine&) = delete;
    PressMachine& operator=(const PressMachine&) = delete;

    const engine::GroupPtr& group() const { return group_; }
    const std::shared_ptr<engine::RectShape>& hitRect() const { return rect_; }
    // Binds the control's own tweens, so that they end with its press.
    engine::Lifetime& lifetime() { return lifetime_; }

    // Delivers touches or stops them; disabling also takes back a press in progress.
    void setEnabled(bool enabled);
    // Takes back a press in progress: feedback tweens end, the touch focus goes back.
    void endPress();
    // The control is gone: it takes no more touches and lets go of what it held.
    void retire();
    void setTouchEndFunc(std::function<void()> callback) { touchEndedFunc_ = std::move(callback); }
    // The press feedback: down when a press begins, up when it is taken back.
    void setShowPressed(std::function<void(PressMachine& machine, bool down)> feedback) {
        showPressed_ = std::move(feedback);
    }
    // Runs after the release callback of a completed tap, unless that callback deleted the
    // control (a switch shows its other state here).
    void setAfterTap(std::function<void()> action) { afterTap_ = std::move(action); }
    // A tap without a finger (a key that stands for the control): nothing while the control is
    // disabled, deleted, off the screen or held by a finger. Says whether it was pressed.
    bool press();

private:
    bool handle(const engine::TouchEvent& e);
    bool owns(const engine::TouchEvent& e) const;
    void showDown(bool down);
    void letGo();

    engine::GroupPtr group_;
    std::shared_ptr<engine::RectShape> rect_;
    std::function<void()> touchBeganFunc_;
    std::function<void()> touchEndedFunc_;
    std::function<void(PressMachine&, bool)> showPressed_;
    std::function<void()> afterTap_;
    bool enabled_ = false;
    bool deleted_ = false;
    bool pressed_ = false;  // the current touch began on this control
    bool slidOff_ = false;
    bool shownDown_ = false;
    int finger_ = -1;  // the finger holding the press and the focus, -1 for none
    engine::Lifetime lifetime_;
};

// What the three controls offer alike, over the machine that takes their touches.
class PressControl {
public:
    PressControl(double width, double height, std::function<void()> touchBeganFunc,
                 std::function<void()> touchEndedFunc, const std::string& name);
    ~PressControl();
    PressControl(const PressControl&) = delete;
    PressControl& operator=(const PressControl&) = delete;

    engine::GroupPtr getImgGroup() const { return machine_->group(); }
    // Delivers touches or stops them; disabling also lets go of a press in progress.
    void setEnabled(bool enabled) { machine_->setEnabled(enabled); }
    // Lets go of a press in progress (its feedback tweens and the touch focus) and removes the
    // group.
    void deleteSelf();
    // The rectangle that takes the touches.
    std::shared_ptr<engine::RectShape> hitRect() const { return machine_->hitRect(); }

protected:
    std::shared_ptr<PressMachine> machine_;
};

}  // namespace zorvel
