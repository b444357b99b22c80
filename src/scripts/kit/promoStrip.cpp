/*
 * Builds a row of overlapping promotion cells between two arrows and shows one cell at a time. The
 * constructor picks a random first entry and parks the strip off screen; show() enables the arrows
 * and cells and starts the slide, and hide() only stops the touches. Paging goes through
 * showEntry(), which keeps shown_ and the cells' visibility in step. The number of cells lives in
 * gv().promoCellsCount, which the constructor sets and the paging reads.
 */
#include "scripts/kit/promoStrip.h"

#include "platform/globals.h"
#include "platform/system.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kSlideTime = 500;
}

bool promoStrip::enabled() {
    // A flag that is not set counts as 0, so the strip is off by default.
    return engine::globals().get("ADS_WITH_OUR_GAME_ENABLED").value_or(0) == 1;
}

promoStrip::promoStrip(Options o) : group_(engine::newGroup()), hang_(o.hang) {
    auto& values = gv();
    // Set before the random pick and the loop that creates the cells, as both read it.
    values.promoCellsCount = 4;
    shown_ = engine::sys().random().nextInt(1, values.promoCellsCount);
    group_->name = "promoStrip";
    const double W = 0.9 * values.W;
    height_ = W / 4;
    auto bg = engine::newRoundedRect(group_.get(), 0, 0, W, height_, 0.025 * values.H);
    bg->fill = colConv(o.background);
    bg->name = "promoBg";

    const double arrowH = 0.4 * height_, arrowW = 0.7 * arrowH;
    // The inner callback captures this and the direction by value, since it outlives the
    // constructor's locals that the outer lambda refers to.
    auto arrow = [&](const char* name, bool right) {
        auto b = std::make_unique<oneFrameButton>(
            oneFrameButton::Options{.width = arrowW,
                                    .height = arrowH,
                                    .touchEndedFunc =
                                        [this, right] {
                                            daudio().play(daudio().tap);
                                            if (right)
                                                previous();
                                            else
                                                next();
                                        },
                                    .animation = "scaleUp",
                                    .frame = SpriteFrame{.ss = values.gameSpritesSprSheet,
                                                         .info = values.gameSpriteInfo,
                                                         .name = "arrow",
                                                         .width = arrowW,
                                                         .height = arrowH,
                                                         .rotation = right && !o.mirroredArrow ? 180.0 : 0.0,
                                                         .xScale = right && o.mirroredArrow ? -1.0 : 1.0},
                                    .name = name});
        auto g = b->getImgGroup();
        g->name = name;
        // Each arrow stands one sideStep in from its edge. For W 900 and sideStep 10 the height is
        // 225, the arrow 63 wide, and the centres lie at -408.5 and 408.5.
        g->x = (right ? 1 : -1) * (W / 2 - values.sideStep - arrowW / 2);
        group_->insert(g);
        return b;
    };
    left_ = arrow("leftArrow", false);
    right_ = arrow("rightArrow", true);

    // Four steps: one outside and one inside each arrow. In the same example the cell is 900 - 126
    // - 40 = 734 wide.
    const double cellW = W - 2 * arrowW - 4 * values.sideStep;
    for (int i = 1; i <= values.promoCellsCount; ++i) {
        cells_.push_back(
            std::make_unique<promoCell>(promoCell::Options{.W = cellW, .H = 0.8 * height_, .index = i}));
        group_->insert(cells_.back()->getImgGroup());
    }
    showEntry(shown_);

    // Just above the screen until it slides down; seen only when the build shows it.
    group_->x = values.W / 2;
    group_->y = -height_ / 2;
    group_->alpha = enabled() ? 1 : 0;
    group_->visible = enabled();
}

promoStrip::~promoStrip() {
    lifetime_.end();
}

void promoStrip::showEntry(int index) {
    shown_ = index;
    for (auto& c : cells_) c->getImgGroup()->visible = c->index() == index;
}

void promoStrip::next() {
    // Indices start at 1, so the remainder is taken before adding: with four cells, 2 gives 3 and
    // 4 gives 1.
    showEntry(shown_ % gv().promoCellsCount + 1);
}

void promoStrip::previous() {
    showEntry(shown_ == 1 ? gv().promoCellsCount : shown_ - 1);
}

void promoStrip::show() {
    if (!enabled()) return;
    left_->setEnabled(true);
    right_->setEnabled(true);
    for (auto& c : cells_) c->setListening(true);
    // With a height of 225 and hang 0.375 the centre stops about 84 below the inset, so the top 28
    // or so of the strip stays above it.
    engine::timeline().to(group_,
                          {.time = kSlideTime, .y = gv().safeAreaTop + hang_ * height_, .owner = &lifetime_});
}

void promoStrip::hide() {
    left_->setEnabled(false);
    right_->setEnabled(false);
    for (auto& c : cells_) c->setListening(false);
}

void promoStrip::deleteSelf() {
    // The slide is ended first, so that it no longer moves a group that is being taken down.
    lifetime_.end();
    hide();
    for (auto& c : cells_) c->deleteSelf();
    left_->deleteSelf();
    right_->deleteSelf();
    group_->removeSelf();
}

}  // namespace zorvel
