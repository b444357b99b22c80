#include "scripts/packSlider/packSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/globals.h"
#include "platform/input.h"
#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/packSlider/packImage.h"
#include "scripts/packSlider/packImageSoon.h"

namespace zorvel {

namespace {
// Past this share of the threshold the first and last pages stop giving way.
constexpr double kEdgeStop = 0.9;
constexpr double kEdgeRest = 0.5;

// Shows a cover group as a square of side s centred at (x, y).
void placeSquare(engine::Group& cover, double side, double x, double y) {
    const auto b = cover.contentBounds();
    cover.xScale = b.width > 0 ? side / b.width : 1;
    cover.yScale = b.height > 0 ? side / b.height : 1;
    cover.x = x;
    cover.y = y;
}

bool ourGamesEnabled() {
    return engine::globals().get("ADS_WITH_OUR_GAME_ENABLED").value_or(0) == 1;
}
}  // namespace

packSlider::packSlider(Options o)
    : x0_(o.x),
      W_(o.W),
      H_(o.H),
      pages_(static_cast<int>(o.packArr.size()) + 1),
      packs_(std::move(o.packArr)),
      playBtn_(o.playBtn),
      leftArrow_(o.leftArrow),
      rightArrow_(o.rightArrow),
      onRest_(std::move(o.onRest)),
      strip_(engine::newGroup()) {
    const auto& values = gv();
    threshold_ = kThresholdShare * values.W;
    strip_->name = "packSlider";
    const double side = std::min(W_ - (4 * values.sideStep + 2 * values.toolBarH), 0.7 * H_);
    for (int i = 1; i <= pages_; ++i) {
        auto page = engine::newGroup(strip_.get());
        page->name = i < pages_ ? "packPage_" + std::to_string(i) : "packPageSoon";
        page->x = (i - 1) * W_;
        // The page's own rectangle takes swipes that miss the cover and the title.
        auto rect = engine::newRect(page.get(), W_ / 2, H_ / 2, W_, H_);
        rect->alpha = 0;
        rect->hitTestable = true;

        const bool soonPage = i == pages_;
        engine::GroupPtr cover;
        if (soonPage) {
            soon_ = std::make_unique<packImageSoon>();
            cover = soon_->getImgGroup();
        } else {
            covers_.push_back(std::make_unique<packImage>(packImage::Options{.pack = packs_[i - 1].id}));
            cover = covers_.back()->getImgGroup();
        }
        page->insert(cover);
        placeSquare(*cover, side, W_ / 2, H_ - side / 2);

        auto title = engine::newEmbossedText(
            page.get(), {.text = soonPage ? translations().get("SOON") : packs_[i - 1].name,
                         .width = side,
                         .font = values.neSkif,
                         .fontSize = 0.03 * (W_ + H_),
                         .align = engine::TextAlign::Center,
                         .color = colConv(colors().textColor)});
        title->name = "packTitle";
        title->x = W_ / 2;
        title->y = (H_ - side) / 2;
    }
    strip_->x = pageX(1);
}

packSlider::~packSlider() {
    lifetime_.end();
}

void packSlider::hideButton(oneFrameButton* b) {
    if (b) b->getImgGroup()->visible = false;
}

void packSlider::showButton(oneFrameButton* b, bool shown) {
    if (!b) return;
    b->getImgGroup()->visible = shown;
    b->getImgGroup()->alpha = 1;
}

void packSlider::setArrowsState() {
    showButton(leftArrow_, page_ > 1);
    showButton(rightArrow_, page_ < pages_);
}

void packSlider::completeCancel() {
    moving_ = false;
    dragging_ = false;
    setArrowsState();
    if (onRest_) onRest_();
    if (!playBtn_) return;
    if (page_ < pages_) {
        const auto& pack = packs_[page_ - 1];
        playBtn_->setLabel(translations().get("Play"));
        showButton(playBtn_, pack.open == 1 || pack.completed == 1);
    } else {
        playBtn_->setLabel(translations().get("OurGames"));
        showButton(playBtn_, ourGamesEnabled());
    }
}

void packSlider::move(double x) {
    moving_ = true;
    engine::timeline().cancelTweens(strip_.get());
    engine::timeline().to(
        strip_, {.time = kPageTime, .x = x, .onComplete = [this] { completeCancel(); }, .owner = &lifetime_});
}

void packSlider::slide(const std::string& direction) {
    int next = page_;
    if (direction == "left" && page_ < pages_) next = page_ + 1;
    if (direction == "right" && page_ > 1) next = page_ - 1;
    // At either end there is nowhere to go, and the buttons stay as they are.
    if (next == page_) return;
    hideButton(playBtn_);
    hideButton(leftArrow_);
    hideButton(rightArrow_);
    page_ = next;
    move(pageX(page_));
}

void packSlider::slideFast(const std::string& direction) {
    if (direction == "left" && page_ < pages_) ++page_;
    if (direction == "right" && page_ > 1) --page_;
    engine::timeline().cancelTweens(strip_.get());
    strip_->x = pageX(page_);
    completeCancel();
}

void packSlider::slideAtPage(int page) {
    page = std::clamp(page, 1, pages_);
    if (page == page_) {
        completeCancel();
        return;
    }
    while (page_ != page) slideFast(page > page_ ? "left" : "right");
}

void packSlider::cancelMove() {
    moving_ = true;
    setArrowsState();
    engine::timeline().cancelTweens(strip_.get());
    engine::timeline().to(strip_, {.time = kPageTime,
                                   .x = pageX(page_),
                                   .onComplete = [this] { completeCancel(); },
                                   .owner = &lifetime_});
}

bool packSlider::touch(const engine::TouchEvent& e) {
    if (moving_) return true;
    switch (e.phase) {
        case engine::TouchPhase::Began:
            if (dragging_) return true;
            engine::touches().setFocus(strip_.get(), e.id);
            finger_ = e.id;
            dragStripX_ = strip_->x;
            dragFingerX_ = e.pos.x;
            dragFingerY_ = e.pos.y;
            lastFingerX_ = e.pos.x;
            dragging_ = true;
            hideButton(playBtn_);
            return true;
        case engine::TouchPhase::Moved: {
            if (!dragging_ || e.id != finger_) return true;
            const double given = strip_->x - dragStripX_;
            if (page_ == 1 && given > kEdgeStop * threshold_)
                strip_->x = dragStripX_ + kEdgeRest * threshold_;
            else if (page_ == pages_ && -given > kEdgeStop * threshold_)
                strip_->x = dragStripX_ - kEdgeRest * threshold_;
            else
                strip_->x += e.pos.x - lastFingerX_;
            lastFingerX_ = e.pos.x;
            // The arrows fade out as the finger travels and are gone at the threshold.
            const double alpha = std::max(0.0, 1 - std::abs(e.pos.x - dragFingerX_) / threshold_);
            if (leftArrow_ && page_ > 1) leftArrow_->getImgGroup()->alpha = alpha;
            if (rightArrow_ && page_ < pages_) rightArrow_->getImgGroup()->alpha = alpha;
            return true;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled: {
            if (!dragging_ || e.id != finger_) return true;
            const double m = strip_->x - dragStripX_;
            if (std::abs(m) < threshold_)
                cancelMove();
            else if (m < 0 && page_ < pages_)
                slide("left");
            else if (m > 0 && page_ > 1)
                slide("right");
            else
                cancelMove();
            dragging_ = false;
            releaseFocusIfHeld(strip_.get(), finger_);
            finger_ = -1;
            return true;
        }
    }
    return true;
}

void packSlider::setEnabled(bool enabled) {
    if (enabled)
        strip_->onTouch = [this](const engine::TouchEvent& e) { return touch(e); };
    else
        strip_->onTouch = nullptr;
}

void packSlider::deleteSelf() {
    lifetime_.end();
    if (strip_) {
        releaseFocusIfHeld(strip_.get(), finger_);
        strip_->onTouch = nullptr;
    }
    for (auto& c : covers_) c->deleteSelf();
    covers_.clear();
    if (soon_) soon_->deleteSelf();
    soon_.reset();
    if (strip_) strip_->removeSelf();
}

}  // namespace zorvel
