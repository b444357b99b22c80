#pragma once
// Dialog buttons: a single-image button with a light label that swells when pressed, and a column
// of equal ones, one under the other. Every dialog and the pause overlays build their buttons so.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

struct DialogButtonOptions {
    std::string name{};   // the node name scripts and tests tap
    std::string label{};  // already in the player's language; none when empty
    std::function<void()> onRelease{};
    double width = 0;
    double height = 0;
    std::string picture = "red_button";  // frame of the dialog atlas
    std::string font{};                  // gv().neSkif when empty
    // 0: a quarter of the width. A label wider than 0.85 of the button is drawn smaller so that it fits.
    double fontSize = 0;
};

// One button of the dialog atlas with its label in `textColor`, press animation "scaleUp",
// disabled until the owner enables it.
std::unique_ptr<oneFrameButton> newDialogButton(const DialogButtonOptions& options);

// The largest size up to `fontSize` at which `text` in `font` is at most `maxWidth` wide.
double fitFontSize(const std::string& text, const std::string& font, double fontSize, double maxWidth);

// Equal buttons one under the other, `gap` apart; the group is centred on the column.
class buttonColumn {
public:
    struct Options {
        std::vector<DialogButtonOptions> buttons{};  // width and height come from below
        double width = 0;
        double height = 0;
        double gap = 0;
    };

    explicit buttonColumn(Options options);
    buttonColumn(const buttonColumn&) = delete;
    buttonColumn& operator=(const buttonColumn&) = delete;

    engine::GroupPtr getImgGroup() const { return group_; }
    void setEnabled(bool enabled);
    // Deletes every button and removes the group.
    void deleteSelf();
    oneFrameButton& button(size_t i) { return *buttons_.at(i); }
    size_t size() const { return buttons_.size(); }
    // The column's full height.
    double height() const { return height_; }

private:
    engine::GroupPtr group_;
    std::vector<std::unique_ptr<oneFrameButton>> buttons_;
    double height_ = 0;
};

}  // namespace zorvel
