// Level selection driven through the headless game on the shipped database: the cells' looks in
// their three states, what a tap on each starts, the first scroll position, the grid taking over
// a sliding finger, and the ways back.

#include "platform/app.h"
#include "platform/input.h"
#include "scenes/selectLevel.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/kit/gameFrame.h"
#include "scripts/kit/levelCell.h"
#include "selectFixture.h"

namespace select_test {
namespace {

class SelectLevel : public SelectTest {
protected:
    void enter(int pack) {
        run("goto selectLevel {\"pack\":" + std::to_string(pack) + "}");
        advance(150);
    }
    // Looked up anew on each call, because leaving for pack selection removes the scene: a
    // reference or grid pointer taken before must not be used after. Throwing ends the test there
    // instead of going on with a null pointer.
    zorvel::selectLevel& scene() {
        auto* s = dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
        if (!s) throw std::runtime_error("no level selection");
        return *s;
    }
    // Levels count from 1, the vector from 0; at() throws when the pack has no such cell.
    zorvel::levelCell& cell(int k) { return *scene().cells().at(k - 1); }
    // Scrolls cell k into the middle of the grid's viewport, at once.
    void bringIntoView(int k) {
        auto* grid = scene().grid();
        const double y = cell(k).getImgGroup()->y;
        // The offset that centres the cell, held between the bottom limit and 0, so cells near
        // either end stay off centre. In a view 400 high with a limit of -600, a cell at y 500
        // gives -300, while one at y 100 would give 100 and is held at 0. The limit must not be
        // above 0, or std::clamp is undefined.
        const double offset = std::clamp(grid->options().height / 2 - y, grid->minOffset().y, 0.0);
        grid->scrollToPosition({0, offset});
    }
    // The screen position is read after scrolling, since scrolling moves the cell.
    void tapCell(int k) {
        bringIntoView(k);
        const auto c = cell(k).getImgGroup()->localToContent({0, 0});
        run("tap " + std::to_string(c.x) + " " + std::to_string(c.y));
        advance(20);
    }
    std::string levelName(int pack, int k) {
        return zorvel::db().readLevelAllStringWherePack(pack).at(k - 1).name;
    }
    // A name missing from the atlas gives -1, so a wrong name shows up as a failed comparison.
    int frameOf(const std::string& name) {
        return zorvel::getFrameIndex(*zorvel::gv().gameSpriteInfo, name).value_or(-1);
    }
};

TEST_F(SelectLevel, CellsLookLikeTheirState) {
    progress(2, 5);  // 1 to 5 completed, 6 current, the rest closed
    enter(2);
    const int n = levelsOf(2);
    ASSERT_EQ(static_cast<int>(scene().cells().size()), n);
    // A closed cell differs from the current one in its frame, and from a completed one in its
    // dimmed picture and in showing the number instead of the tick.
    struct Case {
        int level;
        zorvel::levelCell::State state;
        const char* frame;
        double thumbnailAlpha;
        bool number, tick;
    } cases[] = {
        {3, zorvel::levelCell::State::Completed, "level_cell_border", 1, false, true},
        {6, zorvel::levelCell::State::Current, "level_cell_border_current", 0.5, true, false},
        {7, zorvel::levelCell::State::Closed, "level_cell_border", 0.5, true, false},
    };
    for (const auto& c : cases) {
        auto& x = cell(c.level);
        EXPECT_EQ(x.state(), c.state) << c.level;
        EXPECT_EQ(x.getImgGroup()->name, "levelCell_" + std::to_string(c.level));
        EXPECT_EQ(x.frame()->frame, frameOf(c.frame)) << c.level;
        EXPECT_EQ(x.thumbnail()->alpha, c.thumbnailAlpha) << c.level;
        EXPECT_EQ(x.thumbnail()->file, "images/pack2_cut/img_2-" + std::to_string(c.level) + ".jpg");
        EXPECT_EQ(x.number()->visible, c.number) << c.level;
        EXPECT_EQ(x.number()->text(), std::to_string(c.level));
        EXPECT_EQ(x.tick()->visible, c.tick) << c.level;
        // The name shows in every state, closed cells included.
        EXPECT_TRUE(x.title()->visible);
        EXPECT_EQ(x.title()->text(), levelName(2, c.level));
    }
    // Two to a row, rows 1.2 cells apart; every cell leans by at most 12 degrees.
    const double s = scene().cellSize();
    // Cells 1 and 2 share the first row and cell 3 begins the second, so 1 to 2 measures the step
    // across and 1 to 3 the step down.
    EXPECT_NEAR(cell(2).getImgGroup()->y, cell(1).getImgGroup()->y, 1e-9);
    EXPECT_NEAR(cell(3).getImgGroup()->y - cell(1).getImgGroup()->y, 1.2 * s, 1e-9);
    EXPECT_NEAR(cell(2).getImgGroup()->x - cell(1).getImgGroup()->x, s + zorvel::gv().sideStep, 1e-9);
    for (const auto& c : scene().cells()) EXPECT_LE(std::abs(c->getImgGroup()->rotation), 12);
}

TEST_F(SelectLevel, ATapStartsReplaysOrSaysClosed) {
    // Levels 1 to 4 are completed, 5 is current and the rest are closed, so the taps on 2, 5 and 9
    // go through all three states.
    progress(3, 4);
    setSetting("lastLevelPlayed", 2);
    enter(3);

    tapCell(2);  // completed: a replay stores nothing
    ASSERT_EQ(currentName(), "gameScene");
    // The whole parameter object is compared, so an extra or missing key fails too. Its completed
    // value is 1 for a replay and 0 for a level not yet finished.
    EXPECT_EQ(lastAsked("gameScene")->params,
              (engine::Params{{"gameType", "standart"}, {"pack", 3}, {"level", 2}, {"completed", 1}}));
    EXPECT_EQ(setting("lastLevelPlayed"), 2);

    enter(3);
    tapCell(5);  // current: stored first
    ASSERT_EQ(currentName(), "gameScene");
    EXPECT_EQ(lastAsked("gameScene")->params,
              (engine::Params{{"gameType", "standart"}, {"pack", 3}, {"level", 5}, {"completed", 0}}));
    EXPECT_EQ(setting("lastLevelPlayed"), 5);

    enter(3);
    const auto before = scene().grid()->getContentPosition();
    bringIntoView(9);
    // tapCell scrolls to this same place again, so a different offset after the tap would mean
    // that the tap itself moved the grid.
    const auto at = scene().grid()->getContentPosition();
    tapCell(9);  // closed
    EXPECT_EQ(currentName(), "selectLevel");
    // The notice is an overlay: level selection stays the current scene beneath it, which is why
    // its grid can still be read.
    EXPECT_EQ(overlayName(), "levelClosed");
    EXPECT_EQ(lastAsked("levelClosed")->params, engine::Params::object());
    EXPECT_EQ(scene().grid()->getContentPosition().y, at.y);
    EXPECT_EQ(setting("lastLevelPlayed"), 5);
    (void)before;
}

TEST_F(SelectLevel, AfterTheHiddenUnlockEveryUnfinishedLevelPlays) {
    // Before the unlock level 4 is the current one and 20 is closed. Afterwards 20 counts as
    // current, while 2 keeps its completed state and a tap on 1 is still a replay.
    progress(1, 3);
    zorvel::db().cheatOpenLevels();
    enter(1);
    EXPECT_EQ(cell(2).state(), zorvel::levelCell::State::Completed);
    EXPECT_EQ(cell(20).state(), zorvel::levelCell::State::Current);
    tapCell(20);
    EXPECT_EQ(lastAsked("gameScene")->params["completed"], 0);
    enter(1);
    tapCell(1);
    EXPECT_EQ(lastAsked("gameScene")->params["completed"], 1);
}

TEST_F(SelectLevel, OpensNearTheLastLevelPlayed) {
    // The rule itself, for a pack of 30.
    EXPECT_EQ(zorvel::selectLevel::firstOffset(1, 30, 1000, 400), 0);
    EXPECT_EQ(zorvel::selectLevel::firstOffset(4, 30, 1000, 400), 0);
    // From level 5 on, the offset is (L - 3) / (30 - 4) of the hidden height, here 1000 - 400 =
    // 600: level 5 gives about -46.2 and level 26 about -530.8.
    EXPECT_NEAR(zorvel::selectLevel::firstOffset(5, 30, 1000, 400), -600.0 * 2 / 26, 1e-9);
    EXPECT_NEAR(zorvel::selectLevel::firstOffset(26, 30, 1000, 400), -600.0 * 23 / 26, 1e-9);
    // The last four levels go straight to the bottom, where the fraction would give only 24/26 for
    // level 27. A number past the end, such as 99, stays there too.
    EXPECT_EQ(zorvel::selectLevel::firstOffset(27, 30, 1000, 400), -600);
    EXPECT_EQ(zorvel::selectLevel::firstOffset(99, 30, 1000, 400), -600);
    // A grid shorter than its view stays at the top.
    EXPECT_EQ(zorvel::selectLevel::firstOffset(7, 8, 300, 400), 0);

    // The shares below divide by 26, which holds only for a pack of 30.
    ASSERT_EQ(levelsOf(4), 30);
    struct Case {
        int L;
        double share;  // of the way to the bottom
    } cases[] = {{1, 0}, {4, 0}, {5, 2.0 / 26}, {27, 1}, {30, 1}};
    for (const auto& c : cases) {
        setSetting("lastLevelPlayed", c.L);
        enter(4);
        const double bottom = scene().grid()->minOffset().y;
        // With nothing to scroll, bottom would be 0 and each share of it 0 as well, so the cases
        // could not be told apart.
        ASSERT_LT(bottom, 0);
        EXPECT_NEAR(scene().grid()->getContentPosition().y, c.share * bottom, 1e-6) << c.L;
        // Leaves the selection, so that the next case enters it from outside with its own stored
        // level.
        run("goto elsewhere");
        advance(20);
    }
}

TEST_F(SelectLevel, ASlidingFingerScrollsAndOpensNothing) {
    // Level 11 is the current one, so a tap on it would start the game. That makes it the cell to
    // show that a slide opens nothing.
    progress(2, 10);
    enter(2);
    const auto& v = zorvel::gv();
    bringIntoView(11);
    const auto c = cell(11).getImgGroup()->localToContent({0, 0});
    const double y0 = scene().grid()->getContentPosition().y;
    // A wobble of under 1 % of the screen height is still a tap.
    run("drag " + std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.x + 3) + " " +
        std::to_string(c.y + 0.008 * v.H) + " 100");
    advance(20);
    EXPECT_EQ(currentName(), "gameScene");
    EXPECT_EQ(lastAsked("gameScene")->params["level"], 11);

    enter(2);
    bringIntoView(11);
    // The first drag ended in the game, so the cell belongs to a new scene and its place is taken
    // again.
    const auto d = cell(11).getImgGroup()->localToContent({0, 0});
    const double before = scene().grid()->getContentPosition().y;
    run("drag " + std::to_string(d.x) + " " + std::to_string(d.y) + " " + std::to_string(d.x) + " " +
        std::to_string(d.y - 0.1 * v.H) + " 300");
    advance(600);
    EXPECT_EQ(currentName(), "selectLevel");
    EXPECT_EQ(overlayName(), "");
    // Scrolling down makes the offset more negative. Half of the finger's path of 0.1 screen
    // heights is enough, as the grid takes over only after the finger has slid a little.
    EXPECT_LT(scene().grid()->getContentPosition().y, before - 0.05 * v.H);
    (void)y0;
}

TEST_F(SelectLevel, WheelAndKeysScrollTheGrid) {
    // With level 1 stored the grid opens at offset 0, the point the wheel check below compares
    // with.
    setSetting("lastLevelPlayed", 1);
    enter(5);
    auto* grid = scene().grid();
    const auto mid = grid->localToContent({grid->options().width / 2, grid->options().height / 2});
    EXPECT_TRUE(engine::deliverWheel(engine::stage(), mid, -2));
    advance(200);
    const double down = grid->getContentPosition().y;
    EXPECT_LT(down, 0);
    // Up past the top stops at the top.
    engine::deliverWheel(engine::stage(), mid, 50);
    advance(200);
    EXPECT_EQ(grid->getContentPosition().y, 0);
    engine::app().deliverKey({"Down", engine::KeyPhase::Down, "Down"});
    advance(200);
    // One key press moves the grid by one row, 1.2 cells. The exact value relies on the wheel
    // having left the grid at 0.
    EXPECT_NEAR(grid->getContentPosition().y, -1.2 * scene().cellSize(), 1e-9);
    // Under an overlay the keys scroll nothing.
    tapCell(30);
    ASSERT_EQ(overlayName(), "levelClosed");
    // Reaching cell 30 has scrolled the grid well down, so the Up key would have room to move it
    // if it got through.
    const double shown = grid->getContentPosition().y;
    engine::app().deliverKey({"Up", engine::KeyPhase::Down, "Up"});
    advance(200);
    EXPECT_EQ(grid->getContentPosition().y, shown);
}

TEST_F(SelectLevel, BackLeadsToPackSelection) {
    for (const char* how : {"tapName backBtn", "back"}) {
        enter(1);
        run(how);
        advance(20);
        EXPECT_EQ(currentName(), "selectPack") << how;
        // The scene is gone, not merely covered, so the second way back has to enter it afresh.
        EXPECT_FALSE(engine::scenes().findScene("selectLevel"));
    }
}

// A pack number without levels must not stop the scene from opening or from being left. Only the
// list of cells is examined, as cell(1) would throw here.
TEST_F(SelectLevel, AnUnknownPackShowsAnEmptyGrid) {
    enter(99);
    EXPECT_TRUE(scene().cells().empty());
    run("back");
    advance(20);
    EXPECT_EQ(currentName(), "selectPack");
}

}  // namespace
}  // namespace select_test
