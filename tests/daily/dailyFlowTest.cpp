// The daily puzzle from the wheel through the video, the spin, the puzzle and the end screen back
// to the menu, and the ways it can go astray: a clip closed early, no clip at all, callbacks that
// come twice, the back key, a reward that cannot be stored, the theme cycle and its reset.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "dailyFixture.h"
#include "platform/app.h"
#include "platform/display.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"

namespace daily_test {
namespace {

using zorvel::db;

// Coins come from two places: one for each puzzle word and ten from the end screen. Starting at
// 100, a puzzle of 6 words ends at 100 + 6 + 10 = 116.
TEST_F(DailyTest, TheWholeDailyFlowFromTheWheelToTheMenu) {
    setSetting("coins", 100);
    openWheel();
    auto* wheel = wheelScene();
    ASSERT_TRUE(wheel);
    const auto theme = wheel->theme();
    ASSERT_GT(theme.id, 0);
    EXPECT_EQ(usedThemes(), std::vector<int>{theme.id}) << "drawn and marked used before any video";
    // The draw settles the outcome before the spin: the drum later halts on this theme, whenever
    // Stop is tapped.
    EXPECT_EQ(wheel->wheel()->themeIds().front(), theme.id);
    EXPECT_TRUE(shown("playBtn"));
    EXPECT_TRUE(shown("backBtn"));
    EXPECT_FALSE(shown("stopBtn"));
    EXPECT_TRUE(shown("lights"));
    EXPECT_FALSE(wheel->lights()->turning()) << "the lights stand still on the wheel screen";
    EXPECT_NE(std::find(fakeAnalytics->events.begin(), fakeAnalytics->events.end(), "PLAY_DAILY_PUZZLE"),
              fakeAnalytics->events.end());

    run("tapName playBtn");
    EXPECT_EQ(house->lastPlacement(), "RewardedReplayDaily");
    EXPECT_FALSE(shown("playBtn"));
    EXPECT_FALSE(shown("backBtn"));
    EXPECT_EQ(setting("dailyPuzzleTime"), 0) << "nothing is stamped before the clip is watched";
    // The clock moves between the tap on Go and the end of the clip, so the stamp shows which
    // moment was taken: kNow + 30 is the end, kNow would be the tap.
    run("clock " + std::to_string(kNow + 30));
    run("ads rewarded watch");
    advance(20);
    EXPECT_EQ(setting("dailyPuzzleTime"), kNow + 30);
    EXPECT_TRUE(wheel->wheel()->spinning());
    EXPECT_TRUE(shown("stopBtn"));

    advance(1000);
    stopAndStartPuzzle();
    ASSERT_EQ(currentName(), "gameScene");
    EXPECT_FALSE(engine::scenes().findScene("selectTheme"));
    auto& g = play();
    ASSERT_TRUE(g.dailyImage());
    EXPECT_EQ(g.dailyImage()->frontTitle()->text(), theme.name);
    // Counted before solving, as the list of remaining words shrinks with each word found.
    const int words = static_cast<int>(g.remainingWords().size());
    ASSERT_GT(words, 0);

    solveByReading();
    advance(2100);
    ASSERT_EQ(currentName(), "levelEndThemes");
    EXPECT_FALSE(engine::scenes().findScene("gameScene"));
    EXPECT_EQ(setting("coins"), 100 + words + 10);
    EXPECT_NE(std::find(network.calls.begin(), network.calls.end(), "changeValue 10"), network.calls.end());
    EXPECT_EQ(setting("dailyPuzzleTime"), kNow + 30) << "the end screen does not stamp the day";

    ASSERT_TRUE(endScene()->lights());
    EXPECT_TRUE(endScene()->lights()->turning());
    advance(4600);
    EXPECT_TRUE(shown("okBtn"));
    EXPECT_TRUE(shown("lights"));
    run("tapName okBtn");
    advance(20);
    ASSERT_EQ(currentName(), "mainScene");
    auto menu = lastAsked("mainScene");
    ASSERT_TRUE(menu);
    // The fallback is true, so a menu opened without the parameter fails here just as one opened
    // with true does.
    EXPECT_EQ(menu->params.value("allLevelsComplete", true), false);
    EXPECT_EQ(setting("coins"), 100 + words + 10);
}

TEST_F(DailyTest, WheelScreenShowsItsPiecesAndTheHaltedThemeInThePrompt) {
    openWheel();
    auto* wheel = wheelScene();
    ASSERT_TRUE(wheel);
    const auto& values = zorvel::gv();
    EXPECT_NEAR(wheel->wheel()->getImgGroup()->x, values.W / 2, 1e-6) << "slid in to the centre";
    const auto ids = wheel->wheel()->themeIds();
    // A set drops repeats: eight places with one theme on two of them would give 7.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 8u) << "eight different themes";
    EXPECT_TRUE(shown("ad_label_yellow"));
    EXPECT_TRUE(shown("video"));
    spinWithVideo();
    run("tapName stopBtn");
    EXPECT_FALSE(shown("stopBtn"));
    for (int i = 0; i < 200 && !wheel->wheel()->halted(); ++i) advance(100);
    ASSERT_TRUE(wheel->wheel()->halted());
    const double a = wheel->wheel()->drumAngle();
    // The angle wraps at a full turn, so a halt close to 0 may read from either side: 4 and 356
    // both pass, 20 does not.
    EXPECT_TRUE(a < 10 || a > 350) << a;
    EXPECT_EQ(wheel->prompt()->text(), zorvel::translations().get("Theme") + "\n" + wheel->theme().name);
    // The loop above steps by 100 ms, so the halt may be up to 100 ms old when it is noticed.
    // After 1100 more, at most 1200 have passed and the wheel is still up; the next 200 carry the
    // time past the mark in any case.
    advance(1100);
    EXPECT_EQ(currentName(), "selectTheme") << "1200 ms pass before the game starts";
    advance(200);
    EXPECT_EQ(currentName(), "gameScene");
    auto& g = play();
    ASSERT_TRUE(g.dailyImage());
}

TEST_F(DailyTest, BackKeyOnTheWheelOnlyTapsAndBackButtonLeavesBurningTheTheme) {
    openWheel();
    const int theme = wheelScene()->theme().id;
    run("back");
    advance(100);
    EXPECT_EQ(currentName(), "selectTheme");
    spinWithVideo();
    advance(500);
    run("back");
    advance(100);
    EXPECT_EQ(currentName(), "selectTheme") << "nor while the wheel spins";
    leave();

    openWheel();
    const int second = wheelScene()->theme().id;
    // The first theme was marked used when it was drawn, so the second visit cannot draw it again,
    // even though its puzzle was never played.
    EXPECT_NE(second, theme);
    run("tapName backBtn");
    advance(20);
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(lastAsked("mainScene")->params.value("allLevelsComplete", true), false);
    // Searched rather than compared whole, because the theme of the first visit is in the list as
    // well.
    const auto used = usedThemes();
    EXPECT_NE(std::find(used.begin(), used.end(), second), used.end()) << "leaving by Back burns the theme";
}

// A clip closed early, or none to show, returns to the menu with the day still open.
TEST_F(DailyTest, NoWatchedVideoReturnsToTheMenuWithTheDayStillOpen) {
    struct Case {
        const char* name;
        bool available;
    };
    for (const Case c : {Case{"closed early", true}, Case{"no clip ready", false}}) {
        SCOPED_TRACE(c.name);
        // Neither 0 nor the clock's value, so a stamp that was cleared and one that was renewed
        // would both show.
        setSetting("dailyPuzzleTime", 5);
        openWheel();
        const int theme = wheelScene()->theme().id;
        // Withdrawn only after the wheel is up, so the tap on Go is what meets the missing clip.
        if (!c.available) run("ads rewarded unavailable");
        run("tapName playBtn");
        if (c.available) run("ads rewarded close");
        advance(20);
        EXPECT_EQ(currentName(), "mainScene");
        EXPECT_EQ(setting("dailyPuzzleTime"), 5);
        const auto used = usedThemes();
        EXPECT_NE(std::find(used.begin(), used.end(), theme), used.end());
        run("ads rewarded available");
        leave();
    }
}

// A database without themes has nothing to draw: Go spends no video and returns to the menu.
TEST_F(DailyTest, WithoutThemesGoReturnsToTheMenuWithoutAVideo) {
    sql("DELETE FROM themes");
    openWheel();
    EXPECT_EQ(wheelScene()->theme().id, 0);
    run("tapName playBtn");
    // Asked right after the tap, before time moves on, so a clip put up even briefly would be
    // seen.
    EXPECT_FALSE(house->shownFullScreen());
    advance(20);
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(setting("dailyPuzzleTime"), 0);
}

// Callbacks the SDK sends twice, or after the player has left, change nothing more.
TEST_F(DailyTest, RepeatedAdvertCallbacksStampAndSpinOnce) {
    openWheel();
    engine::sdk::setAdMediation(fakeAds);
    fakeAds->videoLoaded = true;
    // The layer has to be started again after the swap, so that it registers its listener with the
    // fake. The test then plays the SDK's part by calling that listener itself, in whatever order
    // and number it likes.
    startAds();
    run("tapName playBtn");
    ASSERT_TRUE(fakeAds->listener);
    const engine::sdk::AdEvent ended{"playbackEnded", engine::sdk::AdType::Rewarded, {}};
    const engine::sdk::AdEvent closed{"closed", engine::sdk::AdType::Rewarded, {}};
    fakeAds->listener(ended);
    const auto stamp = setting("dailyPuzzleTime");
    EXPECT_EQ(stamp, kNow);
    // With the clock moved on, a second stamp would read kNow + 100 and could not pass for the
    // first.
    run("clock " + std::to_string(kNow + 100));
    fakeAds->listener(ended);
    fakeAds->listener(closed);
    fakeAds->listener(closed);
    advance(20);
    EXPECT_EQ(setting("dailyPuzzleTime"), stamp);
    EXPECT_EQ(currentName(), "selectTheme") << "a close after the reward does not leave";
    EXPECT_TRUE(wheelScene()->wheel()->spinning());
    leave();
    // The fake still holds the listener after the wheel is gone, so these calls arrive with no
    // screen to act on; they must neither stamp the day nor fail.
    fakeAds->listener(ended);
    fakeAds->listener(closed);
    advance(20);
    EXPECT_EQ(setting("dailyPuzzleTime"), stamp);
}

TEST_F(DailyTest, TheThemeCycleDrawsAllFourteenOnceThenStartsAfresh) {
    const auto all = db().readAllValueFromThemesTable();
    ASSERT_EQ(all.size(), 14u);
    std::set<int> drawn;
    // Each round only opens the wheel and goes back, which is enough to use up a theme. Fourteen
    // rounds leaving fourteen different ids means no theme came twice.
    for (size_t i = 0; i < all.size(); ++i) {
        openWheel();
        drawn.insert(wheelScene()->theme().id);
        run("tapName backBtn");
        advance(20);
    }
    EXPECT_EQ(drawn.size(), 14u) << "none twice in a cycle";
    EXPECT_EQ(usedThemes().size(), 14u);
    // The fifteenth draw finds every theme used. The flags are cleared and the new theme is marked
    // after that, which leaves one used theme and not none or fourteen.
    openWheel();
    const int next = wheelScene()->theme().id;
    EXPECT_EQ(usedThemes(), std::vector<int>{next}) << "the reset clears every flag before the draw";
}

// The end screen grants once whatever is tapped or pressed, and at any moment of its sequence the
// back key returns to the menu.
TEST_F(DailyTest, EndScreenGrantsOnceAndBackLeavesAtAnyMoment) {
    // The moments are: just built, twice in the middle of the sequence, and after the buttons have
    // come. The Ok button can be tapped only in the last, hence the test against 4500 below.
    for (double at : {0.0, 2600.0, 4200.0, 6000.0}) {
        SCOPED_TRACE(at);
        setSetting("coins", 50);
        run("goto levelEndThemes");
        EXPECT_EQ(setting("coins"), 60) << "granted as it is built";
        advance(at);
        if (at >= 4500) tapTwice("okBtn");
        // Pressed twice so that the second press meets whatever the first one left, the menu
        // included.
        run("back");
        run("back");
        advance(20);
        EXPECT_EQ(currentName(), "mainScene");
        EXPECT_EQ(setting("coins"), 60);
        // Time enough for any timer left over from the end screen to run out; none may pay again.
        advance(6000);
        EXPECT_EQ(setting("coins"), 60);
    }
}

TEST_F(DailyTest, ReplayIsOfferedOnlyWithAVideoReadyAndDrawsANewTheme) {
    run("ads rewarded unavailable");
    run("goto levelEndThemes");
    EXPECT_FALSE(endScene()->replayOffered());
    run("ads rewarded available");
    advance(6000);
    EXPECT_TRUE(shown("okBtn"));
    EXPECT_FALSE(shown("rewardedBtn")) << "decided when the screen was set up";
    leave();

    run("goto levelEndThemes");
    EXPECT_TRUE(endScene()->replayOffered());
    advance(6000);
    ASSERT_TRUE(shown("rewardedBtn"));
    tapTwice("rewardedBtn");
    advance(20);
    EXPECT_EQ(currentName(), "selectTheme");
    EXPECT_FALSE(engine::scenes().findScene("levelEndThemes"));
    // The end screen was opened directly and draws nothing itself, so the one used theme is the
    // replay's. A double tap that opened the wheel twice would have used two.
    EXPECT_EQ(usedThemes().size(), 1u);
    EXPECT_EQ(setting("dailyPuzzleTime"), 0) << "the next spin needs its own video";
}

// The daily coins refused by a passing fault are not announced, and are paid when the buttons
// come once the fault has passed: once, whatever happens after.
TEST_F(DailyTest, ACoinGrantThatCannotBeStoredIsOwedAndPaidOnTheScreen) {
    setSetting("coins", 50);
    // The trigger refuses updates of the coins row alone, so other settings can still be written
    // while the grant fails.
    sql("CREATE TRIGGER noCoins BEFORE UPDATE ON settings WHEN NEW.name = 'coins' "
        "BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    run("goto levelEndThemes");
    EXPECT_FALSE(endScene()->coinsGranted());
    EXPECT_EQ(setting("coins"), 50);
    EXPECT_EQ(std::find(network.calls.begin(), network.calls.end(), "changeValue 10"), network.calls.end());
    advance(3000);
    EXPECT_FALSE(shown("coinsText"));
    EXPECT_TRUE(shown("coinHeap"));
    sql("DROP TRIGGER noCoins");
    // Together with the 3000 before, this makes 5000 ms, past the moment the buttons come and the
    // payment is tried again.
    advance(2000);
    EXPECT_TRUE(endScene()->coinsGranted()) << "paid when the buttons came";
    EXPECT_EQ(setting("coins"), 60);
    EXPECT_EQ(std::count(network.calls.begin(), network.calls.end(), "changeValue 10"), 1);
    leave();
    EXPECT_EQ(setting("coins"), 60);
    // Closing and reopening the database stands for a new start of the game, which is when coins
    // still owed are paid.
    zorvel::resetDb();
    zorvel::db().openAllDB();
    EXPECT_EQ(setting("coins"), 60) << "nothing is owed at the next start";
}

// Left unpaid, the coins are paid by the next start, exactly once: a start killed after the
// payment and before its record was removed does not pay them again.
TEST_F(DailyTest, CoinsStillOwedWhenTheScreenIsLeftArePaidOnceByTheNextStart) {
    setSetting("coins", 50);
    sql("CREATE TRIGGER noCoins BEFORE UPDATE ON settings WHEN NEW.name = 'coins' "
        "BEGIN SELECT RAISE(ABORT, 'read-only'); END");
    run("goto levelEndThemes");
    // The trigger is still in place when the buttons come, so the second try fails too and the
    // debt stays on record.
    advance(6000);
    leave();
    EXPECT_EQ(setting("coins"), 50);
    const auto record = zorvel::db().workingPath().parent_path() / "owedCoins.json";
    ASSERT_TRUE(std::filesystem::exists(record)) << "the debt outlives the run";
    // Copied now, because the start that pays the debt also deletes the file, and the bytes are
    // needed again below.
    std::ifstream in(record, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    sql("DROP TRIGGER noCoins");
    zorvel::resetDb();
    zorvel::db().openAllDB();
    EXPECT_EQ(setting("coins"), 60);
    EXPECT_FALSE(std::filesystem::exists(record));
    // The record back as a kill between the payment and its removal would leave it.
    std::ofstream(record, std::ios::binary) << bytes;
    // The temporary stream has closed by the end of its statement, so the whole record is on disk
    // before this start reads it. The bytes are those of a debt already paid: paying by the record
    // alone would give 70. The balance has to stay at 60 and the record still has to go.
    zorvel::resetDb();
    zorvel::db().openAllDB();
    EXPECT_EQ(setting("coins"), 60) << "paid once";
    EXPECT_FALSE(std::filesystem::exists(record));
}

}  // namespace
}  // namespace daily_test
