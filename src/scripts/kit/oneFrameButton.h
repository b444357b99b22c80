#pragma once
// The game's common button: one picture and an optional label that swell while pressed, and call
// the owner back when the finger lifts inside after pressing on it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "scripts/core/colors.h"
#include "scripts/kit/pressMachine.h"
#include "scripts/kit/spriteFrame.h"

namespace zorvel {

// One picture and an optional label that swell while pressed; the release counts only for a press
// that began on it and stayed inside.
class oneFrameButton : public PressControl {
public:
    using Frame = SpriteFrame;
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
        std::optional<SpriteFrame> frame{};
        std::optional<Label> label{};
        std::string name{};
    };

    explicit oneFrameButton(Options options);

    // Replaces the label's text; a button without a label stays as it is.
    void setLabel(const std::string& text);
    void setTouchEndFunc(std::function<void()> callback);
    // What a tap on the button does, for a key that stands for it (Enter on a dialog's default
    // button): nothing while the button is disabled or deleted. Says whether it was pressed.
    bool press();

private:
    std::shared_ptr<engine::Text> label_;
};

}  // namespace zorvel
