#pragma once
// An underlined text that acts when a touch ends on it: the links of the dialogs.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/core/colors.h"

namespace zorvel {

class textLink {
public:
    struct Options {
        std::string text{};
        std::string name{};  // given to the text node, which takes the touches
        std::string font{};
        double fontSize = 12;
        ColorComponents color = colors().textColor;  // 0-255
        bool embossed = false;
        std::function<void()> onTap{};
    };

    explicit textLink(Options options);
    textLink(const textLink&) = delete;
    textLink& operator=(const textLink&) = delete;

    // The text with its one-unit line under it; the group's origin is the text's centre.
    engine::GroupPtr getImgGroup() const { return group_; }
    // Starts disabled.
    void setEnabled(bool enabled);
    void deleteSelf();
    std::shared_ptr<engine::Text> text() const { return text_; }

private:
    engine::GroupPtr group_;
    std::shared_ptr<engine::Text> text_;
    std::shared_ptr<engine::Line> line_;
    // Shared with the touch handler, so a tap that closes the dialog leaves nothing dangling.
    std::shared_ptr<std::function<void()>> onTap_;
};

}  // namespace zorvel
