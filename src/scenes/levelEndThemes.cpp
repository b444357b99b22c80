/*
 * Plays the closing screen of the daily puzzle and pays its coins. create() settles the payment
 * and builds the pieces, hidden and small; show() then runs a fixed chain of timers in which the
 * title, clock, coins, mascot and buttons take their turns, mostly through grow(). Both buttons
 * and the back key leave through leave(), which acts once. coinsGranted_ joins the payment in
 * create() with the later tries in payWhatIsOwed(), so the reward is counted a single time. Timers
 * and tweens belong to lifetime_, which destroy() ends first.
 */
#include "scenes/levelEndThemes.h"

#include <cmath>

#include "platform/system.h"
#include "scenes/selectTheme.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/game/wheelOfFortune.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {
// Where a piece starts before grow() brings it to its full scale.
constexpr double kHiddenScale = 0.1;
constexpr double kClampedHeight = 0.25;          // of the width, for a button narrowed to the screen
constexpr double kMascotAspect = 900.0 / 800.0;  // height over width of "images/zorvel.png"
// Must match the sprites named clock_part1 to clock_part6, whose names burstClock() builds from
// the number.
constexpr int kClockParts = 6;
constexpr engine::Easing kElastic = engine::Easing::OutElastic;

// Sets the state that grow() starts from; a piece that skips this would appear at full size
// without growing.
void hideSmall(engine::Node& node) {
    node.visible = false;
    node.xScale = node.yScale = kHiddenScale;
}
}  // namespace

std::unique_ptr<engine::Scene> newLevelEndThemes() {
    return std::make_unique<levelEndThemes>();
}

void levelEndThemes::create(engine::Group& view, const engine::Params&) {
    const auto& values = gv();
    const double W = values.W, H = values.H, side = values.sideStep, WH = W + H;
    auto& a = ads();
    // Settled before the sequence begins; the timer at 4500 reads it to decide whether the replay
    // button is shown.
    replayOffer_ = a.isLoadedRewarded() && a.canShowRewarded(a.placements.RewardedReplayDaily);

    // The daily coins land before anything is shown, once per visit of this screen. Coins that a
    // passing fault keeps from the database are owed, and paid when the buttons come, when the
    // screen is left, or at the next start.
    const int reward = values.dailyPuzzleCompleteAddCoins;
    coinsGranted_ = db().payOrOweCoins(reward);
    // Passed on only once the database has taken the coins, so the value does not run ahead of
    // what is stored. When the payment is owed instead, payWhatIsOwed() makes this same call
    // later.
    if (coinsGranted_ && values.gn) values.gn->changeValue(reward);

    lights_ = newDailyBackdrop(view);
    hideSmall(*lights_->getImgGroup());

    clockW_ = 0.07 * WH;
    clock_ = newThemesFrame(&view, "clock", clockW_);
    clock_->x = W / 2;
    clock_->y = H / 2;
    hideSmall(*clock_);

    // Heap and text share a group, so they grow as one and later fly off as one.
    coins_ = engine::newGroup(&view);
    coins_->name = "coinHeap";
    coins_->x = W / 2;
    coins_->y = H / 2;
    auto heap = newThemesFrame(coins_.get(), "bananas", 0.15 * WH);
    coinsText_ = engine::newText(coins_.get(), {.text = "+" + std::to_string(reward),
                                                .font = values.neSkif,
                                                .fontSize = 0.04 * WH,
                                                .align = engine::TextAlign::Center,
                                                .color = colConv(colors().textColor)});
    coinsText_->name = "coinsText";
    // The group's origin is the heap's centre, so this sets the text directly under the heap: a
    // heap 200 high and a text 60 high give 130.
    coinsText_->y = heap->height / 2 + coinsText_->height / 2;
    // A reward that could not be stored is not announced.
    coinsText_->visible = coinsGranted_;
    hideSmall(*coins_);

    const double mascotW = 0.2 * WH;
    // With W 600 and H 1000 the mascot is 320 wide and 360 high, its centre 50 above the middle of
    // the screen.
    mascot_ = engine::newImage(&view, "images/zorvel.png", mascotW, kMascotAspect * mascotW);
    mascot_->name = "mascot";
    mascot_->x = W / 2;
    mascot_->y = H / 2 - 0.05 * H;
    hideSmall(*mascot_);

    title_ = engine::newText(&view, {.text = translations().get("DailyPuzzleComplete"),
                                     .font = values.neSkif,
                                     .fontSize = 0.03 * WH,
                                     .align = engine::TextAlign::Center,
                                     .color = colConv(colors().textColor)});
    title_->name = "title";
    // A title too long for the screen in some language is made smaller, not cut.
    if (title_->width > W - 2 * side) titleScale_ = (W - 2 * side) / title_->width;
    title_->x = W / 2;
    title_->y = 0.1 * H;
    hideSmall(*title_);
    // Replaces the start scale hideSmall() has just set, so that a narrowed title grows in the
    // same proportion as the others, from 0.07 to 0.7 in that example.
    title_->xScale = title_->yScale = kHiddenScale * titleScale_;

    const auto [w, h] = dailyButtonSize(kClampedHeight);
    okBtn_ = newDailyButton(view, "okBtn", "Menu", w, h, [this] {
        daudio().play(daudio().tap);
        backBtnFunc();
    });
    auto ok = okBtn_->getImgGroup();
    ok->x = W / 2;
    // Measured up from the bottom, clear of the safe area. With H 1000, side step 20, no safe area
    // and h 80 the centre is at 940, and the replay button, one height and one step higher, at
    // 840.
    ok->y = H - (side + values.safeAreaBot) - h / 2;
    hideSmall(*ok);

    rewardedBtn_ = newDailyButton(view, "rewardedBtn", "RePlay", w, h, [this] {
        daudio().play(daudio().tap);
        leave("selectTheme");
    });
    auto replay = rewardedBtn_->getImgGroup();
    replay->x = W / 2;
    replay->y = ok->y - h - side;
    hideSmall(*replay);
}

// Shows the node and scales it from its present size to full. The tween belongs to lifetime_, so
// it does not outlast the screen.
void levelEndThemes::grow(const std::shared_ptr<engine::Node>& node, double time, engine::Easing easing,
                          double full) {
    node->visible = true;
    engine::timeline().to(
        node, {.time = time, .xScale = full, .yScale = full, .easing = easing, .owner = &lifetime_});
}

// The first phase clears away the previous scene, the game scene if it is still there, and the
// advert. The second starts the chain, whose times all count from that one moment; to move a step,
// check the ones that follow on its end.
void levelEndThemes::show(engine::Phase phase, const engine::Params&) {
    auto& s = engine::scenes();
    if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
        if (s.findScene("gameScene")) s.removeScene("gameScene");
        ads().hide();
        return;
    }
    auto& tl = engine::timeline();
    auto& audio = daudio();
    // The rays come up at full size at once and turn until the screen is left.
    auto lights = lights_->getImgGroup();
    lights->visible = true;
    lights->xScale = lights->yScale = 1;
    lights_->start();
    audio.play(audio.level_end_tick1);
    grow(title_, 1000, kElastic, titleScale_);
    tl.after(
        1000,
        [this] {
            daudio().play(daudio().level_end_tick1);
            grow(clock_, 1000, kElastic);
        },
        &lifetime_);
    // The clock's growth ends at 2000, so this swelling starts from rest, and it ends at 2500 just
    // as the clock bursts. Overlapping times would set two tweens on the same scale.
    tl.after(
        2000,
        [this] {
            engine::timeline().to(clock_, {.time = 500, .xScale = 1.5, .yScale = 1.5, .owner = &lifetime_});
        },
        &lifetime_);
    tl.after(
        2500,
        [this] {
            burstClock();
            daudio().play(daudio().level_end_tick1);
            grow(coins_, 1000, kElastic);
        },
        &lifetime_);
    // The coins finish growing at 3500 and then leave past the lower left corner. The amount is
    // hidden first, so it does not spin away with them.
    tl.after(
        3500,
        [this] {
            const auto& values = gv();
            coinsText_->visible = false;
            engine::timeline().to(coins_, {.time = 1000,
                                           .x = -1.5 * values.W,
                                           .y = 1.5 * values.H,
                                           .rotation = -720,
                                           .owner = &lifetime_});
        },
        &lifetime_);
    tl.after(
        4000,
        [this] {
            daudio().play(daudio().level_end_tick1);
            grow(mascot_, 500, engine::Easing::Linear);
        },
        &lifetime_);
    // The buttons come only now, so until then the back key is the way out. An owed reward is
    // tried first; its amount is not announced any more, since the text was hidden at 3500.
    tl.after(
        4500,
        [this] {
            payWhatIsOwed();
            daudio().play(daudio().level_end_tick1);
            okBtn_->setEnabled(true);
            grow(okBtn_->getImgGroup(), 500, kElastic);
            daudio().playRandomGameMusic();
            if (replayOffer_) {
                rewardedBtn_->setEnabled(true);
                grow(rewardedBtn_->getImgGroup(), 1000, kElastic);
            }
        },
        &lifetime_);
    tl.after(
        5000, [] { daudio().play(daudio().applause); }, &lifetime_);
}

// The clock vanishes into six pieces that fly off to the screen's far corners, spinning.
void levelEndThemes::burstClock() {
    const auto& values = gv();
    auto& random = engine::sys().random();
    clock_->visible = false;
    const auto* info = values.themesInfo;
    const double firstW = info ? f().getSpriteWH(*info, "clock_part1").width : 0;
    // Fits the first piece to the clock's swollen width and gives the others the same factor, so
    // their sizes keep their relation. With clockW_ 112 and a first piece of 84 it is 168 / 84 =
    // 2. Without sheet data the factor is 1, which avoids a division by zero.
    const double scale = firstW > 0 ? 1.5 * clockW_ / firstW : 1;
    for (int i = 1; i <= kClockParts; ++i) {
        const std::string name = "clock_part" + std::to_string(i);
        const auto size = info ? f().getSpriteWH(*info, name) : SpriteSize{};
        auto part =
            newSprite(&view(), values.themesSprSheet, name, size.width * scale, size.height * scale, info);
        part->name = name;
        part->x = clock_->x;
        part->y = clock_->y;
        // Each axis draws its own side, so a piece takes one of four corners and several may share
        // one. With W 600 the target is x 660 or -660, both outside the screen.
        const double sx = random.nextInt(0, 1) == 0 ? -1 : 1, sy = random.nextInt(0, 1) == 0 ? -1 : 1;
        engine::timeline().to(part, {.time = 500,
                                     .x = sx * 1.1 * values.W,
                                     .y = sy * 1.1 * values.H,
                                     .rotation = static_cast<double>(random.nextInt(1, 720)),
                                     .owner = &lifetime_});
    }
}

bool levelEndThemes::backBtnFunc() {
    daudio().play(daudio().tap);
    goToNextScene();
    return true;
}

void levelEndThemes::goToNextScene() {
    leave("mainScene");
}

// Another try at the coins a passing fault kept from the database; each try waits for a held
// database as long as any write does, so it comes at the screen's own moments, not on a clock.
void levelEndThemes::payWhatIsOwed() {
    // Once the coins are granted the database is not asked again, and a failed try leaves the flag
    // false, so the next call can try again. Setting the flag before the value changes keeps the
    // reward from being added twice.
    if (coinsGranted_ || !db().payOwedCoins()) return;
    coinsGranted_ = true;
    if (gv().gn) gv().gn->changeValue(gv().dailyPuzzleCompleteAddCoins);
}

// The one way out for both buttons and the back key. The flag lets the first call win, so a back
// key pressed after the replay button does not send the player elsewhere. The owed coins get their
// last try on this screen before the change of scene.
void levelEndThemes::leave(const std::string& scene) {
    if (leaving_) return;
    leaving_ = true;
    payWhatIsOwed();
    for (auto* button : {okBtn_.get(), rewardedBtn_.get()})
        if (button) button->setEnabled(false);
    engine::Params params = engine::Params::object();
    // The main menu gets the flag as false, since finishing a daily puzzle does not finish the
    // packs; the theme choice gets an empty object.
    if (scene == "mainScene") params["allLevelsComplete"] = false;
    engine::scenes().gotoScene(scene, {.params = params});
}

// Stops input and the turning rays once the screen is out of sight; the pieces themselves live on
// until destroy().
void levelEndThemes::hide(engine::Phase phase) {
    if (phase != engine::Phase::Did) return;
    for (auto* button : {okBtn_.get(), rewardedBtn_.get()})
        if (button) button->setEnabled(false);
    if (lights_) lights_->stop();
}

void levelEndThemes::destroy() {
    // Ended before anything is deleted, because the pending timers and tweens reach for the
    // buttons and other pieces through this scene.
    lifetime_.end();
    for (auto* button : {okBtn_.get(), rewardedBtn_.get()})
        if (button) button->deleteSelf();
    if (lights_) lights_->deleteSelf();
    okBtn_.reset();
    rewardedBtn_.reset();
    lights_.reset();
}

}  // namespace zorvel
