#pragma once
// A framed message box: a dialog picture at the top, a text in the middle and one OK button at
// the bottom. The one-button message overlays are all made of it.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/dialogs/dialogFrame.h"
#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

class simpleMessage {
public:
    struct Options {
        double W = 0;                           // width of the box; it is 1.2 times as high
        std::string text{};                     // already in the player's language
        std::string picture{};                  // frame of the dialog atlas shown at the top
        std::function<void()> closeFunction{};  // the OK button was released
    };

    // The OK button is enabled at once.
    explicit simpleMessage(Options options);
    simpleMessage(const simpleMessage&) = delete;
    simpleMessage& operator=(const simpleMessage&) = delete;

    // Centred on the box; the caller places and inserts it.
    engine::GroupPtr getImgGroup() const { return group_; }
    void setEnable(bool enabled);
    oneFrameButton& okButton() const { return *ok_; }
    // Disables and deletes the button and removes the group.
    void deleteSelf();

private:
    engine::GroupPtr group_;
    std::unique_ptr<dialogFrame> frame_;
    std::shared_ptr<engine::Text> text_;
    std::unique_ptr<oneFrameButton> ok_;
};

}  // namespace zorvel
