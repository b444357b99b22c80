// The screen's parts on their own: tool bar widths, the trunk's moves and grabs, the photograph's
// fit and marks, the daily card's turns and the word-count achievements.

#include <cmath>

#include "platform/system.h"
#include "platform/timeline.h"
#include "playFixture.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/achChecker.h"
#include "scripts/game/levelImage/levelImage_dailyPuzzle.h"
#include "scripts/game/levelImage/levelImage_standart.h"
#include "scripts/game/progressBar.h"
#include "scripts/game/toolBar.h"

namespace play_test {
namespace {

using zorvel::gv;

// Parts are built straight from their option structs, with no game scene opened, so a check sees
// one part's own numbers and not a scene's layout.
class Components : public PlayTest {
protected:
    // Moves the timeline by exactly the given milliseconds, so a check can land on the very end of
    // one move or between two frames.
    void step(double ms) { engine::timeline().advance(ms); }
};

TEST_F(Components, CounterAndScoreWidthsFollowTheDigitSteps) {
    const double W = gv().W;
    zorvel::toolBar bar({.W = W, .H = gv().toolBarH, .pack = 1, .gameType = "standart"});
    struct Case {
        long long value;
        double share;
    };
    // The values stand on both sides of each step: 999 still has the narrowest middle piece, 0.10
    // of the width, and 1000 takes 0.15. Each digit from the fourth to the sixth adds 0.05.
    const Case cases[] = {{0, 0.10},     {999, 0.10},   {1000, 0.15},  {9999, 0.15},
                          {10000, 0.20}, {99999, 0.20}, {100000, 0.25}};
    bar.setCoins(0);
    bar.setScores(0);
    // A display is two caps around a middle piece. At zero the middle is known, 0.10 W for the
    // counter and half that for the score, so the rest is caps. The first case therefore holds by
    // construction; the later ones test the steps.
    const double coinCaps = bar.counterWidth() - 0.10 * W;
    const double scoreCaps = bar.scoreDisplayWidth() - 0.05 * W;
    ASSERT_GT(coinCaps, 0);
    ASSERT_GT(scoreCaps, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar.setCoins(c.value);
        EXPECT_NEAR(bar.counterWidth() - coinCaps, c.share * W, 1e-9);
        // Coordinates run from the bar's centre, so the right edge is at W / 2. The counter must
        // grow to the left as digits are added.
        EXPECT_NEAR(bar.counterLeft() + bar.counterWidth(), W / 2 - gv().sideStep, 1e-9)
            << "kept at the right edge";
        EXPECT_EQ(bar.coinText()->text(), std::to_string(c.value));
        // Back to the narrowest counter, so the score display has the most room and its width
        // shows the digit step and not a shrink.
        bar.setCoins(0);
        bar.setScores(c.value);
        EXPECT_NEAR(bar.scoreDisplayWidth() - scoreCaps, c.share * W / 2, 1e-9);
        // The score display hangs on the counter's left edge, one side step away, so a wider
        // counter pushes it left.
        EXPECT_NEAR(bar.scoreDisplayLeft() + bar.scoreDisplayWidth(), bar.counterLeft() - gv().sideStep,
                    1e-9);
    }
}

TEST_F(Components, AScoreTooLongForTheRoomShrinksToIt) {
    // The caps and the back button follow the bar height alone; pick a screen width that leaves
    // the score display more than its caps but less than its widest middle piece.
    zorvel::toolBar probe({.W = gv().W, .H = gv().toolBarH, .pack = 1, .gameType = "standart"});
    // Six digits give the counter its 0.25 share and a zero score gives 0.05; taking these off
    // leaves the caps.
    probe.setCoins(100000);
    probe.setScores(0);
    const double coinCaps = probe.counterWidth() - 0.25 * gv().W;
    const double scoreCaps = probe.scoreDisplayWidth() - 0.05 * gv().W;
    // Everything that does not grow with the width. The counter's middle takes 0.25 W, so the room
    // for the score is 0.75 W - fixed. The next line solves for W so that this room equals the
    // score's caps plus 0.06 W, which is under the 0.125 W that six digits or more would ask for.
    const double fixed = 4 * gv().sideStep + probe.backBtnWidth() + coinCaps;
    const double W = (fixed + scoreCaps) / (0.75 - 0.06);
    zorvel::toolBar bar({.W = W, .H = gv().toolBarH, .pack = 1, .gameType = "standart"});
    bar.setCoins(123456);
    bar.setScores(123456789012LL);
    const double room = W - 4 * gv().sideStep - bar.backBtnWidth() - bar.counterWidth();
    // Guards on the arithmetic above: outside this range the test would pass or fail for a reason
    // other than the shrink.
    ASSERT_GT(room, scoreCaps);
    ASSERT_LT(room, scoreCaps + 0.125 * W) << "the case must need the shrink";
    EXPECT_NEAR(bar.scoreDisplayWidth(), room, 1e-9);
    const auto& text = bar.scoreText();
    // The drawn width is the text's width times its scale; it may take at most 0.8 of the shrunken
    // display.
    EXPECT_LE(text->width * text->xScale, 0.8 * bar.scoreDisplayWidth() + 1e-9);
}

TEST_F(Components, ThePrizeFollowsTheGameTypeAndTheReplay) {
    struct Case {
        std::string gameType;
        int completed;
        std::string prize;
    };
    // A first play, a replay of a completed level and the daily puzzle each have their own prize;
    // the daily puzzle passes -1 for completed.
    const Case cases[] = {{"standart", 0, "banan"}, {"standart", 1, "flower"}, {"dailyPuzzle", -1, "clock"}};
    for (const auto& c : cases) {
        zorvel::progressBar bar(
            {.W = gv().W, .H = gv().toolBarH, .gameType = c.gameType, .max = 10, .completed = c.completed});
        EXPECT_EQ(bar.prizeFrame(), c.prize);
        EXPECT_GT(bar.prize()->frame, 0) << c.prize << " is in its atlas";
    }
}

TEST_F(Components, TheTrunkStepsTileByTileAndGrabsThePrizeAtTheEnd) {
    // The way between the two side margins is split into as many steps as max, here ten.
    const double W = gv().W, side = gv().sideStep, step10 = (W - 2 * side) / 10;
    zorvel::progressBar bar({.W = W, .H = gv().toolBarH, .gameType = "standart", .max = 10, .completed = 0});
    EXPECT_DOUBLE_EQ(bar.trunk()->x, -W / 2 + 2 * side);
    bar.setState(3);
    step(400);
    EXPECT_NEAR(bar.trunk()->x, -W / 2 + 2 * side + 3 * step10, 1e-9);
    EXPECT_EQ(bar.shownTip(), "trunk_end_1");

    bar.setState(10);
    step(400);
    // The last state stops one side step short of ten plain steps from the start: -W/2 + side + (W
    // - 2 * side) = W/2 - side, where plain steps would end at W/2.
    EXPECT_NEAR(bar.trunk()->x, -W / 2 + side + 10 * step10, 1e-9) << "the tip reaches the prize";
    EXPECT_TRUE(bar.prize()->visible);
    // The grab starts only after the trunk has arrived, one frame each 150 ms. The prize itself is
    // hidden from the first of them on.
    const char* frames[] = {"banana_grab_1", "banana_grab_2", "banana_grab_3", "banana_grab_4"};
    for (const char* f : frames) {
        step(150);
        EXPECT_EQ(bar.shownTip(), f);
        EXPECT_FALSE(bar.prize()->visible);
    }
    // The first step ends the last grab frame, the second covers the pull back. The trunk ends two
    // side steps left of where it started.
    step(150);
    step(500);
    EXPECT_NEAR(bar.trunk()->x, -W / 2, 1e-9) << "pulled back with the prize";
}

TEST_F(Components, SniffingRunsItsFramesAndRests) {
    zorvel::progressBar bar(
        {.W = gv().W, .H = gv().toolBarH, .gameType = "standart", .max = 5, .completed = 0});
    bar.smellAnim();
    // The first frame shows as soon as the animation is asked for, so each check comes before its
    // step. The run ends on the tip a resting trunk shows.
    const char* frames[] = {"trunk_end_2", "trunk_end_3", "trunk_end_2", "trunk_end_3", "trunk_end_1"};
    for (const char* f : frames) {
        EXPECT_EQ(bar.shownTip(), f);
        step(150);
    }
}

TEST(FitPicture, FullWidthUnlessTooTall) {
    struct Case {
        zorvel::PictureSize size;
        double w, h, fitW, fitH;
    };
    // The width is filled first, and the height decides only when that is too tall. 300 by 200 in
    // 300 by 100 would need a height of 200, so it is halved to 150 by 100. In 300 by 400 it fits
    // as it is.
    const Case cases[] = {{{300, 200}, 300, 400, 300, 200},
                          {{300, 200}, 300, 100, 150, 100},
                          {{200, 400}, 300, 300, 150, 300},
                          {{100, 100}, 50, 50, 50, 50}};
    for (const auto& c : cases) {
        const auto fit = zorvel::fitPicture(c.size, c.w, c.h);
        EXPECT_DOUBLE_EQ(fit.x, c.fitW);
        EXPECT_DOUBLE_EQ(fit.y, c.fitH);
    }
}

TEST_F(Components, PictureSizesComeFromTheFilesAndAMissingOneIsNamed) {
    const auto photo = zorvel::readPictureSize("images/pack1/img_1-1.jpg");
    EXPECT_GT(photo.width, photo.height);
    const auto border = zorvel::readPictureSize("images/dailyPuzzle/border.png");
    EXPECT_GT(border.height, border.width);
    // A file that is not there throws; no size comes back that a caller could go on to fit.
    EXPECT_THROW(zorvel::readPictureSize("images/pack99/img_99-1.jpg"), engine::MissingAssetError);
}

TEST_F(Components, MarksSitOnTheFittedPhotographCorners) {
    // A wide photograph in a short area is fitted to the area's height.
    const double areaW = 300, areaH = 100;
    // Marks are given as fractions of the fitted photograph from its top left corner, while
    // positions run from its centre: 0.25 of the height becomes (0.25 - 0.5) * fitH = -fitH / 4.
    // The arrays count from 0, mark() from 1.
    zorvel::levelImage_standart image(
        {.W = areaW, .H = areaH, .pack = 1, .level = 1, .imgXArr = {0, 1, 0.5}, .imgYArr = {0, 1, 0.25}});
    const auto size = zorvel::readPictureSize("images/pack1/img_1-1.jpg");
    const double fitH = areaH, fitW = areaH * size.width / size.height;
    // Proves the photograph is narrower than the area, so marks placed by the area's width would
    // fail below.
    ASSERT_LT(fitW, areaW);
    EXPECT_DOUBLE_EQ(image.baseWidth(), fitW);
    EXPECT_DOUBLE_EQ(image.baseHeight(), fitH);
    EXPECT_NEAR(image.mark(1)->x, -fitW / 2, 1e-9);
    EXPECT_NEAR(image.mark(1)->y, -fitH / 2, 1e-9);
    EXPECT_NEAR(image.mark(2)->x, fitW / 2, 1e-9);
    EXPECT_NEAR(image.mark(2)->y, fitH / 2, 1e-9);
    EXPECT_NEAR(image.mark(3)->y, -fitH / 4, 1e-9);
    // The mark's size comes from the area, 0.04 * 300 = 12, not from the fitted photograph.
    EXPECT_DOUBLE_EQ(image.mark(1)->width, 0.04 * areaW);
    EXPECT_FALSE(image.mark(1)->visible);
    // The photograph is inset under the frame: 0.4 corner sides smaller.
    EXPECT_NEAR(image.photo()->width, fitW - 0.4 * 0.04 * (fitW + fitH), 1e-9);
}

TEST_F(Components, AFoundMarkSwellsTurnsAndSettlesUpright) {
    zorvel::levelImage_standart image(
        {.W = 300, .H = 200, .pack = 1, .level = 1, .imgXArr = {0.5}, .imgYArr = {0.5}});
    image.setMarkForGuessedWordWithAnim(1);
    const auto& mark = image.mark(1);
    EXPECT_TRUE(mark->visible);
    // Half of the animation: 500 ms to swell to double size, 500 ms to settle.
    step(500);
    EXPECT_DOUBLE_EQ(mark->xScale, 2);
    const double angle = mark->rotation;
    // Only the range and the whole degrees are fixed here, not one angle.
    EXPECT_GE(angle, 180);
    EXPECT_LE(angle, 360);
    EXPECT_EQ(angle, std::round(angle));
    // It settles upright, as a mark shown without the animation stands.
    step(500);
    EXPECT_DOUBLE_EQ(mark->xScale, 1);
    // Exactly 0, so a full turn left at 360 would fail.
    EXPECT_EQ(mark->rotation, 0);
    image.setMarkForGuessedWord(1);
    EXPECT_EQ(mark->rotation, 0);
}

TEST_F(Components, TheCardIgnoresTurnsDuringATurn) {
    zorvel::levelImage_dailyPuzzle card(
        {.W = 300, .H = 200, .themeId = 5, .themeName = "Спорт", .description = "Игры"});
    EXPECT_EQ(zorvel::themePictureFile(5), "images/dailyPuzzle/sports.jpg");
    EXPECT_EQ(card.themePicture()->file, "images/dailyPuzzle/sports.jpg");
    // The second call comes 100 ms into the first turn. Had it been accepted or queued, the card
    // would be on its front or still turning at 400 ms.
    card.turn();
    step(100);
    card.turn();  // ignored
    step(300);
    EXPECT_EQ(card.side(), "down");
    EXPECT_FALSE(card.turning());
    EXPECT_DOUBLE_EQ(card.card()->xScale, 1);
    EXPECT_TRUE(card.back()->visible);
    EXPECT_TRUE(card.backTitle()->visible);
    EXPECT_FALSE(card.frontTitle()->visible);
    EXPECT_FALSE(card.badge()->visible);
    // Turns only a card that lies face down, so it can be called without asking for the side
    // first.
    card.turnIfDownSide();
    step(400);
    EXPECT_EQ(card.side(), "up");
    card.turnIfDownSide();  // the front stays
    EXPECT_FALSE(card.turning());
    // Every word flies to the theme picture's centre.
    EXPECT_DOUBLE_EQ(card.getCalcFlyCoordinate(1).y, card.getCalcFlyCoordinate(7).y);
}

TEST_F(Components, AchievementsUnlockOnlyOnTheExactCount) {
    struct Case {
        int before;
        std::vector<int> flags;  // the table before the word
        int unlocks;             // achievement the word unlocks (0: none)
    };
    // The word itself adds one to the counter, so 9 before it means the tenth word, and the
    // thresholds are 10, 50, 100, 500 and 1000.
    const Case cases[] = {{9, {0, 0, 0, 0, 0}, 1},
                          {10, {1, 0, 0, 0, 0}, 0},
                          {49, {1, 0, 0, 0, 0}, 2},
                          {99, {1, 1, 0, 0, 0}, 3},
                          {499, {1, 1, 1, 0, 0}, 4},
                          {999, {1, 1, 1, 1, 0}, 5},
                          // Restored past a threshold that never unlocked: it stays locked.
                          {120, {1, 1, 0, 0, 0}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        for (int i = 1; i <= 5; ++i) zorvel::db().writeOneValueToAchTbl(i, c.flags[i - 1]);
        // Comes after the flags are written, so the checker starts each case from this table and
        // not from the case before.
        zorvel::resetAchChecker();
        network.calls.clear();
        gv().guessedWords = c.before;
        zorvel::achChecker().checkAch1to5("standart", 0);
        EXPECT_EQ(setting("guessedWords"), c.before + 1);
        std::vector<std::string> expected;
        if (c.unlocks) expected.push_back("unlock " + std::to_string(c.unlocks));
        // The whole list is compared, so an extra call to the network fails the case too.
        EXPECT_EQ(network.calls, expected);
        if (c.unlocks) {
            EXPECT_EQ(zorvel::db().readAllValueFromAchTable().at(c.unlocks - 1), 1);
        }
        // A second word on the same count cannot unlock it again.
        network.calls.clear();
        // The counter is put back to reach the same threshold again; now the unlocked flag alone
        // must stop a second call.
        gv().guessedWords = c.before;
        zorvel::achChecker().checkAch1to5("standart", 0);
        EXPECT_TRUE(network.calls.empty());
    }
}

}  // namespace
}  // namespace play_test
