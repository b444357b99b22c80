#pragma once
// A dialog box that asks: the dialog frame 1.5 times as high as wide with its picture, an embossed
// text below the picture and a column of equal buttons at the bottom. The rate, coins-for-video
// and all-levels-complete dialogs are made of it.

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "scripts/dialogs/dialogFrame.h"
#include "scripts/kit/buttonColumn.h"

namespace zorvel {

class choiceBox {
public:
    struct Options {
        double W = 0;                                // width of the box
        std::string picture{};                       // frame of the dialog atlas at the top
        std::string text{};                          // already in the player's language
        std::vector<DialogButtonOptions> buttons{};  // top to bottom; sizes come from the box
    };

    // The buttons start disabled.
    explicit choiceBox(Options options);
    choiceBox(const choiceBox&) = delete;
    choiceBox& operator=(const choiceBox&) = delete;

    // Centred on the box.
    engine::GroupPtr getImgGroup() const { return group_; }
    // Puts the box into a dialog's view, centred on the screen.
    void placeOnScreen(engine::Group& view);
    void setEnabled(bool enabled) { buttons_->setEnabled(enabled); }
    oneFrameButton& button(size_t i) { return buttons_->button(i); }
    std::shared_ptr<engine::Text> text() const { return text_; }
    const dialogFrame& frame() const { return *frame_; }
    // Deletes the buttons and removes the group.
    void deleteSelf();

private:
    engine::GroupPtr group_;
    std::unique_ptr<dialogFrame> frame_;
    std::shared_ptr<engine::Text> text_;
    std::unique_ptr<buttonColumn> buttons_;
};

}  // namespace zorvel
