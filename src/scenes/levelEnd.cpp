/*
 * Plays the celebration after a solved pack level and then hands over to the next scene. create()
 * lays out the screen with most pieces hidden, and once the scene is on, runSequence() brings in
 * the phrase, gift and tick by timers counted from that moment. A touch on the gift goes through
 * openGift() to onGiftOpened(), which brings up the buttons; Continue and the back key both leave
 * by backBtnFunc() and goToNextScene(). Timers and tweens hang on lifetime_ and advert callbacks
 * check alive_, so destroy() ends both before it frees the pieces they use.
 */
#include "scenes/levelEnd.h"

#include <algorithm>

#include "platform/assetArrival.h"
#include "platform/system.h"
#include "scenes/overlay/rate.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/kit/buttonColumn.h"

namespace zorvel {

namespace {
// The sequence from the moment the scene is shown, in ms.
constexpr double kPhraseAt = 1000;
constexpr double kGiftAt = 1500;
constexpr double kTickAt = 2000;
// At this moment the remaining sounds are cut and game music starts, so a sound meant to be heard
// to its end has to fit before it.
constexpr double kMusicAt = 3000;
constexpr double kCoverFlight = 1000;
// Both the pulse timer's delay and the length of each scaling, so one scaling ends as the next
// begins.
constexpr double kPulse = 1000;
constexpr int kRays = 16;

// Reads a whole number from the scene's parameters. Parameters that are no object, a missing key
// and a value that is no number all give 0, which the callers must allow for, since packs and
// levels are counted from 1.
int intParam(const engine::Params& p, const char* key) {
    if (!p.is_object() || !p.contains(key) || !p.at(key).is_number()) return 0;
    return p.at(key).get<int>();
}
}  // namespace

std::unique_ptr<engine::Scene> newLevelEnd() {
    return std::make_unique<levelEnd>();
}

// Builds all pieces once, from the parameters and the screen's measures. The order of insertion is
// the drawing order: background, rays, phrase, cover, tick, gift, buttons. oldPack_ and oldLevel_
// are the level just solved, pack_ and level_ the one to open next.
void levelEnd::create(engine::Group& view, const engine::Params& params) {
    const auto& values = gv();
    oldPack_ = intParam(params, "oldPack");
    oldLevel_ = intParam(params, "oldLevel");
    pack_ = intParam(params, "pack");
    level_ = intParam(params, "level");
    allLevelsComplete_ = params.is_object() && params.contains("allLevelsComplete") &&
                         params.at("allLevelsComplete").is_boolean() &&
                         params.at("allLevelsComplete").get<bool>();
    const auto levelsAtPack = db().readLevelsAtPack();
    // Packs count from 1 and the list from 0, so pack 3 reads entry 2. A pack outside the list,
    // such as the 0 of a missing parameter, gives 0 levels instead of a read past the end.
    levelsInPack_ =
        oldPack_ >= 1 && oldPack_ <= static_cast<int>(levelsAtPack.size()) ? levelsAtPack[oldPack_ - 1] : 0;
    auto& a = ads();
    // Settled once here, so whether Double appears does not change while the gift is waiting.
    // doubleTouch() asks the adverts again, because a video ready now may be gone by then.
    offer_ = (a.isLoadedRewarded() && a.canShowRewarded(a.placements.RewardedBananaX2)) ||
             engine::sys().environment() == "simulator";

    // Silences the running track so that the win sounds play alone; runSequence() starts a new one
    // at kMusicAt.
    daudio().stop(DAudio::kMusicChannel);
    auto background = engine::newImage(&view, "images/main_background_standart.jpg", values.W, values.H);
    background->name = "background";
    background->x = values.HW;
    background->y = values.HH;

    // Four bands of the usable height: phrase, cover, gift, buttons.
    const double U = values.H - values.safeAreaTop - values.safeAreaBot;
    // The width is held by the usable height as well, so a wide, low screen does not stretch the
    // phrase. With W 600, side step 20 and U 1000 it is min(560, 700) = 560.
    const double bandW = std::min(values.W - 2 * values.sideStep, 0.7 * U);
    // The four shares add up to the whole usable height, so a change to one must be taken from
    // another. With U 1000 and no safe areas the bands are 100, 400, 300 and 200 high, and their
    // centres y1 to y4 lie at 50, 300, 650 and 900.
    const double h1 = 0.1 * U, h2 = 0.4 * U, h3 = 0.3 * U, h4 = 0.2 * U;
    const double y1 = values.safeAreaTop + h1 / 2;
    const double y2 = values.safeAreaTop + h1 + h2 / 2;
    const double y3 = values.safeAreaTop + h1 + h2 + h3 / 2;
    const double y4 = values.safeAreaTop + h1 + h2 + h3 + h4 / 2;

    // The lights turn behind everything but the background, centred on the cover.
    side_ = std::min(h2, 0.9 * values.W);
    // Kept in a member because the help bubble in runSequence() is placed from it too.
    coverY_ = y2;
    lights_ =
        std::make_unique<lightsGroup>(lightsGroup::Options{.diameter = 1.5 * values.W, .raysCount = kRays});
    auto rays = lights_->getImgGroup();
    rays->x = values.HW;
    rays->y = coverY_;
    rays->visible = false;
    // Inserted before the phrase and the cover, so that both are drawn over the rays.
    view.insert(rays);

    // Cream on the light rays needs a dark edge to be read.
    auto phrase = engine::newEmbossedText(&view, {.text = db().readRandomPhrase(),
                                                  .x = values.HW,
                                                  .y = y1,
                                                  .width = bandW - 2 * values.sideStep,
                                                  .font = values.neSkif,
                                                  .fontSize = 0.07 * (bandW + h1),
                                                  .align = engine::TextAlign::Center,
                                                  .color = colConv(colors().textColor)});
    const engine::Color edge = colConv(colors().borderShadow);
    phrase->shadow = edge;
    phrase->highlight = edge;
    phrase->name = "phrase";
    // A long phrase steps down in size until it stays inside its band with a margin above and
    // below, clear of the screen's top and the cover's edge.
    while (phrase->height > 0.8 * h1 && phrase->fontSize() > 0.02 * bandW) {
        // Each pass takes 7% off the font and measures again, since the loop's test reads the new
        // height. The floor of 2% of the band's width ends the loop even for a text that never
        // fits.
        phrase->setFont(values.neSkif, 0.93 * phrase->fontSize());
        phrase->measure();
    }
    phrase->visible = false;
    phrase_ = phrase;

    // A missing pack number came in as 0 and is raised to 1, so there is still a cover to show.
    cover_ =
        std::make_unique<packImage>(packImage::Options{.pack = std::max(oldPack_, 1), .bakedAtRest = true});
    auto cover = cover_->getImgGroup();
    const auto picture = cover_->picture();
    // At the picture's own aspect, its longer side the band's square.
    const double longer = std::max(picture->width, picture->height);
    // One scale for both axes keeps the proportions: an 800 by 1000 picture with side_ 400 gets
    // 0.4 and shows as 320 by 400. A picture without size keeps scale 1 and avoids a division by
    // zero.
    cover->xScale = cover->yScale = longer > 0 ? side_ / longer : 1;
    cover->x = values.HW;
    cover->y = coverY_;
    view.insert(cover);
    // Large enough to be seen on the cover's grass.
    const double tickH = 0.25 * side_;
    // The width follows from the sprite's proportions at this height; without sheet data the tick
    // is taken as square. It is created after the cover was inserted, so it lies on top of it.
    auto tick =
        newSprite(&view, values.gameSpritesSprSheet, "check_mark",
                  values.gameSpriteInfo ? f().getSpriteW(*values.gameSpriteInfo, "check_mark", tickH) : tickH,
                  tickH, values.gameSpriteInfo);
    tick->name = "check_mark";
    // Offsets are shares of the cover's side, so the tick stays at the cover's lower right at any
    // size. With side_ 400 it sits 128 right of the centre and 120 below it.
    tick->x = values.HW + 0.32 * side_;
    tick->y = coverY_ + 0.3 * side_;
    tick->visible = false;
    tick_ = tick;

    // Sized and moved within its band: with h3 300 the gift is made 210 high and its centre lies
    // 30 below the band's.
    gift_ = std::make_unique<present>(present::Options{.H = 0.7 * h3});
    auto gift = gift_->getImgGroup();
    gift->x = values.HW;
    gift->y = y3 + 0.1 * h3;
    gift->visible = false;
    view.insert(gift);

    // The buttons' band: Double at its top, Continue a side step above its bottom.
    const double bh = 0.4 * h4, bw = 3 * bh;
    // The handler reads double_, which is assigned further down; that holds because it runs on a
    // release, after create() has finished. Both buttons go dead before leaving, so no second
    // touch starts a video on the way out.
    continue_ = newDialogButton({.name = "continueBtn",
                                 .label = translations().get("Continue"),
                                 .onRelease =
                                     [this] {
                                         continue_->setEnabled(false);
                                         double_->setEnabled(false);
                                         backBtnFunc();
                                     },
                                 .width = bw,
                                 .height = bh,
                                 .fontSize = 0.135 * bw});
    auto cont = continue_->getImgGroup();
    cont->name = "continueBtn";
    cont->x = values.HW;
    // With h4 200 and side step 20, bh is 80 and the centre is 900 + 100 - 20 - 40 = 940. Double,
    // centred at 840, ends at 880, and Continue begins at 900, so the two do not touch.
    cont->y = y4 + h4 / 2 - values.sideStep - bh / 2;
    cont->visible = false;
    view.insert(cont);

    const double dw = 1.5 * bw;
    const double videoH = 0.5 * bh;
    const double videoW = values.themesInfo ? f().getSpriteW(*values.themesInfo, "video", videoH) : videoH;
    // The label shares the button with the video icon on its right. Its font is fitted to the
    // width less two icons and two side steps, and its centre moves left by half an icon and half
    // a step. With dw 360, an icon of 40 and a step of 20, the text has 240 around -30, so it ends
    // at 90, while the icon begins at 120.
    double_ = std::make_unique<oneFrameButton>(oneFrameButton::Options{
        .width = dw,
        .height = bh,
        .touchEndedFunc = [this] { doubleTouch(); },
        .animation = "scaleUp",
        .frame = SpriteFrame{.ss = values.dialogSpritesSprSheet,
                             .info = values.dialogSpriteInfo,
                             .name = "green_button",
                             .width = dw,
                             .height = bh},
        .label =
            oneFrameButton::Label{.label = translations().get("Double"),
                                  .font = values.neSkif,
                                  .fontSize = fitFontSize(translations().get("Double"), values.neSkif,
                                                          0.12 * bw, dw - 2 * videoW - 2 * values.sideStep),
                                  .fontColor = colors().textColor,
                                  .x = -(videoW + values.sideStep) / 2},
        .name = "doubleBtn"});
    auto dbl = double_->getImgGroup();
    dbl->name = "doubleBtn";
    // Icon and badge are children of the button's group, so they are placed from its centre and
    // are hidden, moved and pulsed together with it.
    auto video = newSprite(dbl.get(), values.themesSprSheet, "video", videoW, videoH, values.themesInfo);
    video->name = "video";
    video->x = dw / 2 - values.sideStep - videoW / 2;
    const double badgeH = 0.35 * bh;
    auto badge = newSprite(
        dbl.get(), values.gameSpritesSprSheet, "ad_label_green",
        values.gameSpriteInfo ? f().getSpriteW(*values.gameSpriteInfo, "ad_label_green", badgeH) : badgeH,
        badgeH, values.gameSpriteInfo);
    badge->name = "ad_label_green";
    // Puts the badge's right edge on the button's right edge; its centre lies on the button's top
    // edge, so half of it stands out above.
    badge->x = dw / 2 - badge->width / 2;
    badge->y = -bh / 2;
    dbl->x = values.HW;
    dbl->y = y4 - h4 / 2 + bh / 2;
    dbl->visible = false;
    view.insert(dbl);
}

// Before the scene is on, only the clearing away is done: the previous scene goes and the advert
// is hidden. The sequence waits for the second phase, so its times count from when the player can
// see it.
void levelEnd::show(engine::Phase phase, const engine::Params&) {
    if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
        ads().hide();
        return;
    }
    // The next level's pictures are asked for while the player looks at this one's end, so that
    // where they come later they are there when it opens.
    if (!allLevelsComplete_)
        for (const auto& file : picturesShownFirst("gameScene", {.pack = pack_, .level = level_}))
            engine::askForAsset(file);
    runSequence();
}

void levelEnd::runSequence() {
    auto& tl = engine::timeline();
    shownAt_ = tl.now();
    auto& au = daudio();
    au.play(au.gameWin);
    au.play(au.woosh);
    lights_->getImgGroup()->visible = true;
    lights_->start();
    // Takes the counts of solved levels before and after this one: level 5 of 20 passes 4, 5 and
    // 20, so the piece of the fifth level is the one that moves.
    cover_->openRectsWithTransition(oldLevel_ - 1, oldLevel_, levelsInPack_, kCoverFlight);

    tl.after(
        kPhraseAt,
        [this] {
            phrase_->visible = true;
            daudio().play(daudio().level_end_tick1);
            // Only the very first level brings the tutorial bubble. It is modal and placed a
            // quarter of the cover's side above the cover's centre.
            if (oldPack_ == 1 && oldLevel_ == 1)
                engine::scenes().showOverlay("help6",
                                             {.params = {{"y", coverY_ - 0.25 * side_}}, .isModal = true});
        },
        &lifetime_);
    tl.after(
        kGiftAt,
        [this] {
            auto gift = gift_->getImgGroup();
            gift->visible = true;
            // Opens on the first contact, not on release, and returns true for the other phases
            // too, so a touch on the gift is not passed on. The listener is set only now, since
            // the gift cannot be opened before it is seen.
            gift->onTouch = [this](const engine::TouchEvent& e) {
                if (e.phase == engine::TouchPhase::Began) openGift();
                return true;
            };
            daudio().play(daudio().level_end_tick1);
        },
        &lifetime_);
    tl.after(
        kTickAt,
        [this] {
            // The tick marks a finished pack: level 20 of 20 shows it, level 19 does not.
            if (oldLevel_ != levelsInPack_) return;
            daudio().play(daudio().level_end_tick1);
            tick_->visible = true;
        },
        &lifetime_);
    tl.after(
        kMusicAt,
        [this] {
            daudio().stopAllSounds();
            // No new track under an interstitial that is already up.
            if (!leaving_) daudio().playRandomGameMusic();
        },
        &lifetime_);
}

// The gift opens once: the touch that stores its coins takes the listener away, and the coins
// are stored before the opening plays. A touch whose coins could not be stored leaves the gift
// closed and listening, so the reward is not lost to a passing fault.
void levelEnd::openGift() {
    auto gift = gift_->getImgGroup();
    if (gift_->opened() || !gift->touchEnabled) return;
    if (!gift_->open([this] { onGiftOpened(); })) return;
    // Stops further touches at once. The listener itself is removed by a timer, because this code
    // is running inside that very listener, and clearing it here would destroy the function while
    // it still executes.
    gift->touchEnabled = false;
    engine::timeline().after(
        0, [gift] { gift->onTouch = nullptr; }, &lifetime_);
}

// Runs when the gift has finished opening. The back key may have started the way out meanwhile,
// and then no buttons, sound or rate prompt may come up over it.
void levelEnd::onGiftOpened() {
    if (leaving_) return;
    continue_->getImgGroup()->visible = true;
    continue_->setEnabled(true);
    if (offer_) {
        double_->setEnabled(true);
        double_->getImgGroup()->visible = true;
        blinkButton();
    }
    daudio().play(daudio().level_end_tick);
    offerRateDialog();
}

void levelEnd::blinkButton() {
    auto& tl = engine::timeline();
    // Drops an earlier pulse first, so that a repeated call does not leave two timers scaling the
    // same button.
    tl.cancelTimer(pulseTimer_);
    pulseTimer_ = tl.timer({.delay = kPulse,
                            .count = 0,
                            .onFire =
                                [this](int firing) {
                                    // Odd firings grow the button to 1.05 and even ones shrink it
                                    // to 0.95, each over a full kPulse.
                                    const double s = firing % 2 == 1 ? 1.05 : 0.95;
                                    engine::timeline().to(
                                        double_->getImgGroup(),
                                        {.time = kPulse, .xScale = s, .yScale = s, .owner = &lifetime_});
                                },
                            .owner = &lifetime_});
}

// The button is disabled and hidden first, so the doubling can be asked for once per visit. The
// music is paused only when a video is really going to be shown, and both outcomes resume it; the
// coins are doubled in the first callback alone.
void levelEnd::doubleTouch() {
    double_->setEnabled(false);
    double_->getImgGroup()->visible = false;
    engine::timeline().pauseTimer(pulseTimer_);
    daudio().play(daudio().tap);
    // The simulator offers the doubling without a video; asking for one that cannot come would
    // pause the music with no outcome ever to bring it back.
    auto& a = ads();
    if (!a.isLoadedRewarded() || !a.canShowRewarded(a.placements.RewardedBananaX2)) return;
    daudio().pauseGameMusic();
    // The callbacks carry their own weak copy, because reading alive_ through a scene that is
    // already gone would itself be invalid. They must test it before touching any member.
    std::weak_ptr<int> alive = alive_;
    a.showRewarded(
        [this, alive](const std::string&, double) {
            if (alive.expired()) return;
            daudio().resumeGameMusic();
            gift_->doubleCoins();
        },
        [alive] {
            if (alive.expired()) return;
            daudio().resumeGameMusic();
        },
        a.placements.RewardedBananaX2);
}

// The back key works from the start, even with the gift unopened. leaving_ makes later calls do
// nothing, yet they still return true. With an interstitial the next scene waits for its callback;
// without one it opens directly.
bool levelEnd::backBtnFunc() {
    if (leaving_) return true;
    leaving_ = true;
    daudio().play(daudio().tap);
    auto& a = ads();
    if (a.isLoadedInterstitial() && a.canShowInterstitial(a.placements.MainGameInterstitial) &&
        a.getAdsShow() == 1) {
        daudio().pauseGameMusic();
        std::weak_ptr<int> alive = alive_;
        a.showInterstitial(
            [this, alive] {
                if (alive.expired()) return;
                daudio().resumeGameMusic();
                goToNextScene();
            },
            a.placements.MainGameInterstitial);
        return true;
    }
    goToNextScene();
    return true;
}

void levelEnd::goToNextScene() {
    // A guard apart from leaving_, which is already set while an interstitial is still up; this
    // one is set when the change of scene is actually asked for, and the method is public.
    if (gone_) return;
    gone_ = true;
    if (!allLevelsComplete_)
        engine::scenes().gotoScene("load", {.params = {{"pack", pack_}, {"level", level_}}});
    else
        engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", true}}});
}

// Acts once the scene is off the screen: the rays stop turning and nothing can be touched, though
// the pieces stay until destroy(). The null checks cover a scene without built pieces.
void levelEnd::hide(engine::Phase phase) {
    if (phase != engine::Phase::Did) return;
    if (lights_) lights_->stop();
    if (continue_) continue_->setEnabled(false);
    if (double_) double_->setEnabled(false);
    if (gift_) {
        gift_->getImgGroup()->touchEnabled = false;
        gift_->getImgGroup()->onTouch = nullptr;
    }
}

void levelEnd::destroy() {
    // The order matters: first advert callbacks are cut off, then timers and tweens, and only then
    // are the pieces they reach for deleted.
    alive_.reset();
    lifetime_.end();
    engine::timeline().cancelTimer(pulseTimer_);
    if (gift_) gift_->deleteSelf();
    if (cover_) cover_->deleteSelf();
    if (continue_) continue_->deleteSelf();
    if (double_) double_->deleteSelf();
    if (lights_) lights_->deleteSelf();
    gift_.reset();
    cover_.reset();
    continue_.reset();
    double_.reset();
    lights_.reset();
}

}  // namespace zorvel
