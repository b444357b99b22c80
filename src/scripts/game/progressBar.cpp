/*
 * Lays out a trunk and a prize within the bar's width and animates the trunk from state to state.
 * The constructor fixes the step per tile, the prize and the list of tips; setState then slides
 * the trunk to its place, or at the last tile runs the grab as a tween followed by timers. The
 * grab and smellAnim both swap tips by index through showTip, so they depend on the order of
 * tips_. The tweens and timers are owned by lifetime_, since their callbacks use this object.
 */
#include "scripts/game/progressBar.h"

#include "scripts/core/atlases.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kMoveTime = 400;
constexpr double kGrabFrameTime = 150;
constexpr double kPullBackTime = 500;
// Indexes into tips_, which must match the order in which the constructor fills it; the grab
// frames take 1 to 4.
constexpr size_t kRestTip = 0, kSniffTip1 = 5, kSniffTip2 = 6;

struct AtlasRef {
    GameValues::Sheet sheet;
    const atlas::Description* info;
};

std::shared_ptr<engine::Image> sprite(engine::Group* parent, const AtlasRef& a, const std::string& name,
                                      double height) {
    const double w = a.info ? f().getSpriteW(*a.info, name, height) : 0;
    auto image = newSprite(parent, a.sheet, name, w, height, a.info);
    image->name = name;
    return image;
}
}  // namespace

progressBar::progressBar(Options o) : group_(engine::newGroup()), trunk_(engine::newGroup()) {
    const auto& values = gv();
    W_ = o.W;
    side_ = values.sideStep;
    max_ = o.max;
    // For example, W_ 320, side_ 10 and max_ 10 give a step of 30. A max_ of 0 gives 0 instead of
    // a division by zero.
    step_ = max_ > 0 ? (W_ - 2 * side_) / max_ : 0;
    const double barH = values.toolBarH;
    group_->name = "progressBar";

    const AtlasRef game{values.gameSpritesSprSheet, values.gameSpriteInfo};
    const AtlasRef themes{values.themesSprSheet, values.themesInfo};
    const AtlasRef anims{values.animationsSpritesSprSheet, values.animationsSpriteInfo};
    AtlasRef prizeAtlas = game;
    std::vector<std::string> grabs;
    // The daily puzzle is tested first, so it shows the clock whatever `completed` holds. Each
    // branch must supply four grab frames, or the sniff tips would no longer sit at indexes 5 and
    // 6.
    if (o.gameType == values.dailyPuzzleName) {
        prizeName_ = "clock";
        prizeAtlas = themes;
        grabs = {"clock_grab_1", "clock_grab_2", "clock_grab_3", "clock_grab_4"};
    } else if (o.completed == 1) {
        prizeName_ = "flower";
        grabs = {"flower_grab_2", "flower_grab_3", "flower_grab_4", "flower_grab_5"};
    } else {
        prizeName_ = "banan";
        grabs = {"banana_grab_1", "banana_grab_2", "banana_grab_3", "banana_grab_4"};
    }
    prize_ = sprite(group_.get(), prizeAtlas, prizeName_, barH);
    prize_->x = W_ / 2 - side_ - prize_->width / 2;

    // The trunk hangs from its right end, where the tip shows; the rest reaches off the bar.
    group_->insert(trunk_);
    trunk_->name = "trunk";
    const double trunkH = 1.35 * barH;
    auto body = sprite(trunk_.get(), game, "trunk", trunkH);
    const double restW =
        values.gameSpriteInfo ? f().getSpriteW(*values.gameSpriteInfo, "trunk_end_1", trunkH) : 0;
    body->anchorX = 1;
    // The body ends one unit inside the resting tip's left edge, so that no gap shows at the
    // joint.
    body->x = -restW + 1;
    tips_.push_back(sprite(trunk_.get(), game, "trunk_end_1", trunkH));
    for (const auto& g : grabs) tips_.push_back(sprite(trunk_.get(), anims, g, trunkH));
    tips_.push_back(sprite(trunk_.get(), game, "trunk_end_2", trunkH));
    tips_.push_back(sprite(trunk_.get(), game, "trunk_end_3", trunkH));
    // Every tip, resting or grabbing, ends at the trunk's right end.
    for (auto& t : tips_) {
        t->anchorX = 1;
        t->x = 0;
    }
    showTip(kRestTip);
    trunk_->x = trunkEndX(0);
}

progressBar::~progressBar() {
    lifetime_.end();
}

// With W_ 320, side_ 10 and a step of 30, state 0 stands at -140 and state 9 at 130.
double progressBar::trunkEndX(int k) const {
    return -W_ / 2 + 2 * side_ + step_ * k;
}

// An index past the end would hide every tip, and shownTip would then return an empty string.
void progressBar::showTip(size_t k) {
    for (size_t i = 0; i < tips_.size(); ++i) tips_[i]->visible = i == k;
}

std::string progressBar::shownTip() const {
    for (const auto& t : tips_)
        if (t->visible) return t->name;
    return "";
}

void progressBar::setState(int k) {
    if (k < max_) {
        // Drops a move still under way, so that two tweens do not both drive the trunk's x.
        engine::timeline().cancelTweens(trunk_.get());
        engine::timeline().to(trunk_, {.time = kMoveTime, .x = trunkEndX(k), .owner = &lifetime_});
        return;
    }
    daudio().play(daudio().steel);
    engine::timeline().cancelTweens(trunk_.get());
    // This equals W_ / 2 - side_, the prize's right edge: -160 + 10 + 300 = 150 for W_ 320 and
    // side_ 10. trunkEndX(max_) would give 160, one side_ further.
    const double reach = -W_ / 2 + side_ + step_ * max_;
    engine::timeline().to(
        trunk_, {.time = kMoveTime,
                 .x = reach,
                 .onComplete =
                     [this] {
                         // Times count from the trunk's arrival: the prize vanishes at 150 ms as
                         // the first grab frame takes its place, the other frames follow at 300,
                         // 450 and 600 ms, and the pull-back starts at 750 ms.
                         auto& tl = engine::timeline();
                         tl.after(
                             kGrabFrameTime,
                             [this] {
                                 prize_->visible = false;
                                 showTip(1);
                             },
                             &lifetime_);
                         for (size_t f = 2; f <= 4; ++f)
                             tl.after(
                                 kGrabFrameTime * f, [this, f] { showTip(f); }, &lifetime_);
                         tl.after(
                             kGrabFrameTime * 5,
                             [this] {
                                 engine::timeline().to(
                                     trunk_, {.time = kPullBackTime, .x = -W_ / 2, .owner = &lifetime_});
                             },
                             &lifetime_);
                     },
                 .owner = &lifetime_});
}

// The two sniff tips alternate at 0, 150, 300 and 450 ms, and the resting tip returns at 600 ms.
void progressBar::smellAnim() {
    daudio().play(daudio().sniff);
    showTip(kSniffTip1);
    auto& tl = engine::timeline();
    tl.after(
        kGrabFrameTime, [this] { showTip(kSniffTip2); }, &lifetime_);
    tl.after(
        kGrabFrameTime * 2, [this] { showTip(kSniffTip1); }, &lifetime_);
    tl.after(
        kGrabFrameTime * 3, [this] { showTip(kSniffTip2); }, &lifetime_);
    tl.after(
        kGrabFrameTime * 4, [this] { showTip(kRestTip); }, &lifetime_);
}

void progressBar::deleteSelf() {
    lifetime_.end();
    if (group_) group_->removeSelf();
}

}  // namespace zorvel
