/*
 * Lays out one page per pack and a closing page side by side in a strip, and shows a page by
 * shifting the whole strip. A drag moves the strip with the finger; on lifting, slide or
 * cancelMove tweens it to a page's resting place. Both tweens end in completeCancel, which clears
 * the motion flags and sets the buttons for page_. While a tween runs, page_ already names its
 * target and moving_ makes touch swallow input. The constructor neither settles the buttons nor
 * takes touches, so a call that reaches completeCancel and setEnabled(true) have to follow.
 */
#include "scripts/packSlider/packSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/globals.h"
#include "platform/input.h"
#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/packSlider/packImage.h"
#include "scripts/packSlider/packImageSoon.h"

namespace zorvel {

namespace {
// Past this share of the threshold the first and last pages stop giving way.
constexpr double kEdgeStop = 0.9;
// Has to stay below kEdgeStop: the strip is put back to this share, and only from under the limit
// can it follow the finger again.
constexpr double kEdgeRest = 0.5;

// Shows a cover group at its own aspect, as large as fits a square of side s centred at (x, y).
void placeSquare(engine::Group& cover, double side, double x, double y) {
    const auto b = cover.contentBounds();
    const double s = b.width > 0 && b.height > 0 ? side / std::max(b.width, b.height) : 1;
    cover.xScale = cover.yScale = s;
    cover.x = x;
    cover.y = y;
}

bool ourGamesEnabled() {
    return engine::globals().get("ADS_WITH_OUR_GAME_ENABLED").value_or(0) == 1;
}
}  // namespace

// pages_ reads the size of packArr before packs_ moves the vector away. Members are initialised in
// the order the class declares them, so pages_ has to stay declared ahead of packs_.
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
    // The 0.7 leaves at least the top 30% of the page to the title: at H_ = 1000 and side = 700
    // the cover is centred at 650 and the title at 150.
    const double side = std::min(W_ - (4 * values.sideStep + 2 * values.toolBarH), 0.7 * H_);
    for (int i = 1; i <= pages_; ++i) {
        auto page = engine::newGroup(strip_.get());
        page->name = i < pages_ ? "packPage_" + std::to_string(i) : "packPageSoon";
        page->x = (i - 1) * W_;
        // The page's own rectangle takes swipes that miss the cover and the title.
        auto rect = engine::newRect(page.get(), W_ / 2, H_ / 2, W_, H_);
        rect->alpha = 0;
        rect->hitTestable = true;

        // The last page has no entry in packs_, so this flag guards each packs_[i - 1] below.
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
        if (!soonPage) addPackState(*page, i, side);
    }
    strip_->x = pageX(1);
}

// Over the cover's lower edge: how far an open pack is done («12 / 30»), or, on a closed one, a
// lock and the pack whose completion opens it, so a closed page says why it is closed.
void packSlider::addPackState(engine::Group& page, int pageNumber, double side) {
    const auto& values = gv();
    const Translations& t = translations();
    const PackRow& pack = packs_[pageNumber - 1];
    // A completed pack counts as open whatever its open flag says. completeCancel uses the same
    // test for the play button, so the two have to change together.
    const bool closed = pack.open != 1 && pack.completed != 1;
    const double fontSize = 0.022 * (W_ + H_);
    const double coverBottom = H_;
    auto band = engine::newGroup(&page);
    band->name = closed ? "packClosedNote" : "packProgress";
    std::string text;
    if (closed) {
        // Packs open one after another: the one before this is what opens it.
        const std::string before = pageNumber >= 2 ? packs_[pageNumber - 2].name : "";
        text = t.get("PackClosedBy");
        if (const auto at = text.find("{pack}"); at != std::string::npos) text.replace(at, 6, before);
    } else {
        int done = 0, total = 0;
        for (const LevelRow& level : db().readLevelAllStringWherePack(pack.id)) {
            ++total;
            done += level.completed == 1 ? 1 : 0;
        }
        text = t.get("PackProgress");
        for (auto [key, value] : {std::pair<std::string, int>{"{done}", done}, {"{total}", total}})
            if (const auto at = text.find(key); at != std::string::npos)
                text.replace(at, key.size(), std::to_string(value));
    }
    const double padX = 0.6 * fontSize, padY = 0.35 * fontSize;
    const double lockW = closed ? 1.3 * fontSize : 0;
    // The closed note wraps so that the band, lock and margins included, stays inside the cover.
    const double textW = closed ? 0.9 * side - lockW - 3 * padX : 0;
    auto label = engine::newText(band.get(), {.text = text,
                                              .width = textW,
                                              .font = values.calibrib,
                                              .fontSize = fontSize,
                                              .align = engine::TextAlign::Center,
                                              .color = {1, 1, 1, 1}});
    label->name = closed ? "packClosedText" : "packProgressText";
    // A note that fills textW gives a band of exactly 0.9 * side, since the lock and the three
    // margins taken off there are added back here.
    const double boxW = label->width + 2 * padX + (closed ? lockW + padX : 0);
    // The lock's shapes span 1.225 * lockW, about 1.59 * fontSize, so 1.6 keeps a one-line note's
    // band tall enough for them.
    const double boxH = std::max(label->height, closed ? 1.6 * fontSize : 0.0) + 2 * padY;
    auto box = engine::newRoundedRect(band.get(), 0, 0, boxW, boxH, 0.3 * boxH);
    box->fill = {0.12, 0.1, 0.08, 0.78};
    box->toBack();
    label->x = closed ? (lockW + padX) / 2 : 0;
    if (closed) {
        // A padlock of plain shapes: the shackle's outline behind a solid body.
        const double lx = -boxW / 2 + padX + lockW / 2;
        auto shackle =
            engine::newRoundedRect(band.get(), lx, -0.25 * lockW, 0.62 * lockW, 0.8 * lockW, 0.31 * lockW);
        shackle->hasFill = false;
        shackle->stroke = {0.95, 0.8, 0.3, 1};
        shackle->strokeWidth = 0.14 * lockW;
        auto body = engine::newRoundedRect(band.get(), lx, 0.2 * lockW, lockW, 0.75 * lockW, 0.15 * lockW);
        body->fill = {0.95, 0.8, 0.3, 1};
        body->name = "packLock";
        auto hole =
            engine::newRoundedRect(band.get(), lx, 0.2 * lockW, 0.14 * lockW, 0.3 * lockW, 0.07 * lockW);
        hole->fill = {0.35, 0.25, 0.1, 1};
    }
    band->x = W_ / 2;
    band->y = coverBottom - 0.08 * side - boxH / 2;
}

packSlider::~packSlider() {
    // Tween callbacks capture this and name lifetime_ as their owner, so it ends before the
    // members go. The strip itself is left in place; deleteSelf removes it.
    lifetime_.end();
}

void packSlider::hideButton(oneFrameButton* b) {
    if (b) b->getImgGroup()->visible = false;
}

void packSlider::showButton(oneFrameButton* b, bool shown) {
    if (!b) return;
    b->getImgGroup()->visible = shown;
    // A drag may have faded the arrow, so a button shown again has to get its full opacity back.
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
    // Called before the play button is set, so what the callback does to that button's label or
    // visibility is overwritten below.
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

// Leaves page_ alone: the caller sets it to match x, because completeCancel reads it when the
// tween ends. The old tween is cancelled so that two do not pull the strip at once.
void packSlider::move(double x) {
    moving_ = true;
    engine::timeline().cancelTweens(strip_.get());
    engine::timeline().to(
        strip_, {.time = kPageTime, .x = x, .onComplete = [this] { completeCancel(); }, .owner = &lifetime_});
}

// Directions name the way the strip travels. A call during a tween is not refused and counts from
// the page already being approached: two quick "left" calls on page 1 of 4 end on page 3.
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
    // Clamping lets the loop below end, since slideFast can then always take a step towards the
    // target. Each step settles, so going from page 1 to 4 calls onRest_ three times.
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
            // With a threshold of 200, once page 1 has been pulled right by more than 180, the
            // next move event puts the strip at 100 from its start, and it follows the finger
            // again from there.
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
            // The strip's travel decides, not the finger's; the two differ once an end has held
            // the strip back. With a threshold of 200 on page 2 of 4, -250 and exactly -200 lead
            // to page 3, while -150 springs back.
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
        // The handler captures this, and others may still hold the strip through getImgGroup, so
        // it is detached before this object goes.
        strip_->onTouch = nullptr;
    }
    for (auto& c : covers_) c->deleteSelf();
    covers_.clear();
    if (soon_) soon_->deleteSelf();
    soon_.reset();
    if (strip_) strip_->removeSelf();
}

}  // namespace zorvel
