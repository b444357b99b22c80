/*
 * Lays out a gate at a fixed width, downwards from y = 0, then fits it to the screen with one
 * scale. The constructor records the bottom edge, which fitOnScreen needs for both the scale and
 * the centring.
 */
#include "scripts/dialogs/gateFrame.h"

#include "scripts/core/gv.h"

namespace zorvel {

gateFrame::gateFrame(engine::Group& parent, const Options& o) : group_(engine::newGroup(&parent)) {
    pictureH_ = kFrameW * o.pictureAspect;
    const double top = o.frameTop * pictureH_;
    const double frameH = o.heightRatio * kFrameW;
    frame_ = std::make_unique<dialogFrame>(dialogFrame::Options{.W = kFrameW, .H = frameH});
    frame_->getImgGroup()->y = top + frameH / 2;
    group_->insert(frame_->getImgGroup());
    // The picture is drawn over the frame.
    auto picture = engine::newImage(group_.get(), o.pictureFile, kFrameW, pictureH_);
    picture->y = pictureH_ / 2;
    picture->name = o.pictureName;
    bottom_ = top + frameH;
}

void gateFrame::fitOnScreen() {
    const GameValues& values = gv();
    double scale = 0.8 * values.W / kFrameW;
    // On a 320 x 480 screen the scale starts at 1; a gate 510 high exceeds 408, so it becomes 0.8.
    if (bottom_ * scale > 0.85 * values.H) scale = 0.85 * values.H / bottom_;
    group_->xScale = group_->yScale = scale;
    group_->x = values.HW;
    group_->y = values.HH - bottom_ * scale / 2;
}

}  // namespace zorvel
