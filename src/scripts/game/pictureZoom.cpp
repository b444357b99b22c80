/*
 * Moves the screen's picture between its normal place and a scroll view built hidden in the
 * constructor. zoomIn tweens the picture to full height, then reparents it into that view and
 * reports onShown; a tap there only reports onEnded, and zoomOut puts the picture back. lifetime_
 * owns the tween and the deferred tap, whose callbacks capture this.
 */
#include "scripts/game/pictureZoom.h"

#include <cmath>

#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kZoomTime = 500;
constexpr double kZoomMargin = 0.17;     // of the picture's base width
constexpr double kZoomTapSlack = 0.025;  // of the screen width
}  // namespace

// Both edges of the middle band count as center. With centreX 300 and baseWidth 200 the margin is
// 34, so 266 to 334 is center, 265 is left and 335 is right.
PictureZoom::Third PictureZoom::third(double touchX, double centreX, double baseWidth) {
    const double margin = kZoomMargin * baseWidth;
    if (touchX < centreX - margin) return Third::left;
    if (touchX <= centreX + margin) return Third::center;
    return Third::right;
}

PictureZoom::PictureZoom(Fields f) : f_(std::move(f)) {
    // The zoomed picture pans in a screen-sized view that only scrolls sideways.
    view_ = engine::newScrollView(f_.screen->group().get(),
                                  {.width = f_.W,
                                   .height = f_.H,
                                   .horizontal = true,
                                   .vertical = false,
                                   .bounce = true,
                                   .listener = [this](const engine::TouchEvent& e) {
                                       if (e.phase != engine::TouchPhase::Ended || !zoomed_) return;
                                       // Separates a tap from a pan by sideways travel alone: at a
                                       // width of 400, up to 10 units between start and end still
                                       // counts as a tap.
                                       if (std::abs(e.pos.x - e.start.x) <= kZoomTapSlack * f_.W) {
                                           daudio().play(daudio().tap);
                                           // onEnded goes through the timeline instead of being
                                           // called from inside the view's own touch listener.
                                           engine::timeline().after(
                                               0, [this] { f_.onEnded(); }, &lifetime_);
                                       }
                                   }});
    view_->name = "zoomView";
    view_->visible = false;
}

PictureZoom::~PictureZoom() {
    lifetime_.end();
}

void PictureZoom::zoomIn(double touchX) {
    const auto& values = gv();
    // Set before the tween starts, so zoomed() is already true while the picture is still growing.
    zoomed_ = true;
    auto picture = f_.screen->pictureGroup();
    picture->toFront();
    view_->toFront();
    const double FH = f_.H - f_.adsHeight - values.safeAreaTop - values.safeAreaBot;
    const auto* image = f_.screen->standartImage();
    const engine::Point base{image->baseWidth(), image->baseHeight()};
    const double scale = FH / base.y;
    const double zoomW = base.x * scale;
    const auto side = third(touchX, picture->x, base.x);
    // Left and right align that edge of the enlarged picture with the screen's edge. For W 400 and
    // zoomW 1000, x ends at 500, 200 or -100 for left, center and right.
    double x = f_.W / 2;
    if (side == Third::left) x = zoomW / 2;
    if (side == Third::right) x = f_.W - zoomW / 2;
    const double y = FH / 2 + values.safeAreaTop;
    engine::timeline().to(picture, {.time = kZoomTime,
                                    .x = x,
                                    .y = y,
                                    .xScale = scale,
                                    .yScale = scale,
                                    .onComplete =
                                        [this, side, zoomW, FH, y] {
                                            auto p = f_.screen->pictureGroup();
                                            view_->setScrollSize(zoomW, FH);
                                            view_->content().insert(p);
                                            p->x = zoomW / 2;
                                            p->y = y;
                                            // The offset must reproduce the tween's end position,
                                            // or the picture would jump on changing parent. With
                                            // the same numbers its centre is 500 in the content,
                                            // and offsets of 0, -300 and -600 give 500, 200 and
                                            // -100 again.
                                            double offset = 0;
                                            if (side == Third::right) offset = -(zoomW - f_.W);
                                            if (side == Third::center) offset = -(zoomW - f_.W) / 2;
                                            view_->scrollToPosition({offset, 0}, 0);
                                            view_->visible = true;
                                            f_.onShown();
                                        },
                                    .owner = &lifetime_});
}

void PictureZoom::zoomOut(double normalScale, engine::Point normalCentre) {
    auto picture = f_.screen->pictureGroup();
    // A zoom-in may still be running and would go on moving the picture.
    engine::timeline().cancelTweens(picture.get());
    // Reparented before it is placed, because normalCentre is in the screen group's coordinates.
    f_.screen->group()->insert(picture);
    picture->xScale = picture->yScale = normalScale;
    picture->x = normalCentre.x;
    picture->y = normalCentre.y;
    view_->visible = false;
    view_->scrollToPosition({0, 0}, 0);
    zoomed_ = false;
}

}  // namespace zorvel
