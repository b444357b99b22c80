/*
 * Runs the daily puzzle's theme screen, from drawing a theme to handing it to the game, and builds
 * the backdrop and buttons that the daily screens share. create() draws the theme and lays
 * everything out with the wheel off screen and the buttons hidden; show() slides the wheel in and
 * then reveals Go and Back. Go leads to videoWatched(), which spins the wheel, or to
 * videoClosed(), which returns to the menu. After Stop the wheel halts, and endRollFunc() names
 * the theme and starts the game. leaving_ lets one departure through, while lifetime_ and alive_
 * tie pending timeline work and advert callbacks to the scene.
 */
#include "scenes/selectTheme.h"

#include <algorithm>

#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/core/translations.h"
#include "scripts/game/bg.h"
#include "scripts/services/analyticsEvents.h"

namespace zorvel {

namespace {
// The start buttons appear when the slide completes, so they come up 500 + 500 = 1000 after the
// scene is shown.
constexpr double kSlideDelay = 500, kSlideTime = 500;
constexpr double kPromptSwell = 1.3, kPromptSwellTime = 600;
// Counted from the wheel's halt, as the swell is: the swell is over at 600, which leaves the
// theme's name at rest for another 600 before the game opens.
constexpr double kToGameDelay = 1200;
constexpr double kClampedHeight = 0.33;  // of the width, for a button narrowed to the screen

std::shared_ptr<engine::Image> themesImage(engine::Group* parent, const std::string& name, double width,
                                           double height) {
    const auto& values = gv();
    auto image = newSprite(parent, values.themesSprSheet, name, width, height, values.themesInfo);
    image->name = name;
    return image;
}
}  // namespace

// The clamp applies once the screen is taller than 2.5 times its width. W = 1000 and H = 2000 give
// h = 150, w = 600. W = 1000 and H = 3000 give h = 200, w = 800, which is cut to 700, and a
// clampedHeight of 0.33 then makes h = 231.
DailyButtonSize dailyButtonSize(double clampedHeight) {
    const auto& values = gv();
    double h = 0.05 * (values.W + values.H), w = 4 * h;
    if (w > 0.7 * values.W) {
        w = 0.7 * values.W;
        h = clampedHeight * w;
    }
    return {w, h};
}

// The caller has to keep the returned object and later call deleteSelf() on it, as destroy() does;
// `view` receives just the groups.
std::unique_ptr<lightsGroup> newDailyBackdrop(engine::Group& view) {
    const auto& values = gv();
    bg background({.W = values.W, .H = values.H, .gameType = values.dailyPuzzleName});
    background.getImgGroup()->x = values.W / 2;
    background.getImgGroup()->y = values.H / 2;
    view.insert(background.getImgGroup());
    auto lights =
        std::make_unique<lightsGroup>(lightsGroup::Options{.diameter = 1.5 * values.W, .raysCount = 16});
    auto group = lights->getImgGroup();
    group->name = "lights";
    group->x = values.W / 2;
    group->y = values.H / 2;
    view.insert(group);
    return lights;
}

// Making a button usable takes two steps, showing its group and calling setEnabled(true);
// setStartControls() and videoWatched() do both. labelX moves the label away from the button's
// middle to leave room for a picture.
std::unique_ptr<oneFrameButton> newDailyButton(engine::Group& parent, const std::string& name,
                                               const std::string& textKey, double width, double height,
                                               std::function<void()> onTap, double labelX) {
    const auto& values = gv();
    auto button = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = width,
                                .height = height,
                                .touchEndedFunc = std::move(onTap),
                                .animation = "scaleUp",
                                .frame = SpriteFrame{.ss = values.dialogSpritesSprSheet,
                                                     .info = values.dialogSpriteInfo,
                                                     .name = "red_button_long",
                                                     .width = width,
                                                     .height = height},
                                .label = oneFrameButton::Label{.label = translations().get(textKey),
                                                               .font = values.neSkif,
                                                               .fontSize = 0.1 * width,
                                                               .fontColor = colors().textColor,
                                                               .x = labelX},
                                .name = name});
    auto group = button->getImgGroup();
    group->name = name;
    group->visible = false;
    parent.insert(group);
    return button;
}

std::unique_ptr<engine::Scene> newSelectTheme() {
    return std::make_unique<selectTheme>();
}

void selectTheme::create(engine::Group& view, const engine::Params&) {
    const auto& values = gv();
    const double W = values.W, H = values.H, side = values.sideStep;
    // Drawn and marked used before anything is shown: leaving without a spin burns the theme.
    theme_ = db().readRandomThemeId();

    // The lights stand still on this screen.
    lights_ = newDailyBackdrop(view);
    // Stays hidden until setStartControls() first runs, so the lights come up together with the
    // buttons.
    lights_->getImgGroup()->visible = false;

    const auto* info = values.themesInfo;
    double flagH = 0.15 * H;
    double flagW = info ? f().getSpriteW(*info, "dailyPuzzleFlag", flagH) : W;
    // Shrinks both sides by the same factor to keep the ribbon's proportions: on a screen 1000
    // wide, a flag of 1200 x 300 becomes 1000 x 250.
    if (flagW > W) {
        flagH = flagH * W / flagW;
        flagW = W;
    }
    auto flag = themesImage(&view, "dailyPuzzleFlag", flagW, flagH);
    flag->x = W / 2;
    flag->y = values.safeAreaTop + flagH / 2;
    // The ribbon carries the screen's title on its band, between its two stars.
    auto title = engine::newEmbossedText(&view, {.text = translations().get("DailyPuzzleTitle"),
                                                 .font = values.neSkif,
                                                 .fontSize = 0.3 * flagH,
                                                 .align = engine::TextAlign::Center,
                                                 .color = colConv(colors().textColor)});
    title->name = "flagTitle";
    // Long translations are scaled down to fit the band and short ones are never enlarged: with
    // flagW = 1000, a title 700 wide gets the scale 0.8.
    if (title->width > 0.56 * flagW) title->xScale = title->yScale = 0.56 * flagW / title->width;
    title->x = W / 2;
    title->y = flag->y - 0.13 * flagH;

    prompt_ = engine::newText(&view, {.text = translations().get("DailyPuzzlSelectTheme"),
                                      .font = values.neSkif,
                                      .fontSize = 0.02 * (W + H),
                                      .align = engine::TextAlign::Center,
                                      .color = colConv(colors().textColor)});
    prompt_->name = "prompt";
    // The scale is kept in a member because endRollFunc() swells the prompt from it and returns to
    // it.
    if (prompt_->height > 0.1 * H) promptScale_ = 0.1 * H / prompt_->height;
    prompt_->xScale = prompt_->yScale = promptScale_;
    const double promptH = prompt_->height * promptScale_;
    prompt_->x = W / 2;
    // Below the banner even where a tall top inset pushes the banner down.
    prompt_->y = std::max(0.2 * H, flag->y + flagH / 2 + promptH / 2);
    // The wheel's space starts here. With H = 2000, a flag 300 high and a prompt 100 high, the
    // prompt sits at y = 400 without an inset, so this is 450; a top inset of 100 moves them to
    // 450 and 500.
    const double promptBottom = prompt_->y + promptH / 2;

    const auto [w, h] = dailyButtonSize(kClampedHeight);
    // Go and Stop share this centre, and Back lies h + side lower. Back's bottom edge is thus at
    // goY + 1.5 h + side, one side step above the bottom safe area.
    const double goY = H - (1.5 * h + 2 * side + values.safeAreaBot);
    // Where adverts are offered the wheel turns for a video, and the button says so with the video
    // picture beside its label and the advert badge; elsewhere the wheel turns once a day for free
    // and the label stands alone in the middle.
    const bool forVideo = ads().offersAdverts();
    playBtn_ = newDailyButton(
        view, "playBtn", "DailyPuzzleBtnGo", w, h, [this] { goTapped(); }, forVideo ? -0.1 * w : 0);
    auto go = playBtn_->getImgGroup();
    go->x = W / 2;
    go->y = goY;
    if (forVideo) {
        const double videoH = h / 2;
        const double videoW = info ? f().getSpriteW(*info, "video", videoH) : videoH;
        auto video = themesImage(go.get(), "video", videoW, videoH);
        video->name = "video";
        video->tint = colConv(colors().textColor);
        video->x = 0.3 * w;
        const double badgeH = 0.35 * h;
        const double badgeW = values.gameSpriteInfo
                                  ? f().getSpriteW(*values.gameSpriteInfo, "ad_label_yellow", badgeH)
                                  : badgeH;
        auto badge = newSprite(go.get(), values.gameSpritesSprSheet, "ad_label_yellow", badgeW, badgeH,
                               values.gameSpriteInfo);
        badge->name = "ad_label_yellow";
        // The badge's centre is a quarter of its size inside the button's top right corner, so a
        // quarter of its width and height sticks out past the edges.
        badge->x = w / 2 - badgeW / 4;
        badge->y = -h / 2 + badgeH / 4;
    }

    stopBtn_ = newDailyButton(view, "stopBtn", "DailyPuzzleBtnStop", w, h, [this] { stopTapped(); });
    stopBtn_->getImgGroup()->x = W / 2;
    stopBtn_->getImgGroup()->y = goY;

    backBtn_ = newDailyButton(view, "backBtn", "DailyPuzzleBtnBack", w, h, [this] {
        daudio().play(daudio().tap);
        toMainMenu();
    });
    backBtn_->getImgGroup()->x = W / 2;
    backBtn_->getImgGroup()->y = goY + h + side;

    // The wheel gets what is left between prompt and buttons. At its full height it keeps one side
    // step below the prompt and two above Stop: the centre (promptBottom + stopTop - side) / 2
    // minus half of maxH is promptBottom + side.
    const double stopTop = goY - h / 2;
    wheel_ = std::make_unique<wheelOfFortune>(wheelOfFortune::Options{
        .maxW = W - 4 * side, .maxH = stopTop - promptBottom - 3 * side, .themeId = theme_.id});
    auto wheel = wheel_->getImgGroup();
    // Centred half a screen beyond the right edge; show() brings it to W / 2.
    wheel->x = 1.5 * W;
    wheel->y = (promptBottom + stopTop - side) / 2;
    view.insert(wheel);
}

void selectTheme::show(engine::Phase phase, const engine::Params&) {
    auto& s = engine::scenes();
    if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
        // Drops a game scene left from earlier play, so the jump in endRollFunc() does not meet
        // the old one.
        if (s.findScene("gameScene")) s.removeScene("gameScene");
        return;
    }
    analyticsEvents().PLAY_DAILY_PUZZLE();
    // The buttons wait for the slide to end, so Go cannot be tapped while the wheel is still
    // moving in.
    engine::timeline().to(wheel_->getImgGroup(), {.time = kSlideTime,
                                                  .delay = kSlideDelay,
                                                  .x = gv().W / 2,
                                                  .onComplete = [this] { setStartControls(true); },
                                                  .owner = &lifetime_});
}

// The lights are switched on whatever `on` says: they appear with the first call and stay when Go
// hides the buttons again.
void selectTheme::setStartControls(bool on) {
    lights_->getImgGroup()->visible = true;
    for (auto* button : {playBtn_.get(), backBtn_.get()}) {
        button->getImgGroup()->visible = on;
        button->setEnabled(on);
    }
}

// videoAsked_ is never cleared, so a scene accepts one Go. The music paused here is resumed by
// videoWatched() or videoClosed(), whichever the tap leads to.
void selectTheme::goTapped() {
    daudio().play(daudio().tap);
    if (videoAsked_ || leaving_) return;
    videoAsked_ = true;
    daudio().pauseGameMusic();
    setStartControls(false);
    auto& a = ads();
    // Without adverts the day's spin is given as the clip would have given it.
    if (theme_.id != 0 && !a.offersAdverts()) {
        videoWatched();
        return;
    }
    // Without a clip to show nothing would ever call back and the screen would be stuck with
    // no buttons; it is the same as a clip closed at once.
    if (theme_.id == 0 || !a.isLoadedRewarded() || !a.canShowRewarded(a.placements.RewardedReplayDaily)) {
        // A theme id of 0 also ends here, even where no adverts are offered: the player returns to
        // the menu, the wheel does not turn and the day is not stamped.
        videoClosed();
        return;
    }
    // The callbacks hold a weak pointer because Ads stores them beyond this call; a strong one
    // would keep alive_ from expiring when destroy() resets it.
    std::weak_ptr<int> alive = alive_;
    a.showRewarded(
        [this, alive](const std::string&, double) {
            if (!alive.expired()) videoWatched();
        },
        [this, alive] {
            if (!alive.expired()) videoClosed();
        },
        a.placements.RewardedReplayDaily);
}

// A repeated reward, or one that comes after the scene has begun to leave, is dropped, so the day
// is stamped and the wheel started once.
void selectTheme::videoWatched() {
    if (leaving_ || wheel_->spinning() || wheel_->halted()) return;
    daudio().resumeGameMusic();
    // A failed write leaves the day open: the player watched the clip and still gets the spin.
    db().writeOneValueToSettingsTbl("dailyPuzzleTime", engine::sys().nowSeconds());
    wheel_->roll([this] { endRollFunc(); });
    stopBtn_->getImgGroup()->visible = true;
    stopBtn_->setEnabled(true);
}

// A close reported after the reward finds the wheel spinning or halted and must not pull the
// player out to the menu.
void selectTheme::videoClosed() {
    if (wheel_->spinning() || wheel_->halted()) return;
    daudio().resumeGameMusic();
    toMainMenu();
}

// Hiding and disabling Stop prevents a second tap. The game is not started here: the wheel runs
// the callback given to roll() once it has halted.
void selectTheme::stopTapped() {
    daudio().play(daudio().tap);
    for (auto* button : {stopBtn_.get(), backBtn_.get()}) {
        button->getImgGroup()->visible = false;
        button->setEnabled(false);
    }
    wheel_->stop();
}

void selectTheme::endRollFunc() {
    const auto& values = gv();
    prompt_->setText(translations().get("Theme") + "\n" + theme_.name);
    prompt_->measure();
    daudio().play(daudio().open_star);
    // Swells relative to the fitted scale, not to 1: a prompt scaled to 0.8 grows to 1.04 and
    // comes back to 0.8.
    const double big = kPromptSwell * promptScale_;
    auto& tl = engine::timeline();
    tl.to(prompt_, {.time = kPromptSwellTime / 2, .xScale = big, .yScale = big, .owner = &lifetime_});
    // Delayed by the length of the first tween, so shrinking begins as growing ends and the two do
    // not fight over the scale.
    tl.to(prompt_, {.time = kPromptSwellTime / 2,
                    .delay = kPromptSwellTime / 2,
                    .xScale = promptScale_,
                    .yScale = promptScale_,
                    .owner = &lifetime_});
    // Copied into the timer's callback, so the parameters do not depend on theme_ when it fires.
    const engine::Params params = {{"gameType", values.dailyPuzzleName},
                                   {"themeId", theme_.id},
                                   {"themeName", theme_.name},
                                   {"description", theme_.description}};
    tl.after(
        kToGameDelay,
        [this, params] {
            if (leaving_) return;
            leaving_ = true;
            engine::scenes().gotoScene("gameScene", {.params = params});
        },
        &lifetime_);
}

// Shares leaving_ with the delayed jump to the game, so whichever departure comes first cancels
// the other.
void selectTheme::toMainMenu() {
    if (leaving_) return;
    leaving_ = true;
    engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", false}}});
}

// Plays the tap sound and does not leave the scene; going back is left to the Back button.
bool selectTheme::backBtnFunc() {
    daudio().play(daudio().tap);
    return true;
}

// Acts in the Will phase so that no button takes a tap during the transition out.
void selectTheme::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    for (auto* button : {playBtn_.get(), stopBtn_.get(), backBtn_.get()})
        if (button) button->setEnabled(false);
}

// The order matters: alive_ and lifetime_ go first, so neither an advert callback nor pending
// timeline work can reach the wheel and buttons deleted after them. The null checks cover a scene
// whose objects were not built.
void selectTheme::destroy() {
    alive_.reset();
    lifetime_.end();
    if (wheel_) wheel_->deleteSelf();
    for (auto* button : {playBtn_.get(), stopBtn_.get(), backBtn_.get()})
        if (button) button->deleteSelf();
    if (lights_) lights_->deleteSelf();
    wheel_.reset();
    lights_.reset();
    playBtn_.reset();
    stopBtn_.reset();
    backBtn_.reset();
}

}  // namespace zorvel
