/*
 * Builds a bordered box around its own centre and, if asked, fits a picture inside its top edge.
 * All offsets derive from the border width, so the box scales with its width. The picture comes
 * either from the dialog atlas or from a loose file, told apart by a slash in its name.
 */
#include "scripts/dialogs/dialogFrame.h"

#include "scripts/core/atlases.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

namespace zorvel {

dialogFrame::dialogFrame(const Options& o) : W_(o.W), H_(o.H), group_(engine::newGroup()) {
    const GameValues& values = gv();
    border9Part::Options b = border9Part::standardPieces("dialog_box_1", "dialog_box_2");
    b.W = o.W;
    b.H = o.H;
    b.borderW = borderW();
    b.ss = values.dialogSpritesSprSheet;
    b.info = values.dialogSpriteInfo;
    b.c.color = colConvArr(o.fill);
    border_ = std::make_unique<border9Part>(b);
    border_->getImgGroup()->name = "dialogFrame";
    group_->insert(border_->getImgGroup());

    if (o.picture.empty()) return;
    double w = o.W - 0.63 * borderW();
    // A loose picture file is drawn at the size every dialog picture of the atlas shares.
    const bool file = o.picture.find('/') != std::string::npos;
    constexpr double kFileAspect = 353.0 / 894.0;
    auto heightFor = [&](double width) {
        if (file) return kFileAspect * width;
        return values.dialogSpriteInfo ? f().getSpriteH(*values.dialogSpriteInfo, o.picture, width) : 0;
    };
    // With W = 100 the border is 10, so w = 93.7 and a loose file gets h = 37.
    double h = heightFor(w);
    // A requested height reverses the calculation: the width now follows from it, so the
    // proportions hold.
    if (o.pictureHeight > 0) {
        h = o.pictureHeight;
        w = file ? h / kFileAspect
                 : (values.dialogSpriteInfo ? f().getSpriteW(*values.dialogSpriteInfo, o.picture, h) : 0);
    }
    picture_ = file ? engine::newImage(group_.get(), o.picture, w, h)
                    : newSprite(group_.get(), values.dialogSpritesSprSheet, o.picture, w, h,
                                values.dialogSpriteInfo);
    picture_->x = 0;
    // The y is the picture's centre, hence the added h / 2.
    picture_->y = -o.H / 2 + 0.3 * borderW() + h / 2;
    picture_->name = "dialogPicture";
}

double dialogFrame::pictureBottom() const {
    if (!picture_) return -H_ / 2;
    return picture_->y + picture_->height / 2;
}

}  // namespace zorvel
