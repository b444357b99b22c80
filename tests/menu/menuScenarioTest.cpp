// The main menu through the headless driver on the shipped database: from the launch screen to
// the menu, the daily-puzzle clock, the switches and the hidden unlock, the buttons that open the
// other screens and the phone's game services, the coins from a video and the back key.

#include <algorithm>

#include "menuFixture.h"
#include "platform/app.h"
#include "platform/driver.h"
#include "platform/system.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"

namespace menu_test {
namespace {

const std::string kTap = "sounds/tap.mp3";
const std::string kAlarm = "sounds/alarm_clock.mp3";

// Keeps one flag per pack rather than a sum, so a comparison also notices one pack opening while
// another closes.
std::vector<int> packOpenFlags() {
    std::vector<int> flags;
    for (const auto& p : zorvel::db().readPackAllString()) flags.push_back(p.open);
    return flags;
}

// Adds up the open flags of the levels in each pack. Packs are numbered from 1, so the loop runs
// from 1 up to and including the number of packs.
int openLevels() {
    int n = 0;
    for (int pack = 1; pack <= static_cast<int>(zorvel::db().readLevelsAtPack().size()); ++pack)
        for (const auto& l : zorvel::db().readLevelAllStringWherePack(pack)) n += l.open;
    return n;
}

// The picture a two-state switch shows: 1 (first, on) or 2 (second, off).
int switchPicture(const engine::GroupPtr& g) {
    // Children: the hit rectangle, the first picture, the second picture.
    return g->childAt(1)->visible ? 1 : 2;
}

TEST_F(MenuTest, ConsentAndAgeStoredGoStraightToTheMenuWithServicesStarted) {
    fakeAds->videoLoaded = true;
    launch();
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(engine::scenes().findScene("launch"), nullptr) << "the menu removes the launch scene";
    EXPECT_EQ(network.calls, std::vector<std::string>{"init"});
    EXPECT_TRUE(zorvel::ads().isLoadedRewarded()) << "adverts started";
    // Every control carries its name and the balance shows the stored coins.
    // The community button only once the publisher has set its page (see below).
    for (const char* name : {"playBtn", "iBtn", "achBtn", "leadBtn", "storeBtn", "dailyPuzzle", "musicSwitch",
                             "soundSwitch", "eyes", "balance"})
        EXPECT_NE(engine::findShown(engine::stage(), name, false), nullptr) << name;
    EXPECT_EQ(menu().balanceText()->text(), std::to_string(setting("coins")));
    // The clock starts dimmed, without its dot; the second community button is not there to tap.
    EXPECT_DOUBLE_EQ(menu().clockGroup()->alpha, 0.3);
    EXPECT_EQ(engine::findShown(engine::stage(), "clockDot", false), nullptr);
    EXPECT_NE(tryRun("tapName fBtn"), "");
    const auto fb = menu().shelfButton(3);
    const auto p = fb->localToContent({0, 0});
    run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(engine::sys().lastOpenedURL(), "");
}

TEST_F(MenuTest, ClockComesAliveWhenTheDailyPuzzleIsAvailable) {
    struct Case {
        std::string name;
        int completed;
        bool video;
        std::int64_t sinceLast;  // seconds since the last daily puzzle; -1 = never played
        bool available;
    };
    const std::vector<Case> cases = {
        {"two levels", 2, true, -1, false},
        {"three levels, never played", 3, true, -1, true},
        {"three levels, no video", 3, false, -1, false},
        {"exactly a day after the last", 3, true, 86400, false},
        {"a day and a second after", 4, true, 86401, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completeLevels(c.completed);
        setSetting("dailyPuzzleTime", c.sinceLast < 0 ? 0 : kNow - c.sinceLast);
        run("clock " + std::to_string(kNow));
        fakeAds->videoLoaded = c.video;
        launch();
        advance(1900);
        EXPECT_FALSE(menu().dailyPuzzleIsAvailable())
            << "the first check comes 2000 ms after the menu appears";
        advance(200);
        EXPECT_EQ(menu().dailyPuzzleIsAvailable(), c.available);
        EXPECT_EQ(menu().isRinging(), c.available);
        EXPECT_EQ(timesPlayed(kAlarm), c.available ? 1 : 0);
        EXPECT_DOUBLE_EQ(menu().clockGroup()->alpha, c.available ? 1 : 0.3);
        EXPECT_EQ(engine::findShown(engine::stage(), "clockDot", false) != nullptr, c.available);
        advance(10000);
        EXPECT_EQ(timesPlayed(kAlarm), c.available ? 2 : 0) << "it rings again every 10 s";
        run("tapName dailyPuzzle");
        if (c.available) {
            EXPECT_EQ(currentName(), "selectTheme");
            EXPECT_EQ(lastAsked("selectTheme")->params, engine::Params::object());
        } else {
            ASSERT_EQ(overlayName(), "dailyPuzzleDisabled");
            EXPECT_EQ(lastAsked("dailyPuzzleDisabled")->params,
                      (engine::Params{{"completedLevels", c.completed},
                                      {"dailyPuzzleTime", setting("dailyPuzzleTime")}}));
        }
        TearDown();
        SetUp();
    }
}

// The first check must not settle the matter: the menu has to keep checking for as long as it is
// shown.
TEST_F(MenuTest, AVideoThatLoadsWhileTheMenuIsShownWakesTheClock) {
    completeLevels(3);
    launch();
    // Long enough for the first check at 2000 ms and later ones to find no video.
    advance(6000);
    EXPECT_FALSE(menu().dailyPuzzleIsAvailable());
    fakeAds->videoLoaded = true;
    advance(2000);
    EXPECT_TRUE(menu().dailyPuzzleIsAvailable());
    EXPECT_EQ(timesPlayed(kAlarm), 1);
    // Leaving stops the ring for good.
    leave();
    // At one ring every 10 s, a timer that had survived the menu would have rung about three more
    // times.
    advance(30000);
    EXPECT_EQ(timesPlayed(kAlarm), 1);
}

// The taps are counted per menu: nine in the first, then one and eight in the second, and only the
// tenth there opens everything.
TEST_F(MenuTest, TenTapsOnTheSoundSwitchSinceTheMenuWasBuiltOpenEverything) {
    gotoMenu();
    const auto packsBefore = packOpenFlags();
    const int levelsBefore = openLevels();
    ASSERT_EQ(levelsBefore, 1) << "a first start opens pack 1 level 1 only";
    // One short of the ten that unlock.
    for (int i = 0; i < 9; ++i) tapName("soundSwitch");
    // Leaving and coming back builds the menu afresh: the count starts again.
    leave();
    gotoMenu();
    // Read only now, because nine taps are an odd number and have left the switch opposite to
    // where it began.
    const std::int64_t soundBefore = setting("playSound");
    // This would be the tenth tap if the count had survived the rebuild.
    tapName("soundSwitch");
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(packOpenFlags(), packsBefore);
    EXPECT_EQ(openLevels(), levelsBefore);
    for (int i = 0; i < 8; ++i) tapName("soundSwitch");
    EXPECT_EQ(currentName(), "mainScene") << "nine taps since the rebuild";
    EXPECT_EQ(openLevels(), levelsBefore);
    tapName("soundSwitch");
    EXPECT_EQ(currentName(), "selectPack");
    for (int open : packOpenFlags()) EXPECT_EQ(open, 1);
    // With each level open, the sum of the flags must equal the number of levels over all packs.
    int allLevels = 0;
    for (int n : zorvel::db().readLevelsAtPack()) allLevels += n;
    EXPECT_EQ(openLevels(), allLevels);
    EXPECT_EQ(zorvel::db().countCompletedLevels(), 0) << "completion stays as it was";
    // Ten taps since the rebuild: the sound is back where it was before the first of them.
    EXPECT_EQ(setting("playSound"), soundBefore);
    // The stored setting and the game-wide value are separate copies and have to change together.
    EXPECT_EQ(zorvel::gv().playSound, soundBefore);
}

// The tap sound follows the new state of the switch, not the old: the tap that turns it off is
// silent and the one that turns it on is heard.
TEST_F(MenuTest, SwitchingTheSoundOffIsSilentAndOnPlaysTheTap) {
    ASSERT_EQ(setting("playSound"), 1);
    gotoMenu();
    const auto sw = menu().soundSwitch();
    EXPECT_EQ(switchPicture(sw), 1);
    // Drops the sounds recorded while the menu was starting, so that only the taps below are
    // counted.
    audio->played.clear();
    tapName("soundSwitch");
    EXPECT_EQ(zorvel::gv().playSound, 0);
    EXPECT_EQ(setting("playSound"), 0);
    EXPECT_EQ(timesPlayed(kTap), 0);
    EXPECT_EQ(switchPicture(sw), 2);
    tapName("soundSwitch");
    EXPECT_EQ(zorvel::gv().playSound, 1);
    EXPECT_EQ(setting("playSound"), 1);
    EXPECT_EQ(timesPlayed(kTap), 1);
    EXPECT_EQ(switchPicture(sw), 1);
    // A menu built with the sound off shows the off picture.
    tapName("soundSwitch");
    leave();
    gotoMenu();
    EXPECT_EQ(switchPicture(menu().soundSwitch()), 2);
}

TEST_F(MenuTest, MusicSwitchStopsAndRestartsTheMusic) {
    ASSERT_EQ(setting("playMusic"), 1);
    zorvel::gv().playMusic = 1;
    gotoMenu();
    // Channel 1 carries the music; the switch is judged by whether that channel plays, not only by
    // the stored setting.
    EXPECT_TRUE(engine::audio().isChannelPlaying(1)) << "the menu starts the music";
    const auto sw = menu().musicSwitch();
    tapName("musicSwitch");
    EXPECT_EQ(zorvel::gv().playMusic, 0);
    EXPECT_EQ(setting("playMusic"), 0);
    EXPECT_FALSE(engine::audio().isChannelPlaying(1));
    EXPECT_EQ(switchPicture(sw), 2);
    tapName("musicSwitch");
    EXPECT_EQ(zorvel::gv().playMusic, 1);
    EXPECT_EQ(setting("playMusic"), 1);
    EXPECT_TRUE(engine::audio().isChannelPlaying(1));
    EXPECT_EQ(switchPicture(sw), 1);
    // Without music the menu stays quiet when it appears.
    tapName("musicSwitch");
    // The switch is now off, and the setting has to outlive the menu: the next one must neither
    // start the music nor show the on picture.
    leave();
    gotoMenu();
    EXPECT_FALSE(engine::audio().isChannelPlaying(1));
    EXPECT_EQ(switchPicture(menu().musicSwitch()), 2);
}

TEST_F(MenuTest, GameServicesButtonsSignInWhenNeededAndNeedTheNetwork) {
    struct Case {
        std::string name;
        std::string button;
        bool reachable;
        bool connected;
        bool signInWorks;
        std::vector<std::string> calls;
        bool flagLeftSet;
        std::string overlay;
    };
    const std::vector<Case> cases = {
        {"achievements, signed in", "achBtn", true, true, true, {"showAchievements"}, false, ""},
        {"leaderboard, signed in", "leadBtn", true, true, true, {"showLeaderboard"}, false, ""},
        {"achievements, sign-in works",
         "achBtn",
         true,
         false,
         true,
         {"login true", "showAchievements"},
         false,
         ""},
        {"leaderboard, sign-in works",
         "leadBtn",
         true,
         false,
         true,
         {"login true", "showLeaderboard"},
         false,
         ""},
        {"achievements, sign-in fails", "achBtn", true, false, false, {"login true"}, true, ""},
        {"leaderboard, sign-in fails", "leadBtn", true, false, false, {"login true"}, true, ""},
        {"achievements, no network", "achBtn", false, true, true, {}, false, "noInternet"},
        {"leaderboard, no network", "leadBtn", false, false, true, {}, false, "noInternet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gotoMenu();
        setReachable(c.reachable);
        network.calls.clear();
        network.connected = c.connected;
        network.signInWorks = c.signInWorks;
        tapName(c.button);
        EXPECT_EQ(network.calls, c.calls);
        const bool flag =
            c.button == "achBtn" ? network.showAchievementsAfterLogin : network.showLeaderboardAfterLogin;
        EXPECT_EQ(flag, c.flagLeftSet) << "a failed sign-in keeps the wish for the next one";
        EXPECT_EQ(overlayName(), c.overlay);
        if (!c.overlay.empty()) {
            EXPECT_EQ(lastAsked(c.overlay)->params, engine::Params::object());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MenuTest, CommunityButtonOpensItsPageOnlyWithTheNetwork) {
    // The publisher has not set the address yet: the button would do nothing, so it is not there
    // (its place on the shelf stays), and a finger on its place opens and probes nothing.
    gotoMenu();
    setReachable(false);
    EXPECT_NE(tryRun("tapName vkBtn"), "");
    ASSERT_TRUE(menu().shelfButton(2));
    const auto place = engine::contentCentre(*menu().shelfButton(2));
    run("tap " + std::to_string(place.x) + " " + std::to_string(place.y));
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(engine::sys().lastOpenedURL(), "");
    leave();

    setText("VK-Group", "https://example.org/zorvel");
    gotoMenu();
    tapName("vkBtn");
    EXPECT_EQ(overlayName(), "noInternet");
    EXPECT_EQ(engine::sys().lastOpenedURL(), "");
    run("hideOverlay");
    setReachable(true);
    tapName("vkBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(engine::sys().lastOpenedURL(), "https://example.org/zorvel");
}

TEST_F(MenuTest, ButtonsOpenTheirScreens) {
    struct Case {
        std::string button;
        std::string overlay;  // or, when empty, the scene below
        std::string scene;
    };
    const std::vector<Case> cases = {
        {"storeBtn", "addCoinsRewarded", "mainScene"},
        {"iBtn", "about", "mainScene"},
        {"playBtn", "", "selectPack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        gotoMenu();
        // Sounds from the menu's start are dropped, so the count of 1 belongs to this button.
        audio->played.clear();
        tapName(c.button);
        EXPECT_EQ(timesPlayed(kTap), 1);
        EXPECT_EQ(overlayName(), c.overlay);
        EXPECT_EQ(currentName(), c.scene);
        // An overlay leaves the menu as the current scene, so the log is searched for the overlay
        // when there is one and for the new scene otherwise.
        const auto& name = c.overlay.empty() ? c.scene : c.overlay;
        ASSERT_TRUE(lastAsked(name));
        EXPECT_EQ(lastAsked(name)->params, engine::Params::object());
        TearDown();
        SetUp();
    }
}

TEST_F(MenuTest, DisabledButtonsIgnoreTaps) {
    completeLevels(3);
    fakeAds->videoLoaded = true;
    gotoMenu();
    advance(2000);
    ASSERT_TRUE(menu().dailyPuzzleIsAvailable());
    menu().enableButtons(false);
    const std::int64_t sound = setting("playSound"), music = setting("playMusic");
    for (const char* name :
         {"playBtn", "iBtn", "achBtn", "leadBtn", "storeBtn", "dailyPuzzle", "musicSwitch", "soundSwitch"}) {
        network.calls.clear();
        // The driver's tapName refuses a node that takes no touches; a finger does not ask.
        EXPECT_NE(tryRun(std::string("tapName ") + name), "") << name;
        const auto p = engine::contentCentre(*engine::findShown(engine::stage(), name, false));
        run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
        EXPECT_EQ(overlayName(), "") << name;
        EXPECT_EQ(currentName(), "mainScene") << name;
        EXPECT_TRUE(network.calls.empty()) << name;
    }
    EXPECT_EQ(setting("playSound"), sound);
    EXPECT_EQ(setting("playMusic"), music);
    menu().enableButtons(true);
    tapName("storeBtn");
    EXPECT_EQ(overlayName(), "addCoinsRewarded");
}

TEST_F(MenuTest, ShowAddCoinsDialogReReadsTheBalanceAndOpensTheMessage) {
    setSetting("coins", 7);
    gotoMenu();
    EXPECT_EQ(menu().balanceText()->text(), "7");
    // The coins-for-video overlay has credited the video's coins to the stored balance.
    setSetting("coins", 57);
    // The 50 is only passed on to the message; the balance is read from the database. If the menu
    // credited the coins itself, the text would show 107 instead of 57.
    menu().showAddCoinsDialog(50);
    advance(20);
    EXPECT_EQ(menu().balanceText()->text(), "57");
    EXPECT_EQ(overlayName(), "addCoins");
    EXPECT_EQ(lastAsked("addCoins")->params, (engine::Params{{"addCoins", 50}}));
}

// The flag belongs to one entry into the menu, so returning with false must not bring the overlay
// back.
TEST_F(MenuTest, AllLevelsCompleteOpensItsOverlayOverTheMenu) {
    gotoMenu(true);
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(overlayName(), "allLevelsComplete");
    EXPECT_EQ(lastAsked("allLevelsComplete")->params, engine::Params::object());
    leave();
    gotoMenu(false);
    EXPECT_EQ(overlayName(), "");
}

// The key goes to the overlay first, so the first press only closes it and the second reaches the
// menu. In the headless app the exit is a request that can be read, and the test goes on running.
TEST_F(MenuTest, BackKeyExitsTheGameUnlessAnOverlayIsOpen) {
    gotoMenu();
    tapName("iBtn");
    run("back");
    EXPECT_FALSE(engine::sys().exitRequested()) << "the overlay takes the key";
    EXPECT_EQ(overlayName(), "");
    run("back");
    EXPECT_TRUE(engine::sys().exitRequested());
}

// With the game's own overlays in place of the stand-ins: the parameters the menu passes are the
// ones they read.
TEST_F(MenuTest, TheGamesOwnOverlaysReadWhatTheMenuPasses) {
    zorvel::registerAllScenes();
    launch();
    ASSERT_EQ(currentName(), "mainScene");
    const auto& t = zorvel::translations();
    tapName("dailyPuzzle");
    ASSERT_EQ(overlayName(), "dailyPuzzleDisabled");
    EXPECT_NE(engine::findShown(engine::stage(), t.get("DailyPuzzleNotCompleteOnePack"), true), nullptr);
    run("back");
    advance(500);
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(currentName(), "mainScene");

    setSetting("coins", 57);
    menu().showAddCoinsDialog(50);
    advance(500);
    ASSERT_EQ(overlayName(), "addCoins");
    EXPECT_EQ(menu().balanceText()->text(), "57");
    EXPECT_NE(
        engine::findShown(engine::stage(),
                          t.get("AddCoins-1") + "50 " + t.get("Banana-many") + t.get("AddCoins-2"), true),
        nullptr);
}

// Coins for a video bought from the menu's coins button: the balance on the menu follows the
// stored one and the coins message says how many came; a video closed early changes nothing.
TEST_F(MenuTest, CoinsForAVideoShowOnTheMenu) {
    zorvel::registerAllScenes();
    setSetting("coins", 7);
    fakeAds->videoLoaded = true;
    launch();
    ASSERT_EQ(menu().balanceText()->text(), "7");
    const auto& t = zorvel::translations();

    tapName("storeBtn");
    ASSERT_EQ(overlayName(), "addCoinsRewarded");
    tapName("videoBtn");
    fakeAds->listener({.phase = "closed", .type = engine::sdk::AdType::Rewarded, .height = std::nullopt});
    advance(500);
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(setting("coins"), 7);
    EXPECT_EQ(menu().balanceText()->text(), "7");

    network.calls.clear();
    tapName("storeBtn");
    tapName("videoBtn");
    fakeAds->listener(
        {.phase = "playbackEnded", .type = engine::sdk::AdType::Rewarded, .height = std::nullopt});
    advance(500);
    EXPECT_EQ(setting("coins"), 57);
    EXPECT_EQ(network.calls, std::vector<std::string>{"changeValue 50"});
    ASSERT_EQ(overlayName(), "addCoins");
    EXPECT_EQ(menu().balanceText()->text(), "57");
    EXPECT_NE(
        engine::findShown(engine::stage(),
                          t.get("AddCoins-1") + "50 " + t.get("Banana-many") + t.get("AddCoins-2"), true),
        nullptr);
}

// The coins button promises a video only where one can be shown: the advert badge rides on it
// with an advertising network and is absent from the desktop as shipped.
TEST_F(MenuTest, TheCoinsButtonCarriesTheAdvertBadgeOnlyWhereAdvertsAreOffered) {
    auto badge = [] { return engine::findShown(engine::stage(), "ad_label_yellow", false); };
    launch();
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->parent(), engine::findByName(engine::stage(), "store"));
    leave();
    engine::sdk::setAdMediation(std::make_shared<engine::sdk::NoAdverts>());
    gotoMenu();
    ASSERT_EQ(currentName(), "mainScene");
    EXPECT_EQ(badge(), nullptr);
}

// What a new player meets from the launch screen: the terms, the age, then the menu with the
// services started; from there the play button reaches pack selection and back.
TEST_F(MenuTest, ANewPlayerMeetsTheTermsThenTheAgeThenTheMenu) {
    zorvel::registerAllScenes();
    setSetting("policyAndTerms", 0);
    setSetting("playerAge", 0);
    launch();
    EXPECT_EQ(overlayName(), "termsAndPrivacy");
    EXPECT_TRUE(network.calls.empty()) << "nothing starts before consent and age";
    tapName("acceptBtn");
    advance(500);
    EXPECT_EQ(overlayName(), "selectAge");
    for (const char* key : {"key2", "key5", "okKey"}) tapName(key);
    advance(1000);
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(overlayName(), "");
    EXPECT_EQ(network.calls, std::vector<std::string>{"init"});
    tapName("playBtn");
    advance(1500);
    EXPECT_EQ(currentName(), "selectPack");
    run("back");
    advance(1500);
    EXPECT_EQ(currentName(), "mainScene");
}

// Once the menu has appeared the eyes drift left and down and back, and the play button pulses
// between its size and a tenth more.
TEST_F(MenuTest, EyesDriftAndThePlayButtonPulses) {
    gotoMenu();
    const auto eyes = menu().eyes();
    const double x0 = eyes->x, y0 = eyes->y, w = eyes->width, h = eyes->height;
    double minX = x0, maxY = y0, minScale = 2, maxScale = 0;
    for (int step = 0; step < 120; ++step) {
        advance(100);
        minX = std::min(minX, eyes->x);
        maxY = std::max(maxY, eyes->y);
        EXPECT_GE(eyes->x, x0 - 0.15 * w - 1e-6);
        EXPECT_LE(eyes->y, y0 + 0.35 * h + 1e-6);
        const double scale = menu().playButton()->xScale;
        minScale = std::min(minScale, scale);
        maxScale = std::max(maxScale, scale);
    }
    EXPECT_NEAR(minX, x0 - 0.15 * w, 0.05 * w);
    EXPECT_NEAR(maxY, y0 + 0.35 * h, 0.05 * h);
    EXPECT_NEAR(minScale, 1, 0.01);
    EXPECT_NEAR(maxScale, 1.1, 0.01);
}

}  // namespace
}  // namespace menu_test
