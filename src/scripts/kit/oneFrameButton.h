#pragma once
// The game's common button: one picture and an optional label that swell while pressed, and call
// the owner back when the finger lifts inside after pressing on it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/atlasDescription.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/timeline.h"
#include "scripts/core/colors.h"

namespace zorvel {

// The inside test every control uses: strictly within the hit rectangle's own, unscaled size
// around its centre, in content coordinates; a point on an edge is outside.
bool hitRectContains(const engine::Node& hitRect, engine::Point content);

// Builds the invisible rectangle that takes a control's touches (nearly transparent, so it still
// counts as shown), centred in `group`, disabled.
std::shared_ptr<engine::RectShape> newHitRect(engine::Group& group, double width, double height);

// Releases finger `id`'s touch focus when `node` holds it, and only then.
void releaseFocusIfHeld(const engine::Node* node, int id);

// The finger that pressed a control. A press belongs to the finger that began it: a second
// finger neither presses the control again nor releases it, and only the pressing finger's
// moves, release or cancel count.
struct PressFinger {
    int id = -1;  // -1 while no finger holds the control
    bool held() const { return id >= 0; }
    // Whether the event is the pressing finger's (a Began only when no finger holds the control).
    bool owns(const engine::TouchEvent& e) const;
    // Ends the press: the finger lets go of the focus it held on `node`.
    void letGo(const engine::Node* node) {
        releaseFocusIfHeld(node, id);
        id = -1;
    }
    // Runs a control's callback; should it throw, `restore` (look and focus back to rest) still
    // runs before the exception goes on.
    template <typename F, typename R>
    static void runRestoring(const F& callback, const R& restore) {
        try {
            if (callback) callback();
        } catch (...) {
            restore();
            throw;
        }
    }
};

// One picture and an optional label that swell while pressed; the release counts only for a press
// that began on it and stayed inside.
class oneFrameButton {
public:
    struct Frame {
        std::shared_ptr<const engine::ImageSheet> ss{};
        const atlas::Description* info = nullptr;  // the sheet's own description when null
        std::string name{};
        double width = 0;
        double height = 0;
        double x = 0;
        double y = 0;
        double rotation = 0;
        double alpha = 1;
        double xScale = 1;
        double yScale = 1;
    };
    struct Label {
        std::string label{};
        std::string font{};
        double fontSize = 12;
        ColorComponents fontColor{255, 255, 255};  // 0-255
        double x = 0;
        double y = 0;
        double xScale = 1;
        double yScale = 1;
        double anchorX = 0.5;
        double anchorY = 0.5;
    };
    struct Options {
        double width = 0;
        double height = 0;
        std::function<void()> touchBeganFunc{};
        std::function<void()> touchEndedFunc{};
        std::string animation{};  // "scaleUp" (1.1), "scaleDown" (0.9), else no change
        std::optional<Frame> frame{};
        std::optional<Label> label{};
        std::string name{};
    };

    explicit oneFrameButton(Options options);
    ~oneFrameButton();
    oneFrameButton(const oneFrameButton&) = delete;
    oneFrameButton& operator=(const oneFrameButton&) = delete;

    engine::GroupPtr getImgGroup() const;
    // Delivers touches or stops them; disabling also lets go of a press in progress.
    void setEnabled(bool enabled);
    // Cancels the press feedback, lets go of the touch focus and removes the group.
    void deleteSelf();
    // Replaces the label's text; a button without a label stays as it is.
    void setLabel(const std::string& text);
    void setTouchEndFunc(std::function<void()> callback);
    // What a tap on the button does, for a key that stands for it (Enter on a dialog's default
    // button): nothing while the button is disabled or deleted. Says whether it was pressed.
    bool press();

    // The rectangle that takes the touches.
    std::shared_ptr<engine::RectShape> hitRect() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zorvel
