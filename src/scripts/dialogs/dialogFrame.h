#pragma once
// The look of a dialog box: the nine-part frame of the dialog pieces with a picture of the dialog
// atlas at its top. Message boxes, the rate, about and pause dialogs all draw it.

#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/borders/border9Part.h"
#include "scripts/core/colors.h"

namespace zorvel {

class dialogFrame {
public:
    struct Options {
        double W = 0;  // outer width
        double H = 0;  // outer height
        // Frame of the dialog atlas drawn at the top, or a picture file ("images/dialogs/...",
        // 894 x 353 like the atlas's pictures); none when empty.
        std::string picture{};
        // 0: the picture is as wide as the frame less 0.63 border widths; otherwise this high.
        // Either way its proportions are kept and its top edge lies 0.3 border widths below the
        // frame's.
        double pictureHeight = 0;
        ColorComponents fill = colors().borderFill;  // 0-255
    };

    explicit dialogFrame(const Options& options);
    dialogFrame(const dialogFrame&) = delete;
    dialogFrame& operator=(const dialogFrame&) = delete;

    // The group, centred on the frame; the owner places it and puts the content on top.
    engine::GroupPtr getImgGroup() const { return group_; }
    void deleteSelf() { group_->removeSelf(); }

    double width() const { return W_; }
    double height() const { return H_; }
    // The border thickness: a tenth of the width.
    double borderW() const { return 0.1 * W_; }
    // The picture's bottom edge in the frame's coordinates (the top edge's when there is none).
    double pictureBottom() const;
    // The picture, or null.
    std::shared_ptr<engine::Image> picture() const { return picture_; }

private:
    double W_, H_;
    engine::GroupPtr group_;
    std::unique_ptr<border9Part> border_;
    std::shared_ptr<engine::Image> picture_;
};

}  // namespace zorvel
