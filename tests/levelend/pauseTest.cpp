// The pause overlays over a level in play: back and Continue return to the game where it was,
// the level list and the menu leave it with its progress saved, the switches store their flags,
// and the promotion strip stays out of sight and out of reach in this build.

#include "levelEndFixture.h"
#include "platform/app.h"
#include "platform/globals.h"
#include "scenes/overlay/pauseDialog.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace play_test {
namespace {

using zorvel::gv;

// Opens the pause over a running level with the back key and works its buttons by name, for pack
// levels and for the daily puzzle, which gets a different overlay. After each way out the tests
// look at the scene that follows, the parameters it was asked for and the state of the game left
// behind. Resuming must keep the same game object and panel, while leaving a pack level must save
// enough to rebuild them. The promotion strip depends on a global flag that is read from outside
// the dialog, so it has to be set before the pause opens.
class Pause : public LevelEndTest {
protected:
    zorvel::pauseDialog* pause() const {
        // Null when no overlay is up or when it is of another type, so tests check it or open the
        // pause first.
        return dynamic_cast<zorvel::pauseDialog*>(engine::scenes().overlayScene());
    }
    static engine::Params daily() {
        return {{"gameType", "dailyPuzzle"}, {"themeId", 2}, {"themeName", "x"}, {"description", "y"}};
    }
};

TEST_F(Pause, APackLevelPausesLeavesAndResumesWhereItWas) {
    startLevel(packLevel(1, 2));
    auto* g = &play();
    findWord(1);
    // One tile of word 2 is left selected on purpose: it is the mark by which the tests tell that
    // the panel came through the pause unchanged.
    const int tile = tilesOfWord(2).front();
    tapTile(tile);

    for (const char* how : {"back", "tapName backBtn"}) {
        SCOPED_TRACE(how);
        run(how);
        ASSERT_EQ(overlayName(), "pause");
        EXPECT_TRUE(shown("veil"));
        // Modal: the game below takes no touch.
        tapTile(tilesOfWord(3).front());
        EXPECT_EQ(g->panel().getIndexes(), std::vector<int>{tile});
        // The first round closes the pause with the key that opened it, the second with the
        // Continue button.
        run(std::string(how) == "back" ? "back" : "tapName continueBtn");
        EXPECT_EQ(overlayName(), "");
        EXPECT_TRUE(g->listening());
        EXPECT_EQ(g->panel().getIndexes(), std::vector<int>{tile}) << "the game went on where it was";
    }

    run("back");
    run("tapName slBtn");
    advance(20);
    EXPECT_EQ(currentName(), "selectLevel");
    EXPECT_EQ(lastAsked("selectLevel")->params.at("pack"), 1);
    EXPECT_FALSE(engine::scenes().findScene("gameScene")) << "the level list replaces the game";

    startLevel(packLevel(1, 2));
    // The earlier pointer belonged to the scene that was replaced, so it must be fetched again
    // before use.
    g = &play();
    EXPECT_FALSE(g->remainingWords()[0]) << "word 1 stays found";
    EXPECT_EQ(g->panel().getIndexes(), std::vector<int>{tile}) << "the panel as it was left";
    run("back");
    run("tapName menuBtn");
    advance(20);
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(lastAsked("mainScene")->params.at("allLevelsComplete"), false);
    EXPECT_TRUE(savedState(1, 2));
}

TEST_F(Pause, TheDailyPauseWarnsExitsToTheMenuOrGoesOn) {
    startLevel(daily());
    run("back");
    ASSERT_EQ(overlayName(), "pauseThemes");
    EXPECT_TRUE(shown("dailyPuzzleExitText"));
    EXPECT_EQ(
        engine::findByName(engine::stage(), "dailyPuzzleExitText")
            ? static_cast<engine::Text*>(engine::findByName(engine::stage(), "dailyPuzzleExitText"))->text()
            : "",
        zorvel::translations().get("DailyPuzzleExit"));
    EXPECT_FALSE(shown("slBtn")) << "no level list in the daily puzzle";
    run("tapName continueBtn");
    EXPECT_EQ(overlayName(), "");
    EXPECT_TRUE(play().listening());
    run("back");
    run("tapName menuBtn");
    advance(20);
    EXPECT_EQ(currentName(), "mainScene");
    EXPECT_EQ(lastAsked("mainScene")->params.at("allLevelsComplete"), false);
}

TEST_F(Pause, TheSwitchesFlipTheFlagsAndStoreThem) {
    for (const char* overlay : {"pause", "pauseThemes"}) {
        SCOPED_TRACE(overlay);
        startLevel(std::string(overlay) == "pause" ? packLevel(1, 2) : daily());
        // Both flags start at 1 for each overlay, so the first tap on a switch must give 0
        // whatever was stored before.
        gv().playMusic = 1;
        gv().playSound = 1;
        run("back");
        ASSERT_EQ(overlayName(), overlay);
        run("tapName musicSwitch");
        // The value in memory and the stored setting are checked separately, as a switch could
        // change one without the other.
        EXPECT_EQ(gv().playMusic, 0);
        EXPECT_EQ(setting("playMusic"), 0);
        run("tapName musicSwitch");
        EXPECT_EQ(gv().playMusic, 1);
        EXPECT_EQ(setting("playMusic"), 1);
        run("tapName soundSwitch");
        EXPECT_EQ(gv().playSound, 0);
        EXPECT_EQ(setting("playSound"), 0);
        run("tapName soundSwitch");
        EXPECT_EQ(gv().playSound, 1);
        EXPECT_EQ(setting("playSound"), 1);
        EXPECT_EQ(overlayName(), overlay) << "the switches leave the pause open";
        leave();
    }
}

TEST_F(Pause, ThePromotionStripIsNeitherSeenNorTouchedInThisBuild) {
    startLevel(packLevel(1, 2));
    run("back");
    ASSERT_TRUE(pause());
    advance(600);
    EXPECT_FALSE(shown("promoStrip"));
    // An empty answer would mean that the tap went through, so here some message is expected.
    EXPECT_NE(engine::app().runCommand("tapName leftArrow"), "");
    EXPECT_NE(engine::app().runCommand("tapName promoCellArea"), "");
    EXPECT_EQ(overlayName(), "pause") << "the dialog works the same";
}

TEST_F(Pause, WithTheStripOnItSlidesDownAndPagesBothWays) {
    engine::globals().set("ADS_WITH_OUR_GAME_ENABLED", 1);
    startLevel(packLevel(1, 2));
    run("back");
    auto* strip = pause()->strip();
    advance(600);
    EXPECT_TRUE(shown("promoStrip"));
    // With W at 320 the strip rests 27 below the safe area: 0.9 * 320 / 4 is 72, and 0.375 of that
    // is 27.
    EXPECT_NEAR(strip->getImgGroup()->y, gv().safeAreaTop + 0.375 * 0.9 * gv().W / 4, 1e-6);
    const int first = strip->shownIndex();
    const int count = gv().promoCellsCount;
    ASSERT_EQ(count, 4);
    for (int k = 1; k <= count; ++k) {
        run("tapName leftArrow");
        // Indexes run from 1 to count. From 3 of 4 the first tap gives 3 % 4 + 1 = 4 and the
        // second 4 % 4 + 1 = 1.
        EXPECT_EQ(strip->shownIndex(), (first + k - 1) % count + 1);
    }
    for (int k = 1; k <= count; ++k) {
        run("tapName rightArrow");
        // Going down can make the left side negative, and C++ keeps the sign in a remainder, hence
        // the added count. From 1 the first tap gives -1, then 3 after the correction, so index 4.
        EXPECT_EQ(strip->shownIndex(), ((first - k - 1) % count + count) % count + 1);
    }
    EXPECT_EQ(strip->shownIndex(), first);
    // The flag is global and would otherwise keep the strip on for later tests.
    engine::globals().unset("ADS_WITH_OUR_GAME_ENABLED");
}

}  // namespace
}  // namespace play_test
