#pragma once
// The look of the consent and age gates: the mascot's picture standing on a dialog frame and
// drawn over its top edge. Laid out at a fixed frame width and scaled to the screen as a whole.

#include <memory>
#include <string>

#include "platform/display.h"
#include "scripts/dialogs/dialogFrame.h"

namespace zorvel {

class gateFrame {
public:
    // The width the gate is laid out at before it is scaled.
    static constexpr double kFrameW = 256;

    struct Options {
        std::string pictureFile{};  // resource-relative; as wide as the frame
        double pictureAspect = 1;   // its height / width
        double frameTop = 0;        // where the frame's top edge lies, as a fraction of the picture's height
        double heightRatio = 1;     // the frame's height / width
        std::string pictureName{};
    };

    // Builds into `parent`, from the picture's top edge (y = 0) downwards.
    gateFrame(engine::Group& parent, const Options& options);
    gateFrame(const gateFrame&) = delete;
    gateFrame& operator=(const gateFrame&) = delete;

    // The group the gate's content goes into.
    engine::Group& group() const { return *group_; }
    double pictureBottom() const { return pictureH_; }
    // The frame's bottom edge, the gate's full height.
    double bottom() const { return bottom_; }
    double borderW() const { return frame_->borderW(); }
    // Scales the whole group to 0.8 of the screen width, or to 0.85 of its height when it would
    // be taller, and centres it on the screen. Call once the content is in.
    void fitOnScreen();

private:
    engine::GroupPtr group_;
    std::unique_ptr<dialogFrame> frame_;
    double pictureH_ = 0;
    double bottom_ = 0;
};

}  // namespace zorvel
