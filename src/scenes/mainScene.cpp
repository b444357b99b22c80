/*
 * Builds and runs the main menu: a shelf of service, community and sound controls, the mascot
 * carrying the play button, and a bottom row with the daily puzzle's clock and the coin balance.
 * Creation reads the settings and the level count from the database, then lays out the shelf, the
 * bottom row and last the mascot, who is fitted between the two. Once the menu is shown, a
 * repeating check waits for the daily puzzle to open, then lights the clock and rings it. Taps
 * lead to other scenes, overlays or services, and hiding or destroying the scene cancels its
 * timers.
 */
#include "scenes/mainScene.h"

#include <algorithm>

#include "config.h"

#include "platform/system.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/buttons/switch/switch.h"
#include "scripts/buttons/twoFrame/button.h"
#include "scripts/core/anim.h"
#include "scripts/core/atlases.h"
#include "scripts/core/colors.h"
#include "scripts/core/creditedCoins.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/kit/buttonStateGetter.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/kit/soundSwitches.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {

// Pixel sizes of the menu's whole pictures; only their proportions matter here.
constexpr double kShelfW = 1080, kShelfH = 240;
constexpr double kMascotW = 1080, kMascotH = 1100;
// Where the shelf picture's plank has its top edge, as a share of the picture's height; what
// stands on the shelf stands there.
constexpr double kShelfPlankTop = 0.55;
// The mascot's belly, where the play button sits, as offsets from the picture's centre in
// shares of its width and height.
constexpr double kBellyX = -15.0 / kMascotW, kBellyY = -10.0 / kMascotH;
// How far below the picture's top the mascot's feet reach, as a share of its height; the banana at
// his feet stays left of the clock.
constexpr double kMascotFeet = 0.65;
// The radio's speaker grille carries the two switches: their centres in shares of the radio's
// width and height from its centre.
constexpr double kMusicSwitchX = -0.265, kSoundSwitchX = -0.035, kSwitchesY = 0.07;
// The voice switch sits on the radio's right, under its dial.
constexpr double kVoiceSwitchX = 0.275, kVoiceSwitchY = 0.12;

constexpr double kCheckPeriod = 2000;  // ms between availability checks
// The pack selection is rehearsed this long after the menu has come up, past its appearing.
constexpr double kRehearseDelay = 600;
constexpr double kRingPeriod = 10000;  // ms between rings
constexpr int kUnlockTaps = 10;
// Ties the blink started in show to the stopBlink call in hide; both have to pass the same name.
const char* const kPlayBlink = "playBtnBlink";

SpriteFrame menuFrame(const std::string& name, double width, double height) {
    const auto& values = gv();
    return SpriteFrame{.ss = values.menuSpritesSprSheet,
                       .info = values.menuSpriteInfo,
                       .name = name,
                       .width = width,
                       .height = height};
}

// Height of a menu frame drawn `width` wide in its own proportions.
double menuFrameH(const std::string& name, double width) {
    // menuSpriteInfo is dereferenced here, so it must be loaded before any part of the menu is
    // built.
    return f().getSpriteH(*gv().menuSpriteInfo, name, width);
}

// Both pictures come from one stem: "play" gives play_idle and play_press, described at the same
// size. The caller works out the height, usually with menuFrameH, so that the frame keeps its
// proportions.
std::unique_ptr<button> newMenuButton(const std::string& name, const std::string& frame, double width,
                                      double height, std::function<void()> action) {
    auto b = std::make_unique<button>(button::Options{.width = width,
                                                      .height = height,
                                                      .touchEndedFunc = std::move(action),
                                                      .animation = "twoFrame",
                                                      .frame1 = menuFrame(frame + "_idle", width, height),
                                                      .frame2 = menuFrame(frame + "_press", width, height),
                                                      .name = name});
    b->getImgGroup()->name = name;
    return b;
}

// Params that are no object, a missing key and a value of another type, such as the number 1, all
// read as false. The tests run from left to right, so the value is fetched only once it is known
// to be a boolean.
bool boolParam(const engine::Params& p, const char* key) {
    return p.is_object() && p.contains(key) && p.at(key).is_boolean() && p.at(key).get<bool>();
}

void tap() {
    daudio().play(daudio().tap);
}

void showModal(const std::string& overlay, engine::Params params = engine::Params::object()) {
    engine::scenes().showOverlay(overlay, {.params = std::move(params), .isModal = true});
}

}  // namespace

std::unique_ptr<engine::Scene> newMainScene() {
    return std::make_unique<mainScene>();
}

mainScene::mainScene() = default;
mainScene::~mainScene() = default;

void mainScene::create(engine::Group& view, const engine::Params& params) {
    // Coins credited while the menu exists arrive here; showAddCoinsDialog then rereads the
    // balance, so the value loaded below does not go stale on the plate.
    listenForCreditedCoins(*this, [this](int n) { showAddCoinsDialog(n); });
    allLevelsComplete_ = boolParam(params, "allLevelsComplete");
    const Settings settings = db().readAllValueFromSettingsTable();
    // A setting without an entry counts as 0. For dailyPuzzleTime that has a meaning of its own:
    // dailyPuzzleConditionHolds takes 0 as a day already passed.
    auto setting = [&](const char* key) -> std::int64_t {
        auto it = settings.find(key);
        return it == settings.end() ? 0 : it->second;
    };
    coins_ = setting("coins");
    dailyPuzzleTime_ = setting("dailyPuzzleTime");
    // Counted once per scene: the daily puzzle check and the dialog behind the clock both work
    // with this number until the menu is built anew.
    completedLevels_ = db().countCompletedLevels();

    buildBackground(view);
    buildShelf(view);
    // The mascot belongs between the shelf and the bottom row in the group's order, but his size
    // depends on bottomRowTop_, which only buildBottomRow sets. So his place is noted before the
    // row adds its children, and he is slipped in there once he is built.
    const size_t mascotLayer = view.numChildren();
    buildBottomRow(view);
    buildMascot();
    view.insert(mascotLayer, mascot_);
}

void mainScene::buildBackground(engine::Group& view) {
    const auto& values = gv();
    auto bg = engine::newImage(&view, "images/mm_bg.jpg", values.W, values.H);
    bg->x = values.HW;
    bg->y = values.HH;
    bg->name = "background";
}

void mainScene::buildShelf(engine::Group& view) {
    const auto& values = gv();
    const double shelfTop = values.safeAreaTop + 0.175 * values.H;
    const double shelfH = f().getNewH(kShelfW, kShelfH, values.W);
    shelfPicture_ = engine::newImage(&view, "images/mm_shelf.jpg", values.W, shelfH);
    shelfPicture_->x = values.HW;
    shelfPicture_->y = shelfTop + shelfH / 2;
    shelfPicture_->name = "shelf";

    // buildMascot takes this as the highest line the mascot's head may reach, so the shelf has to
    // be built before him.
    shelfBottom_ = shelfTop + shelfH;
    shelf_ = engine::newGroup(&view);
    shelf_->name = "shelfItems";
    // Everything on the shelf keeps its proportions and shrinks to the room above the shelf.
    const double standLine = shelfTop + kShelfPlankTop * shelfH;
    // The height between the safe area and the plank. On a 1080 by 1920 screen without a safe area
    // the shelf starts at 336 and is 240 high, so the plank lies at 336 + 132 = 468 and the room
    // is 468.
    const double room = standLine - values.safeAreaTop;
    struct Item {
        std::string frame;
        double share;
        double w = 0, h = 0;
    };
    // Listed from left to right. The code below addresses the entries by position, 0 for the
    // achievements up to 4 for the radio, so a change of order has to be carried through to each
    // items[...] and place call.
    std::vector<Item> items = {{"achievements_idle", 0.2},
                               {"rankings_idle", 0.18},
                               {"vk_idle", 0.1},
                               {"fb_idle", 0.1},
                               {"radio", 0.3}};
    double used = 0;
    for (Item& it : items) {
        it.w = it.share * values.W;
        it.h = menuFrameH(it.frame, it.w);
        // The width is scaled first because the factor needs the old height: an item of 200 by 520
        // in a room of 468 becomes 180 by 468. The test for a positive height keeps the division
        // away from zero.
        if (it.h > room && it.h > 0) {
            it.w *= room / it.h;
            it.h = room;
        }
        // Summed after the shrinking, so width given up by a tall item goes into the gaps.
        used += it.w;
    }
    // Equal gaps at both ends and between the items.
    const double gap = std::max(0.0, (values.W - used) / static_cast<double>(items.size() + 1));
    // The shares add up to 0.88, so items that did not shrink leave 0.12 of the width for six
    // gaps. At W 1080 a gap is 129.6 / 6 = 21.6, and the first centre lies at 21.6 + 108 = 129.6.
    std::vector<double> xs;
    double x = gap;
    for (const Item& it : items) {
        xs.push_back(x + it.w / 2);
        x += it.w + gap;
    }
    // A group's y is its centre, so half the item's own height is taken off the plank line; items
    // of different heights thus stand on the same line.
    auto place = [&](const engine::GroupPtr& g, size_t i) {
        g->x = xs[i];
        g->y = standLine - items[i].h / 2;
        shelf_->insert(g);
    };

    achBtn_ = newMenuButton("achBtn", "achievements", items[0].w, items[0].h,
                            [this] { onGameServicesButton(true); });
    place(achBtn_->getImgGroup(), 0);
    leadBtn_ =
        newMenuButton("leadBtn", "rankings", items[1].w, items[1].h, [this] { onGameServicesButton(false); });
    place(leadBtn_->getImgGroup(), 1);
    vkBtn_ = newMenuButton("vkBtn", "vk", items[2].w, items[2].h, [this] { onCommunityButton("VK-Group"); });
    place(vkBtn_->getImgGroup(), 2);
    // Without the community page's address the button would do nothing: it keeps its place on the
    // shelf, unseen and untouchable.
    if (translations().get("VK-Group").empty()) vkBtn_->getImgGroup()->visible = false;
    // The second community page is not offered: its button is there but fully transparent, so it
    // neither shows nor takes a touch.
    fBtn_ = newMenuButton("fBtn", "fb", items[3].w, items[3].h, [this] { onCommunityButton("FB-Group"); });
    fBtn_->getImgGroup()->alpha = 0;
    place(fBtn_->getImgGroup(), 3);

    // Created without a parent; place puts it on the shelf at the end. Its origin is the radio's
    // centre, which is why the switch offsets below are shares of rw and rh.
    radio_ = engine::newGroup();
    radio_->name = "radio";
    const double rw = items[4].w, rh = items[4].h;
    newSprite(radio_.get(), values.menuSpritesSprSheet, "radio", rw, rh, values.menuSpriteInfo)->name =
        "radioPicture";
    // All three switches share one size, with the height taken from the proportions of music_idle.
    const double sw = 0.215 * rw, sh = menuFrameH("music_idle", sw);
    musicSwitch_ = std::make_unique<switchButton>(
        switchButton::Options{.width = sw,
                              .height = sh,
                              .touchEndedFunc = [this] { onMusicSwitch(); },
                              .state = buttonStateGetter().getMusicButtonState(values.playMusic),
                              .frame1 = menuFrame("music_idle", sw, sh),
                              .frame2 = menuFrame("music_press", sw, sh)});
    auto music = musicSwitch_->getImgGroup();
    music->name = "musicSwitch";
    music->x = kMusicSwitchX * rw;
    music->y = kSwitchesY * rh;
    radio_->insert(music);
    soundSwitch_ = std::make_unique<switchButton>(
        switchButton::Options{.width = sw,
                              .height = sh,
                              .touchEndedFunc = [this] { onSoundSwitch(); },
                              .state = buttonStateGetter().getSoundButtonState(values.playSound),
                              .frame1 = menuFrame("sound_idle", sw, sh),
                              .frame2 = menuFrame("sound_press", sw, sh)});
    auto sound = soundSwitch_->getImgGroup();
    sound->name = "soundSwitch";
    sound->x = kSoundSwitchX * rw;
    sound->y = kSwitchesY * rh;
    radio_->insert(sound);
    // Unlike its two neighbours, this switch works out its state here: a playVoice of 1 gives
    // state 1, anything else state 2. Its tap goes straight to soundSwitches, so this scene
    // neither flips nor stores the voice setting itself.
    voiceSwitch_ = std::make_unique<switchButton>(
        switchButton::Options{.width = sw,
                              .height = sh,
                              .touchEndedFunc = [] { soundSwitches::toggleVoice(); },
                              .state = values.playVoice == 1 ? 1 : 2,
                              .frame1 = menuFrame("voice_idle", sw, sh),
                              .frame2 = menuFrame("voice_press", sw, sh)});
    auto voice = voiceSwitch_->getImgGroup();
    voice->name = "voiceSwitch";
    voice->x = kVoiceSwitchX * rw;
    voice->y = kVoiceSwitchY * rh;
    radio_->insert(voice);
    place(radio_, 4);
}

// Relies on shelfBottom_ from buildShelf and bottomRowTop_ from buildClock, so it has to run after
// both. The finished group is left without a parent for create to insert.
void mainScene::buildMascot() {
    const auto& values = gv();
    // Full width and centred at three quarters of the screen height, unless that puts his feet
    // into the bottom row (squarer screens): then he steps up, and shrinks only when he would
    // reach the shelf.
    double mw = values.W, mh = f().getNewH(kMascotW, kMascotH, mw);
    double cy = 0.75 * values.H;
    // The feet stop a quarter of a side step above the bottom row.
    const double feetLimit = bottomRowTop_ - 0.25 * values.sideStep;
    // cy is the picture's centre, so the feet lie 0.65 - 0.5 = 0.15 of its height below it. With a
    // height of 1100, a centre at 1440 puts them at 1605; a limit of 1600 moves the centre up to
    // 1435.
    if (cy + (kMascotFeet - 0.5) * mh > feetLimit) cy = feetLimit - (kMascotFeet - 0.5) * mh;
    // The height is now chosen so that the top touches the shelf and the feet touch their limit.
    // With the shelf's bottom at 576 and the limit at 1226, mh is 650 / 0.65 = 1000 and the centre
    // 1076, which puts the feet at 1076 + 150 = 1226. Should the limit lie above the shelf's
    // bottom, the height becomes 0 instead of negative.
    if (cy - mh / 2 < shelfBottom_) {
        mh = std::max(0.0, (feetLimit - shelfBottom_) / kMascotFeet);
        mw = f().getNewW(kMascotW, kMascotH, mh);
        cy = shelfBottom_ + mh / 2;
    }
    mascot_ = engine::newGroup();
    mascot_->name = "mascot";
    mascot_->x = values.HW;
    mascot_->y = cy;
    engine::newImage(mascot_.get(), "images/mm_zorvel.png", mw, mh)->name = "mascotPicture";

    // Eyes and play button are sized from mw and placed by mw and mh, so they shrink along with
    // the mascot and keep their place on him.
    const double ew = 0.175 * mw, eh = f().getSpriteH(*values.gameSpriteInfo, "level_select_eyes", ew);
    eyes_ = newSprite(mascot_.get(), values.gameSpritesSprSheet, "level_select_eyes", ew, eh,
                      values.gameSpriteInfo);
    eyes_->name = "eyes";
    // The eyes' resting place is kept in members because show starts their wandering from it.
    eyesX_ = 0;
    eyesY_ = -0.34 * mh;
    eyes_->x = eyesX_;
    eyes_->y = eyesY_;

    const double pw = 0.2 * mw, ph = menuFrameH("play_idle", pw);
    // The buttons go dead before the scene change is asked for, so a second tap during the
    // transition starts nothing else.
    playBtn_ = newMenuButton("playBtn", "play", pw, ph, [this] {
        tap();
        enableButtons(false);
        engine::scenes().gotoScene("selectPack");
    });
    auto play = playBtn_->getImgGroup();
    play->x = kBellyX * mw;
    play->y = kBellyY * mh;
    mascot_->insert(play);
}

// Has to run before buildMascot: the clock built here fixes how low his feet may reach.
void mainScene::buildBottomRow(engine::Group& view) {
    const auto& values = gv();
    const double side = values.sideStep;
    // The line on which the lower edges of both buttons and of the clock's shadow rest: half a
    // side step above the lower safe area.
    const double bottom = values.H - values.safeAreaBot - side / 2;

    const double iw = 0.15 * values.W, ih = menuFrameH("info_idle", iw);
    iBtn_ = newMenuButton("iBtn", "info", iw, ih, [] {
        tap();
        showModal("about");
    });
    auto info = iBtn_->getImgGroup();
    info->x = side + iw / 2;
    info->y = bottom - ih / 2;
    view.insert(info);

    // The coins button is twice as wide as the information button, which pushes the midpoint
    // between them left of the screen's centre. At W 1080 it falls at (1080 + 162 - 324) / 2 =
    // 459, whatever the side step is.
    const double bw = 0.3 * values.W, bh = menuFrameH("bananas_idle", bw);
    // The clock stands halfway between the information and the coins buttons, clear of the
    // banana at the mascot's feet.
    buildClock(view, (side + iw + values.W - side - bw) / 2, bottom);

    storeBtn_ = newMenuButton("storeBtn", "bananas", bw, bh, [] {
        tap();
        showModal("addCoinsRewarded");
    });
    // The button, cart, balance and badge share this group, whose origin is the middle of the
    // button's plate; the offsets below are therefore shares of the button's width and height.
    storeGroup_ = engine::newGroup(&view);
    storeGroup_->name = "store";
    storeGroup_->x = values.W - side - bw / 2;
    storeGroup_->y = bottom - bh / 2;
    storeGroup_->insert(storeBtn_->getImgGroup());
    // The cart and the balance sit on the lower band of the button's plate.
    const double cw = 0.24 * bw, ch = menuFrameH("cart", cw);
    auto cart =
        newSprite(storeGroup_.get(), values.menuSpritesSprSheet, "cart", cw, ch, values.menuSpriteInfo);
    cart->name = "cart";
    cart->x = 0.3 * bw;
    cart->y = 0.22 * bh;
    // Yellow on the cream plate needs a dark edge to be read.
    balance_ = engine::newEmbossedText(storeGroup_.get(), {.text = "0",
                                                           .font = values.neSkif,
                                                           .fontSize = 0.2 * bh,
                                                           .align = engine::TextAlign::Right,
                                                           .color = colConv(colors().bananaText)});
    const engine::Color edge = colConv(colors().wordPanelText);
    balance_->shadow = edge;
    balance_->highlight = edge;
    // Anchored at its right edge, the number ends just left of the cart and grows to the left as
    // digits are added.
    balance_->anchorX = 1;
    balance_->name = "balance";
    balance_->x = cart->x - cw / 2 - 0.02 * bw;
    balance_->y = cart->y;
    // Comes only after the button, the text and its x are in place, since setBalance measures the
    // free room from them.
    setBalance(coins_);
    // The button plays a video for bananas only where adverts are offered; elsewhere it carries no
    // advert badge.
    if (ads().offersAdverts()) {
        const double badgeH = 0.16 * bh;
        const double badgeW = values.gameSpriteInfo
                                  ? f().getSpriteW(*values.gameSpriteInfo, "ad_label_yellow", badgeH)
                                  : badgeH;
        auto badge = newSprite(storeGroup_.get(), values.gameSpritesSprSheet, "ad_label_yellow", badgeW,
                               badgeH, values.gameSpriteInfo);
        badge->name = "ad_label_yellow";
        badge->x = 0.3 * bw;
        badge->y = -0.3 * bh;
    }
}

// Builds the clock in its dimmed state and leaves its top edge in bottomRowTop_ for buildMascot.
// The button, the shadow and the dot with its figure are children of one group, so dimming and
// ringing act on them together.
void mainScene::buildClock(engine::Group& view, double centreX, double bottom) {
    const auto& values = gv();
    // Taken from width and height together, so the clock does not follow the width alone: 1080 by
    // 1920 gives 0.06 * 3000 = 180.
    const double cw = 0.06 * (values.W + values.H);
    const double ch = f().getSpriteH(*values.themesInfo, "clock", cw);
    const double shadowH = f().getSpriteH(*values.themesInfo, "clock_shadow", cw);
    clockGroup_ = engine::newGroup(&view);
    clockGroup_->name = "clock";
    clockGroup_->x = centreX;
    // The shadow is centred on the clock's lower edge, so half of it hangs below, and it is the
    // shadow that rests on the bottom line. With bottom 1900, a clock 200 high and a shadow 40
    // high, y is 1780, the clock ends at 1880 and the shadow spans 1860 to 1900.
    clockGroup_->y = bottom - shadowH / 2 - ch / 2;
    bottomRowTop_ = clockGroup_->y - ch / 2;
    auto shadow =
        newSprite(clockGroup_.get(), values.themesSprSheet, "clock_shadow", cw, shadowH, values.themesInfo);
    shadow->y = ch / 2;
    clockBtn_ = std::make_unique<oneFrameButton>(
        oneFrameButton::Options{.width = cw,
                                .height = ch,
                                .touchEndedFunc = [this] { onClock(); },
                                .animation = "scaleUp",
                                .frame = SpriteFrame{.ss = values.themesSprSheet,
                                                     .info = values.themesInfo,
                                                     .name = "clock",
                                                     .width = cw,
                                                     .height = ch},
                                .name = values.dailyPuzzleName});
    clockBtn_->getImgGroup()->name = values.dailyPuzzleName;
    clockGroup_->insert(clockBtn_->getImgGroup());
    const double d = cw / 2;
    dot_ = newSprite(clockGroup_.get(), values.menuSpritesSprSheet, "circle", d, d, values.menuSpriteInfo);
    dot_->tint = colConv(colors().notifCircleColor);
    // The dot hangs over the clock's right edge by a quarter of its diameter and is level with the
    // clock's top. For a clock 180 wide, d is 90 and x is 67.5, so the dot ends at 112.5 while the
    // clock ends at 90.
    dot_->x = cw / 2 - d / 4;
    dot_->y = -ch / 2 + d / 2;
    dot_->name = "clockDot";
    dotText_ = engine::newText(clockGroup_.get(), {.text = "1",
                                                   .x = dot_->x,
                                                   .y = dot_->y,
                                                   .font = values.droidSansBold,
                                                   .fontSize = 0.6 * d,
                                                   .align = engine::TextAlign::Center});
    dotText_->name = "clockDotText";
    // The menu starts with the puzzle shown as closed, until checkDailyPuzzle finds it open. The
    // dimmed clock still carries its button, and a tap on it leads to the dialog in onClock.
    clockGroup_->alpha = 0.3;
    dot_->visible = false;
    dotText_->visible = false;
}

// Changes only what is shown and coins_; nothing is written to the database here.
void mainScene::setBalance(std::int64_t coins) {
    coins_ = coins;
    balance_->setText(std::to_string(coins));
    // The new text has to be measured before its width is compared with the room.
    balance_->measure();
    // A long balance shrinks to stay on the plate, right of its rounded left edge.
    const double room = balance_->x - (-0.4 * storeBtn_->hitRect()->width);
    // Where the hit rectangle is as wide as the button, the room is 0.16 + 0.4 = 0.56 of that
    // width. For a button of 324 that is about 181, so a number 242 wide is drawn at about 0.75.
    // One factor serves both axes, so the digits keep their shape.
    const double scale = balance_->width > room && balance_->width > 0 ? room / balance_->width : 1;
    balance_->xScale = scale;
    balance_->yScale = scale;
}

// Before the menu appears, the old scene is dropped and the advert hidden. Animations, music,
// timers and live buttons wait for the later phase, when the menu has come up.
void mainScene::show(engine::Phase phase, const engine::Params&) {
    if (phase == engine::Phase::Will) {
        removePreviousScene(*this);
        ads().hide();
        return;
    }
    anim().startDiagonalMove({.dObj = eyes_,
                              .startX = eyesX_,
                              .endX = eyesX_ - 0.15 * eyes_->width,
                              .startY = eyesY_,
                              .endY = eyesY_ + 0.35 * eyes_->height,
                              .moveTime = 5000,
                              .delay = 500});
    anim().startBlink({.dObj = playBtn_->getImgGroup(),
                       .blinkTime = 1500,
                       .xScaleSt = 1,
                       .yScaleSt = 1,
                       .xScaleEnd = 1.1,
                       .yScaleEnd = 1.1,
                       .delay = 100,
                       .name = kPlayBlink});
    if (gv().playMusic == 1) daudio().playRandomGameMusic();
    if (allLevelsComplete_) showModal("allLevelsComplete");
    // hide switches the buttons off, so they have to be switched on again each time the menu comes
    // up.
    enableButtons(true);
    // The id test keeps a repeated show from stacking a second check. The first check comes only
    // after a full period, so the clock stays dim for at least two seconds.
    if (checkDailyPuzzleTimer_ == 0 && !dailyPuzzleIsAvailable_)
        checkDailyPuzzleTimer_ = engine::timeline().timer({.delay = kCheckPeriod,
                                                           .count = 0,
                                                           .onFire = [this](int) { checkDailyPuzzle(); },
                                                           .owner = &lifetime()});
    // Work for the next scene is done ahead: the pictures selectPack shows first are handed to the
    // decoder while the player is still on the menu.
    decoder_.decode(picturesShownFirst("selectPack"));
    // Once the menu has come up, the pack selection is built once off the stage, so that the tap
    // on play finds its fonts and glyphs loaded.
    if (rehearseTimer_ == 0)
        rehearseTimer_ = engine::timeline().timer({.delay = kRehearseDelay,
                                                   .count = 1,
                                                   .onFire =
                                                       [this](int) {
                                                           // A timer that has fired is spent, so its id is
                                                           // cleared: cancelTimers then leaves it alone, and a
                                                           // later show can plan a new rehearsal.
                                                           rehearseTimer_ = 0;
                                                           rehearseBuildOf("selectPack");
                                                       },
                                                   .owner = &lifetime()});
}

// Names the three whole pictures and the file of each sprite sheet the menu draws from. A sheet
// that is not loaded is skipped, so the list holds between three and six entries.
std::vector<std::string> mainScene::picturesOfMainScene() {
    const auto& v = gv();
    std::vector<std::string> files{"images/mm_bg.jpg", "images/mm_shelf.jpg", "images/mm_zorvel.png"};
    for (const auto& sheet : {v.menuSpritesSprSheet, v.gameSpritesSprSheet, v.themesSprSheet})
        if (sheet) files.push_back(sheet->file());
    return files;
}

void mainScene::hide(engine::Phase phase) {
    // Everything is stopped as the menu starts to leave, not after it has gone, so no ring or
    // check falls into the transition.
    if (phase != engine::Phase::Will) return;
    enableButtons(false);
    anim().stopDiagonalMove();
    anim().stopBlink(kPlayBlink);
    cancelTimers();
    decoder_.stop();
}

// An id of 0 means that no timer is running. Clearing the ids makes a second call do nothing,
// which matters because both hide and destroy call this, and it lets show start the timers afresh.
void mainScene::cancelTimers() {
    if (ringTimer_ != 0) engine::timeline().cancelTimer(ringTimer_);
    if (checkDailyPuzzleTimer_ != 0) engine::timeline().cancelTimer(checkDailyPuzzleTimer_);
    if (rehearseTimer_ != 0) engine::timeline().cancelTimer(rehearseTimer_);
    rehearseTimer_ = 0;
    ringTimer_ = 0;
    checkDailyPuzzleTimer_ = 0;
}

// Repeats the stopping done in hide, so the timers are cancelled even if the scene is destroyed
// without having been hidden.
void mainScene::destroy() {
    cancelTimers();
    decoder_.stop();
    // Each control that exists deletes itself before its owning pointer is reset further down. The
    // null tests let this run on a menu that was never fully built.
    for (auto* b : {&playBtn_, &iBtn_, &achBtn_, &leadBtn_, &vkBtn_, &fBtn_, &storeBtn_})
        if (*b) (*b)->deleteSelf();
    if (clockBtn_) clockBtn_->deleteSelf();
    if (musicSwitch_) musicSwitch_->deleteSelf();
    if (soundSwitch_) soundSwitch_->deleteSelf();
    if (voiceSwitch_) voiceSwitch_->deleteSelf();
    playBtn_.reset();
    iBtn_.reset();
    achBtn_.reset();
    leadBtn_.reset();
    vkBtn_.reset();
    fBtn_.reset();
    storeBtn_.reset();
    clockBtn_.reset();
    musicSwitch_.reset();
    soundSwitch_.reset();
    voiceSwitch_.reset();
}

// No scene lies behind the main menu, so the back key asks the system to close the app.
bool mainScene::backBtnFunc() {
    engine::sys().requestExit();
    return true;
}

// Covers every control of the menu, clock and switches included. Controls that do not exist are
// passed over, so it may be called before create or after destroy.
void mainScene::enableButtons(bool flag) {
    for (auto* b : {&playBtn_, &iBtn_, &achBtn_, &leadBtn_, &vkBtn_, &fBtn_, &storeBtn_})
        if (*b) (*b)->setEnabled(flag);
    if (musicSwitch_) musicSwitch_->setEnabled(flag);
    if (soundSwitch_) soundSwitch_->setEnabled(flag);
    if (voiceSwitch_) voiceSwitch_->setEnabled(flag);
    if (clockBtn_) clockBtn_->setEnabled(flag);
}

// All three conditions must hold: enough time since the last puzzle, enough completed levels, and
// a rewarded video ready where adverts are offered. It only answers and changes nothing, so both
// the timer and onClock can ask it.
bool mainScene::dailyPuzzleConditionHolds() const {
    const auto& values = gv();
    const std::int64_t now = engine::sys().nowSeconds();
    // Both times are in seconds and the comparison is strict: with a dailyPuzzleDeltaTime of
    // 86400, a gap of exactly 86400 is still too short and 86401 is enough.
    const bool dayPassed = dailyPuzzleTime_ == 0 || now - dailyPuzzleTime_ > values.dailyPuzzleDeltaTime;
    const bool enoughLevels = completedLevels_ >= values.completedLevelsToOpenDailyPuzzle;
    // The daily puzzle is started through a rewarded video, so it waits for one, where there are
    // adverts at all.
    const auto& a = ads();
    const bool video =
        !a.offersAdverts() || (a.isLoadedRewarded() && a.canShowRewarded(a.placements.RewardedReplayDaily));
    return dayPassed && enoughLevels && video;
}

// Called by the timer from show until the conditions hold for the first time. It then ends its own
// timer, so the puzzle is announced once, and drops a rehearsal that is still pending.
void mainScene::checkDailyPuzzle() {
    if (!dailyPuzzleConditionHolds()) return;
    if (checkDailyPuzzleTimer_ != 0) engine::timeline().cancelTimer(checkDailyPuzzleTimer_);
    if (rehearseTimer_ != 0) engine::timeline().cancelTimer(rehearseTimer_);
    rehearseTimer_ = 0;
    checkDailyPuzzleTimer_ = 0;
    showDailyPuzzleAvailable();
    ringClock();
}

// Sets both visibility and alpha, because buildClock hides the dot by visibility while
// hideDailyPuzzleAvailable does it by alpha.
void mainScene::showDailyPuzzleAvailable() {
    dailyPuzzleIsAvailable_ = true;
    clockGroup_->alpha = 1;
    dot_->visible = true;
    dotText_->visible = true;
    dot_->alpha = 1;
    dotText_->alpha = 1;
}

// Takes the whole clock off the menu, not back to its dimmed look. onClock calls it just before
// leaving for the theme selection.
void mainScene::hideDailyPuzzleAvailable() {
    dailyPuzzleIsAvailable_ = false;
    clockGroup_->alpha = 0;
    dot_->alpha = 0;
    dotText_->alpha = 0;
}

// Rings at once, since the repeating timer sounds only after its first full period. A timer
// already running is cancelled first, so two series of rings never overlap.
void mainScene::ringClock() {
    if (ringTimer_ != 0) engine::timeline().cancelTimer(ringTimer_);
    ringOnce();
    ringTimer_ = engine::timeline().timer(
        {.delay = kRingPeriod, .count = 0, .onFire = [this](int) { ringOnce(); }, .owner = &lifetime()});
}

// A ring: the alarm, a shake of 5 degrees either way in 400 ms, and a swell to 1.1 and back.
void mainScene::ringOnce() {
    daudio().play(daudio().alarmClock);
    // The callbacks outlive this call, so they hold their own shared pointer to the clock; the
    // owner ties each transition to the scene's lifetime.
    const auto clock = clockGroup_;
    const engine::Lifetime* owner = &lifetime();
    auto turn = [clock, owner](double to, std::function<void()> next) {
        engine::timeline().to(clock,
                              {.time = 100, .rotation = to, .onComplete = std::move(next), .owner = owner});
    };
    // Each leg starts when the one before completes: 0 to 5, to 0, to -5, to 0, at 100 ms each.
    // turn is captured by value because ringOnce has long returned when the later legs start.
    turn(5, [turn] { turn(0, [turn] { turn(-5, [turn] { turn(0, {}); }); }); });
    // Runs alongside the shake in two legs of 200 ms, so both finish after 400 ms with the clock
    // upright and at full size, ready for the next ring.
    engine::timeline().to(clock, {.time = 200,
                                  .xScale = 1.1,
                                  .yScale = 1.1,
                                  .onComplete =
                                      [clock, owner] {
                                          engine::timeline().to(
                                              clock, {.time = 200, .xScale = 1, .yScale = 1, .owner = owner});
                                      },
                                  .owner = owner});
}

void mainScene::onClock() {
    tap();
    // Without adverts nothing but the day and the levels decide, so the periodic check's delay
    // must not send a player who may play to a dialog saying otherwise.
    if (dailyPuzzleIsAvailable_ || (!ads().offersAdverts() && dailyPuzzleConditionHolds())) {
        hideDailyPuzzleAvailable();
        engine::scenes().gotoScene("selectTheme");
        return;
    }
    // Reached whenever the puzzle is not open, also when only the rewarded video is lacking. The
    // dialog is given the level count and the time of the last puzzle.
    showModal("dailyPuzzleDisabled",
              {{"completedLevels", completedLevels_}, {"dailyPuzzleTime", dailyPuzzleTime_}});
}

void mainScene::onGameServicesButton(bool achievements) {
    tap();
    if (!f().checkNetworkConnection()) {
        showModal("noInternet");
        return;
    }
    // Without a game network the tap is heard but opens nothing.
    GameNetwork* gn = gv().gn;
    if (!gn) return;
    if (gn->isConnected()) {
        if (achievements)
            gn->showAchievements();
        else
            gn->showLeaderboard();
        return;
    }
    // The wrapper opens the screen once the sign-in has succeeded.
    if (achievements)
        gn->showAchievementsAfterLogin = true;
    else
        gn->showLeaderboardAfterLogin = true;
    // Called last, so the wish for a screen is already recorded when the sign-in reports back.
    gn->login(true);
}

void mainScene::onCommunityButton(const std::string& linkKey) {
    tap();
    // An address the publisher has not set opens nothing, and needs no probe.
    const std::string& link = translations().get(linkKey);
    if (link.empty()) return;
    // Checked before the address is opened, so a player without a connection gets the game's own
    // dialog.
    if (!f().checkNetworkConnection()) {
        showModal("noInternet");
        return;
    }
    engine::sys().openURL(link);
}

void mainScene::onMusicSwitch() {
    tap();
    auto& values = gv();
    // Any value other than 1 turns into 1, so a setting that was never stored is switched on by
    // the first tap. The value in memory changes first, then the music follows, and the database
    // comes last.
    values.playMusic = values.playMusic == 1 ? 0 : 1;
    if (values.playMusic == 1)
        daudio().playRandomGameMusic();
    else
        daudio().stop(DAudio::kMusicChannel);
    db().writeOneValueToSettingsTbl("playMusic", values.playMusic);
}

// The sound switch stays silent when it switches the sound off. In a tester's build its tenth
// tap since the menu was built opens every pack and level; a child's taps never do.
void mainScene::onSoundSwitch() {
    auto& values = gv();
    values.playSound = values.playSound == 1 ? 0 : 1;
    // The setting has been flipped by now, so the click is heard when sound comes on.
    if (values.playSound == 1) tap();
    db().writeOneValueToSettingsTbl("playSound", values.playSound);
    // The counter stands first in the test, so it rises with each tap in any build. Only the tenth
    // gets past: taps 1 to 9, and 11 onwards, end here. Ten flips also leave playSound as it was
    // before the first.
    if (++soundTaps_ != kUnlockTaps || !config::testerUnlock) return;
    auto& d = db();
    // Both changes go into one transaction, so packs and levels are opened together.
    d.beginTransaction();
    d.cheatOpenPacks();
    d.cheatOpenLevels();
    d.commit();
    enableButtons(false);
    engine::scenes().gotoScene("selectPack");
}

// The amount is only passed on to the dialog. The balance itself is read back from the database,
// which already holds the credited coins, so nothing is added twice.
void mainScene::showAddCoinsDialog(int addCoins) {
    setBalance(db().readOneValueFromSettingsTbl("coins"));
    showModal("addCoins", {{"addCoins", addCoins}});
}

// Like the other getters that go through a button or switch, this gives null before create and
// after destroy.
engine::GroupPtr mainScene::playButton() const {
    return playBtn_ ? playBtn_->getImgGroup() : nullptr;
}
engine::GroupPtr mainScene::infoButton() const {
    return iBtn_ ? iBtn_->getImgGroup() : nullptr;
}
// Returns the whole group with cart, balance and badge, not just the button's own picture.
engine::GroupPtr mainScene::storeButton() const {
    return storeGroup_;
}
engine::GroupPtr mainScene::musicSwitch() const {
    return musicSwitch_ ? musicSwitch_->getImgGroup() : nullptr;
}
engine::GroupPtr mainScene::soundSwitch() const {
    return soundSwitch_ ? soundSwitch_->getImgGroup() : nullptr;
}
// Counts from the left: 0 achievements, 1 rankings, 2 and 3 the community buttons, even when these
// are hidden. The range is tested before the array is read, so any other index gives null.
engine::GroupPtr mainScene::shelfButton(int i) const {
    const std::unique_ptr<button>* all[] = {&achBtn_, &leadBtn_, &vkBtn_, &fBtn_};
    if (i < 0 || i > 3 || !*all[i]) return nullptr;
    return (*all[i])->getImgGroup();
}

}  // namespace zorvel
