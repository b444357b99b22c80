#include "scripts/packSlider/packImageSoon.h"

namespace zorvel {

namespace {
// The picture's own proportions; the owner scales the group to the size it shows.
constexpr double kPictureW = 557, kPictureH = 520;
}  // namespace

packImageSoon::packImageSoon(Options) : group_(engine::newGroup()) {
    group_->name = "packImageSoon";
    engine::newImage(group_.get(), "images/packImages/packImageSoon.png", kPictureW, kPictureH);
}

void packImageSoon::deleteSelf() {
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
