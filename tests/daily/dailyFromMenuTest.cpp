// The daily puzzle as a player meets it: from the main menu's live clock through the wheel, the
// video, the puzzle and the end screen back to the menu, whose clock is then dimmed until a day
// and a second after the spin's start.

#include "dailyFixture.h"
#include "platform/display.h"
#include "platform/sdk/adMediation.h"
#include "scenes/mainScene.h"
#include "scenes/overlay/dailyPuzzleDisabled.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"

namespace daily_test {
namespace {

class DailyFromMenu : public DailyTest {
protected:
    void SetUp() override {
        bootDaily(1080, 1920);
        engine::scenes().registerScene("mainScene", zorvel::newMainScene);
        for (int level = 1; level <= 3; ++level) zorvel::db().completeLevel(1, level);
    }
    zorvel::mainScene& menu() {
        auto* s = dynamic_cast<zorvel::mainScene*>(engine::scenes().findScene("mainScene"));
        if (!s) throw std::runtime_error("no main menu");
        return *s;
    }
    // The menu at `now`, past its first availability check.
    void openMenuAt(std::int64_t now) {
        run("clock " + std::to_string(now));
        engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", false}}});
        advance(2100);
    }
};

TEST_F(DailyFromMenu, FromTheLiveClockToTheEndScreenAndBackToADimmedClock) {
    openMenuAt(kNow);
    ASSERT_TRUE(menu().dailyPuzzleIsAvailable());
    run("tapName dailyPuzzle");
    advance(1100);
    ASSERT_EQ(currentName(), "selectTheme");
    EXPECT_FALSE(engine::scenes().findScene("mainScene"));

    spinWithVideo();
    EXPECT_EQ(setting("dailyPuzzleTime"), kNow);
    advance(700);
    stopAndStartPuzzle();
    ASSERT_EQ(currentName(), "gameScene");
    solveByReading();
    advance(2100);
    ASSERT_EQ(currentName(), "levelEndThemes");
    advance(4600);
    run("tapName okBtn");
    advance(2100);
    ASSERT_EQ(currentName(), "mainScene");
    EXPECT_FALSE(menu().dailyPuzzleIsAvailable()) << "the day is used up";
    EXPECT_DOUBLE_EQ(menu().clockGroup()->alpha, 0.3);

    struct Case {
        std::int64_t after;
        bool live;
    };
    for (const Case c : {Case{3600, false}, Case{86400, false}, Case{86401, true}}) {
        SCOPED_TRACE(c.after);
        run("goto elsewhere");
        openMenuAt(kNow + c.after);
        EXPECT_EQ(menu().dailyPuzzleIsAvailable(), c.live);
    }
}

TEST_F(DailyFromMenu, AClipClosedEarlyLeavesTheClockLive) {
    openMenuAt(kNow);
    run("tapName dailyPuzzle");
    advance(1100);
    run("tapName playBtn");
    run("ads rewarded close");
    advance(2100);
    ASSERT_EQ(currentName(), "mainScene");
    EXPECT_EQ(setting("dailyPuzzleTime"), 0);
    EXPECT_TRUE(menu().dailyPuzzleIsAvailable());
}

// The desktop as shipped has no adverts: the clock is live without any video, Go turns the wheel
// at once, the end screen offers no Replay, and the day is used up: the clock then says so.
TEST_F(DailyFromMenu, WithoutAdvertsTheDailyPuzzlePlaysWithoutAVideoOnceADay) {
    engine::sdk::setAdMediation(std::make_shared<engine::sdk::NoAdverts>());
    startAds();
    engine::scenes().registerScene("dailyPuzzleDisabled", zorvel::newDailyPuzzleDisabled);
    openMenuAt(kNow);
    ASSERT_TRUE(menu().dailyPuzzleIsAvailable());
    run("tapName dailyPuzzle");
    advance(1100);
    ASSERT_EQ(currentName(), "selectTheme");
    auto* title = dynamic_cast<engine::Text*>(engine::findByName(engine::stage(), "flagTitle"));
    ASSERT_TRUE(title) << "the ribbon carries the screen's title";
    EXPECT_EQ(title->text(), zorvel::translations().get("DailyPuzzleTitle"));
    EXPECT_FALSE(shown("video")) << "Go promises no video";
    EXPECT_FALSE(shown("ad_label_yellow"));
    run("tapName playBtn");
    advance(20);
    EXPECT_TRUE(wheelScene()->wheel()->spinning()) << "the wheel turns without a video";
    EXPECT_EQ(setting("dailyPuzzleTime"), kNow);
    advance(700);
    stopAndStartPuzzle();
    ASSERT_EQ(currentName(), "gameScene");
    solveByReading();
    advance(2100);
    ASSERT_EQ(currentName(), "levelEndThemes");
    advance(6000);
    EXPECT_FALSE(shown("rewardedBtn")) << "Replay exists only for a video";
    run("tapName okBtn");
    advance(2100);
    ASSERT_EQ(currentName(), "mainScene");
    EXPECT_FALSE(menu().dailyPuzzleIsAvailable());
    run("tapName dailyPuzzle");
    EXPECT_EQ(overlayName(), "dailyPuzzleDisabled");
    auto* text = dynamic_cast<engine::Text*>(engine::findByName(engine::stage(), "messageText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), zorvel::translations().get("DailyPuzzlePlayedToday"));
    run("hideOverlay");
    run("goto elsewhere");
    openMenuAt(kNow + 86401);
    EXPECT_TRUE(menu().dailyPuzzleIsAvailable()) << "the next day's puzzle";
}

}  // namespace
}  // namespace daily_test
