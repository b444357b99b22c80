#include "scripts/game/present.h"

#include <algorithm>
#include <string>

#include "platform/system.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/data/storedSetting.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {
constexpr double kFade = 500;
constexpr double kRewardShown = 1500;
constexpr double kRewardGrow = 500;
constexpr double kDoubleWait = 500;
constexpr double kDoublePulse = 250;

// Places of the pieces, as fractions of the box's height (the bow of the lid's size).
constexpr double kShadowBelow = 0.35;
constexpr double kCapAbove = 0.325;
constexpr double kTapeAbove = 0.1;
constexpr double kBowLeftOfCap = 0.05;  // of the lid's width
constexpr double kBowAboveCap = 0.475;  // of the lid's height
constexpr double kRewardRise = 0.4;     // the coins' centre above the box's top, of their height
}  // namespace

bool addCoinsToSettings(int n) {
    return storeSetting("coins", db().readOneValueFromSettingsTbl("coins") + n);
}

present::present(Options o) : group_(engine::newGroup()), reward_(engine::newGroup()) {
    const auto& values = gv();
    group_->name = "present";
    const atlas::Description* info = values.dialogSpriteInfo;
    auto size = [info](const char* name) { return info ? f().getSpriteWH(*info, name) : SpriteSize{}; };
    const SpriteSize box = size("present_box"), cap = size("present_cap"), tape = size("present_tape"),
                     bow = size("present_bow"), shadow = size("present_shadow");

    // Every piece keeps the artwork's proportions to the box; the box is as tall as lets the
    // whole gift, from the bow's top to the shadow's bottom, fill H.
    const double unit = box.height > 0 ? 1 / box.height : 0;  // box heights per atlas pixel
    const double capTop = kCapAbove + cap.height * unit / 2;
    const double bowTop = kCapAbove + kBowAboveCap * cap.height * unit + bow.height * unit / 2;
    const double top = std::max({0.5, capTop, bowTop});
    const double bottom = std::max(0.5, kShadowBelow + shadow.height * unit / 2);
    boxH_ = o.H / (top + bottom);
    const double k = boxH_ * unit;  // content units per atlas pixel
    boxW_ = box.width * k;
    // Centred on the box's middle between the gift's top and bottom.
    const double centreY = (top - bottom) / 2 * boxH_;

    auto piece = [&](const char* name, const SpriteSize& s, double x, double y) {
        auto image =
            newSprite(group_.get(), values.dialogSpritesSprSheet, name, s.width * k, s.height * k, info);
        image->name = name;
        image->x = x;
        image->y = y + centreY;
        return image;
    };
    shadow_ = piece("present_shadow", shadow, 0, kShadowBelow * boxH_);
    box_ = piece("present_box", box, 0, 0);
    cap_ = piece("present_cap", cap, 0, -kCapAbove * boxH_);
    tape_ = piece("present_tape", tape, 0, -kTapeAbove * boxH_);
    bow_ = piece("present_bow", bow, -kBowLeftOfCap * cap_->width,
                 cap_->y - centreY - kBowAboveCap * cap_->height);

    group_->insert(reward_);
    reward_->name = "presentReward";
    reward_->x = 0;
    reward_->y = centreY;
    const double heapW = 0.9 * boxW_;
    const double heapH = values.themesInfo ? f().getSpriteH(*values.themesInfo, "bananas", heapW) : heapW;
    heap_ = newSprite(reward_.get(), values.themesSprSheet, "bananas", heapW, heapH, values.themesInfo);
    heap_->name = "bananas";
    text_ = engine::newText(reward_.get(), {.text = "+",
                                            .font = values.neSkif,
                                            .fontSize = 0.2 * (boxW_ + boxH_),
                                            .align = engine::TextAlign::Right,
                                            .color = colConv(colors().textColor)});
    text_->name = "presentAmount";
    text_->anchorX = 1;
    text_->x = -heapW / 2;
    reward_->alpha = 0;
    reward_->xScale = reward_->yScale = 0.1;
}

present::~present() {
    lifetime_.end();
}

void present::setAmountText(int n) {
    text_->setText("+" + std::to_string(n));
    // The figure's right edge touches the heap's left edge.
    text_->x = -heap_->width / 2;
}

bool present::open(std::function<void()> onOpened) {
    if (opened_) return true;
    // One draw per gift: a tap that could not store the coins is tried again with the same heap.
    if (amount_ == 0) amount_ = engine::sys().random().nextInt(kMinCoins, kMaxCoins);
    // Stored before anything else can run: leaving the screen or closing the game right after
    // the tap keeps the coins. A passing fault (a full disk, a database held by another program)
    // leaves the gift closed, to be tapped again.
    granted_ = addCoinsToSettings(amount_);
    if (!granted_) return false;
    opened_ = true;
    if (gv().gn) gv().gn->changeValue(amount_);
    setAmountText(amount_);

    auto& tl = engine::timeline();
    tl.to(bow_, {.time = kFade, .alpha = 0, .owner = &lifetime_});
    tl.to(tape_, {.time = kFade, .delay = kFade, .alpha = 0, .owner = &lifetime_});
    tl.to(cap_,
          {.time = kFade, .delay = 2 * kFade, .y = cap_->y - cap_->height, .alpha = 0, .owner = &lifetime_});
    const double boxTop = box_->y - boxH_ / 2;
    const double rise = boxTop - kRewardRise * heap_->height;
    tl.to(reward_, {.time = kRewardGrow,
                    .delay = kRewardShown,
                    .y = rise,
                    .xScale = 1,
                    .yScale = 1,
                    .onStart =
                        [this] {
                            reward_->alpha = 1;
                            daudio().play(daudio().level_end_tick);
                        },
                    .onComplete =
                        [onOpened = std::move(onOpened)] {
                            if (onOpened) onOpened();
                        },
                    .owner = &lifetime_});
    return true;
}

void present::doubleCoins() {
    if (!opened_ || !granted_ || doubled_) return;
    doubled_ = true;
    if (!addCoinsToSettings(amount_)) return;
    if (gv().gn) gv().gn->changeValue(amount_);
    auto& tl = engine::timeline();
    tl.to(reward_, {.time = kDoublePulse,
                    .delay = kDoubleWait,
                    .xScale = 1.2,
                    .yScale = 1.2,
                    .onComplete =
                        [this] {
                            setAmountText(2 * amount_);
                            engine::timeline().to(
                                reward_,
                                {.time = kDoublePulse, .xScale = 1, .yScale = 1, .owner = &lifetime_});
                        },
                    .owner = &lifetime_});
}

void present::deleteSelf() {
    lifetime_.end();
    group_->removeSelf();
}

}  // namespace zorvel
