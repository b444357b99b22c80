// The first-level tutorial with its real bubbles: the way through pack 1 level 1, leaving before
// the hint, the bubble at pack 1 level 3, and bubbles that wait for the pause instead of
// replacing it.

#include "levelEndFixture.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace play_test {
namespace {

using zorvel::gv;

class Tutorial : public LevelEndTest {};

TEST_F(Tutorial, FirstPlayOfPackOneLevelOneFromHelp1ToHelp4) {
    setSetting("coins", 0);
    ASSERT_FALSE(loadData(1, 1)) << "the shipped level has no saved state";
    startLevel(packLevel(1, 1));
    auto& g = play();
    ASSERT_TRUE(g.helpMode());
    ASSERT_EQ(overlayName(), "help1");
    EXPECT_TRUE(shown("helpLayer")) << "help1 dims the game";
    // The dim blocks the game: a tile of word 1 under it does not answer.
    tapTile(tilesOfWord(1).front());
    EXPECT_TRUE(g.panel().getIndexes().empty());

    run("back");  // as Continue
    ASSERT_EQ(overlayName(), "help2");
    EXPECT_FALSE(shown("helpLayer")) << "help2 leaves the game in sight";
    run("back");  // only the tap sound
    EXPECT_EQ(overlayName(), "help2");

    // Tiles of other words are dimmed and deaf under the see-through bubble.
    const auto& cells = g.grid().getCells();
    for (size_t k = 0; k < cells.size(); ++k) {
        if (cells[k]->getWordIndex() == 1) continue;
        EXPECT_EQ(cells[k]->getImgGroup()->alpha, 0.5);
        tapTile(static_cast<int>(k) + 1);
        EXPECT_TRUE(g.panel().getIndexes().empty());
    }
    // The word display does not listen: a wrong tile comes off only by tapping it again.
    const auto word1 = tilesOfWord(1);
    if (word1.size() > 1) {
        tapTile(word1[1]);
        const auto display = g.panel().getTxtEnterDG()->localToContent({0, 0});
        run("tap " + std::to_string(display.x) + " " + std::to_string(display.y));
        EXPECT_EQ(g.panel().getIndexes(), std::vector<int>{word1[1]});
        tapTile(word1[1]);
        EXPECT_TRUE(g.panel().getIndexes().empty());
    }
    spellWord(1);
    EXPECT_EQ(overlayName(), "") << "the find closes help2";
    advance(1500 + 710);
    ASSERT_EQ(overlayName(), "help3");
    run("back");
    EXPECT_EQ(overlayName(), "help3");
    EXPECT_FALSE(loadData(1, 1));

    // The free hint with no coins ends the tutorial and writes the level for the first time.
    ASSERT_EQ(setting("coins"), 1);
    run("tapName hintBtn");
    EXPECT_EQ(setting("coins"), 1);
    EXPECT_FALSE(g.helpMode());
    EXPECT_EQ(overlayName(), "");
    EXPECT_TRUE(savedState(1, 1));
    advance(1010);
    ASSERT_EQ(overlayName(), "help4");
    EXPECT_TRUE(g.listening());
    run("tapName continueBtn");
    EXPECT_EQ(overlayName(), "");
    leave();

    startLevel(packLevel(1, 1));
    EXPECT_FALSE(play().helpMode()) << "resumed from its saved state";
    EXPECT_EQ(overlayName(), "");
}

TEST_F(Tutorial, LeavingBeforeTheHintSavesNothingAndTheNextStartTeachesAgain) {
    startLevel(packLevel(1, 1));
    run("tapName continueBtn");
    ASSERT_EQ(overlayName(), "help2");
    spellWord(1);
    advance(1600);
    // No bubble is up between the find and help3: the back key opens the pause.
    run("back");
    ASSERT_EQ(overlayName(), "pause");
    advance(2000);
    EXPECT_EQ(overlayName(), "pause") << "help3 does not push the pause aside";
    leave();
    EXPECT_FALSE(loadData(1, 1));
    startLevel(packLevel(1, 1));
    EXPECT_TRUE(play().helpMode());
    EXPECT_EQ(overlayName(), "help1");
}

TEST_F(Tutorial, AHintTakenBeforeHelp3ShowsCancelsIt) {
    startLevel(packLevel(1, 1));
    run("tapName continueBtn");
    spellWord(1);
    advance(1500 + 300);  // the hint button is on, help3 is 400 ms away
    run("tapName hintBtn");
    EXPECT_FALSE(play().helpMode());
    advance(500);
    EXPECT_EQ(overlayName(), "") << "help3 is not shown after its hint";
    advance(510);
    EXPECT_EQ(overlayName(), "help4");
    run("tapName continueBtn");
    advance(3000);
    EXPECT_EQ(overlayName(), "");
}

TEST_F(Tutorial, BubblesWaitForThePauseAndAreDroppedWhenThePlayerLeaves) {
    struct Case {
        int level;
        std::string bubble;
    };
    for (const Case& c : {Case{1, "help1"}, Case{3, "help5"}}) {
        SCOPED_TRACE(c.bubble);
        startLevel(packLevel(1, c.level), false);
        advance(500);  // flying in
        run("back");
        ASSERT_EQ(overlayName(), "pause");
        advance(3000);
        EXPECT_EQ(overlayName(), "pause");
        run("hideOverlay");
        advance(120);
        EXPECT_EQ(overlayName(), c.bubble);
        leave();

        startLevel(packLevel(1, c.level), false);
        advance(500);
        run("back");
        leave();
        advance(3000);
        EXPECT_EQ(overlayName(), "");
    }

    // help4 after the tutorial's hint waits the same way.
    startLevel(packLevel(1, 1));
    run("tapName continueBtn");
    spellWord(1);
    advance(2300);
    run("tapName hintBtn");
    run("back");
    ASSERT_EQ(overlayName(), "pause");
    advance(2000);
    EXPECT_EQ(overlayName(), "pause");
    run("hideOverlay");
    advance(120);
    EXPECT_EQ(overlayName(), "help4");
}

TEST_F(Tutorial, PackOneLevelThreeShowsHelp5AtEveryStart) {
    for (int completed : {0, 0, 1}) {
        SCOPED_TRACE(completed);
        startLevel(packLevel(1, 3, completed));
        ASSERT_EQ(overlayName(), "help5");
        auto* help = bubbleOverlay();
        ASSERT_TRUE(help);
        EXPECT_NEAR(help->bubble()->getImgGroup()->localToContent({0, -help->bubble()->height() / 2}).y,
                    play().pictureGroup()->localToContent({0, 0}).y, 1e-6)
            << "its top edge at the picture's centre";
        EXPECT_TRUE(play().listening());
        if (completed == 0)
            run("tapName helpLayer");  // a touch anywhere on the dim closes it
        else
            run("back");
        EXPECT_EQ(overlayName(), "");
        leave();
    }
}

TEST_F(Tutorial, EveryBubbleAimsItsPointerAtWhatItTalksAbout) {
    // help1 and help5 point up into the picture, help2 down into the grid, help3 right at the hint
    // button, help4 up at the coin counter.
    startLevel(packLevel(1, 1));
    auto& g = play();
    auto inside = [](const engine::Node& n, engine::Point p, double slack) {
        auto b = n.localBounds();
        const auto tl = n.localToContent({b.x, b.y}), br = n.localToContent({b.x + b.width, b.y + b.height});
        return p.x >= std::min(tl.x, br.x) - slack && p.x <= std::max(tl.x, br.x) + slack &&
               p.y >= std::min(tl.y, br.y) - slack && p.y <= std::max(tl.y, br.y) + slack;
    };
    auto tip = [&] { return bubbleOverlay()->bubble()->tipInContent(); };
    // The line from the tip onwards, the way the pointer points, meets the node.
    auto aimsAt = [&](const engine::Node& n) {
        const auto from = tip(), d = bubbleOverlay()->bubble()->direction();
        for (double k = 0; k < gv().H; k += 1)
            if (inside(n, {from.x + d.x * k, from.y + d.y * k}, 0)) return true;
        return false;
    };
    ASSERT_EQ(overlayName(), "help1");
    EXPECT_TRUE(inside(*g.pictureGroup(), tip(), 0)) << "help1 at the picture";
    run("tapName continueBtn");
    EXPECT_TRUE(aimsAt(*g.grid().getImgGroup())) << "help2 at the grid";
    EXPECT_GT(bubbleOverlay()->bubble()->direction().y, 0.99);
    spellWord(1);
    advance(2210);
    ASSERT_EQ(overlayName(), "help3");
    const auto& hint = *g.panel().getHintBtn().getImgGroup();
    const auto t3 = tip();
    EXPECT_LT(t3.x, hint.localToContent({0, 0}).x) << "help3 points at the hint button from its left";
    EXPECT_TRUE(inside(*g.panel().getImgGroup(), t3, 0)) << "at the word panel's height";
    const auto arrowBox = bubbleOverlay()->bubble()->pointer();
    EXPECT_FALSE(inside(hint, arrowBox->localToContent({0, 0}), 0)) << "without covering the button";
    run("tapName hintBtn");
    advance(1010);
    ASSERT_EQ(overlayName(), "help4");
    const auto t4 = tip();
    EXPECT_GT(t4.x, gv().W / 2) << "help4 at the right part of the tool bar";
    EXPECT_LT(t4.y, zorvel::toolBarBottom() + 0.05 * gv().W);
    EXPECT_GT(t4.y, g.tools().getImgGroup()->localToContent({0, 0}).y - 0.05 * gv().W);
}

}  // namespace
}  // namespace play_test
