// The tile, the grid and the word panel on the engine's display tree.

#include <gtest/gtest.h>

#include "gridFixture.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/timeline.h"
#include "scripts/core/colors.h"
#include "scripts/core/gv.h"
#include "scripts/game/controlPanel.h"
#include "scripts/game/wordPanel.h"
#include "testRandom.h"

namespace zorvel {
namespace {

using test::GridDisplayTest;

// Which of a tile's four layers are visible, in the order idle, press, hint, text; the expected
// values below are written in this order.
struct Look {
    bool idle, press, hint, text;
    bool operator==(const Look&) const = default;
};
Look lookOf(const wordCell& c) {
    return {c.idleImage()->visible, c.pressImage()->visible, c.hintImage()->visible, c.text()->visible};
}
// Compares red, green and blue only; alpha is left out. The exact comparison works because both
// sides come from the same conversion.
bool sameColor(engine::Color a, const ColorComponents& b) {
    auto c = colConv(b);
    return a.r == c.r && a.g == c.g && a.b == c.b;
}

wordCell::Options cellOptions(int index = 3) {
    return {.W = 50,
            .H = 30,
            .gameType = "standart",
            .index = index,
            .wordIndex = 2,
            .slog = "ко",
            .slogAtWordInx = 1};
}

// Each case runs its calls on a new tile and compares the visible layers. Idle and press replace
// each other, the hint lies on top of idle, and a found or not yet revealed tile shows nothing.
// The selection survives the reveal: a tile selected before it comes back with its press image.
TEST_F(GridDisplayTest, TileLooks) {
    struct Case {
        const char* what;
        std::function<void(wordCell&)> apply;
        Look look;
    };
    const Case cases[] = {
        {"new", [](wordCell&) {}, {true, false, false, true}},
        {"selected", [](wordCell& c) { c.setIsSelection(true); }, {false, true, false, true}},
        {"deselected",
         [](wordCell& c) { c.setIsSelection(true), c.setIsSelection(false); },
         {true, false, false, true}},
        {"hint", [](wordCell& c) { c.setHintUsed(true); }, {true, false, true, true}},
        {"hint off",
         [](wordCell& c) { c.setHintUsed(true), c.setHintUsed(false); },
         {true, false, false, true}},
        {"found", [](wordCell& c) { c.setHintUsed(true), c.setIsGuess(true); }, {false, false, false, false}},
        {"found look false changes nothing",
         [](wordCell& c) { c.setIsSelection(true), c.setGuess(false); },
         {false, true, false, true}},
        {"before reveal", [](wordCell& c) { c.setStartState(true); }, {false, false, false, false}},
        {"selected before reveal",
         [](wordCell& c) { c.setIsSelection(true), c.setStartState(true); },
         {false, false, false, false}},
        {"revealed",
         [](wordCell& c) { c.setStartState(true), c.setStartState(false); },
         {true, false, false, true}},
        {"selected revealed",
         [](wordCell& c) { c.setIsSelection(true), c.setStartState(true), c.setStartState(false); },
         {false, true, false, true}},
    };
    for (const auto& c : cases) {
        wordCell cell(cellOptions());
        c.apply(cell);
        EXPECT_EQ(lookOf(cell), c.look) << c.what;
    }
    // The text colour follows the look: selection colour, back to the normal text colour, then the
    // found colour.
    wordCell cell(cellOptions());
    cell.setSelection(true);
    EXPECT_TRUE(sameColor(cell.text()->color, colors().wordCellSelection));
    EXPECT_FALSE(cell.getIsSelection());  // the look alone sets no flag
    cell.setSelection(false);
    EXPECT_TRUE(sameColor(cell.text()->color, colors().textColor));
    cell.setIsGuess(true);
    EXPECT_TRUE(sameColor(cell.text()->color, colors().wordCellGuess));
}

// The bump runs on the engine's timeline, which the test moves by hand. At 100 the scale is 1.2,
// and at 100 + 150 = 250 it is back at 1.
TEST_F(GridDisplayTest, HintBumpsTheTileOnce) {
    wordCell cell(cellOptions());
    engine::stage().insert(cell.getImgGroup());
    cell.setHintUsed(true);
    engine::timeline().advance(100);
    EXPECT_NEAR(cell.getImgGroup()->xScale, 1.2, 1e-6);
    engine::timeline().advance(150);
    EXPECT_NEAR(cell.getImgGroup()->xScale, 1.0, 1e-6);
}

TEST_F(GridDisplayTest, TileStateAndExchangedIdentity) {
    wordCell cell(cellOptions(3));
    // The values are the syllable, the tile number, the word number and the place within the word.
    // This changes the identity the tile stands for, so getState reports 7 while index() stays 3.
    cell.setAllInfoByArr({"ко", 7, 4, 2});
    EXPECT_EQ(cell.index(), 3);  // the display object's number never changes
    EXPECT_EQ(cell.getWordIndex(), 4);
    EXPECT_EQ(lookOf(cell), (Look{true, false, false, true}));
    EXPECT_EQ(cell.getState(), (WordCellState{"ко", 7, 4, 2, false, false}));

    // The last two values are the found and the selected flag. setState restores the look along
    // with them: selected shows the press image, found hides every layer.
    cell.setState({"ма", 9, 1, 1, false, true});
    EXPECT_EQ(cell.getState(), (WordCellState{"ма", 9, 1, 1, false, true}));
    EXPECT_EQ(lookOf(cell), (Look{false, true, false, true}));
    EXPECT_EQ(cell.text()->text(), "ко");  // the text is not redrawn
    cell.setState({"ма", 9, 1, 1, true, false});
    EXPECT_EQ(lookOf(cell), (Look{false, false, false, false}));
}

// The height is computed for CPanelRowsCnt rows of toolBarH with gaps of sideStep / 2 between
// them, so that a cell comes out exactly toolBarH high. keepOrder stands in for the random source,
// which leaves the tiles in word order.
controlPanel::Options gridOptions(std::vector<std::string> words, std::vector<std::string> slogs) {
    const auto& v = gv();
    return {.W = v.W,
            .H = v.CPanelRowsCnt * v.toolBarH + (v.CPanelRowsCnt - 1) * v.sideStep / 2,
            .gameType = "standart",
            .words = std::move(words),
            .wordsFromSlogs = std::move(slogs),
            .loadDataArr = std::nullopt,
            .random = test::keepOrder};
}

TEST_F(GridDisplayTest, GridPlacesElevenTiles) {
    // 11 tiles in word order (no shuffle): rows 1 and 2 full, tile 11 alone in row 3.
    controlPanel grid(gridOptions({"яблоко", "груша", "банан", "мандарин", "кот"},
                                  {"я*бло*ко", "гру*ша", "ба*нан", "ман*да*рин", "кот"}));
    const auto& cells = grid.getCells();
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_NEAR(grid.geometry().cellH, gv().toolBarH, 1e-9);
    auto xy = grid.getXYArr();
    EXPECT_EQ(xy.x.size(), 5u);
    EXPECT_EQ(xy.y.size(), 3u);
    // Tile numbers, rows and columns count from 1, the coordinate lists from 0. Tile 11 gives (11
    // - 1) / 5 + 1 = row 3 and (11 - 1) % 5 + 1 = column 1.
    for (const auto& c : cells) {
        int k = c->index();
        EXPECT_EQ(c->row, (k - 1) / 5 + 1);
        EXPECT_EQ(c->col, (k - 1) % 5 + 1);
        EXPECT_DOUBLE_EQ(c->getImgGroup()->x, xy.x[c->col - 1]);
        EXPECT_DOUBLE_EQ(c->getImgGroup()->y, xy.y[c->row - 1]);
    }
    EXPECT_EQ(cells[10]->getSlog(), "кот");  // a slogs value without "*" is one tile
    // Three rows have two gaps of sideStep / 2, which add up to one sideStep.
    EXPECT_NEAR(grid.getFilledHeight(), 3 * gv().toolBarH + gv().sideStep, 1e-9);
    auto st = grid.getState();
    // One word number per tile, counted from 1: three tiles for the first word, two for the
    // second, and so on to the single tile of the fifth.
    EXPECT_EQ(st.wordIndex, (std::vector<int>{1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5}));
    EXPECT_EQ(st.slogs[0], "я");
}

TEST_F(GridDisplayTest, GridClosesUpWithTweens) {
    controlPanel grid(gridOptions({"яблоко", "груша", "банан", "мандарин", "кот"},
                                  {"я*бло*ко", "гру*ша", "ба*нан", "ман*да*рин", "кот"}));
    engine::stage().insert(grid.getImgGroup());
    const auto& cells = grid.getCells();
    auto xy = grid.getXYArr();
    // Tiles 4 and 2 (row 1) found in that panel order.
    for (int t : {4, 2}) cells[t - 1]->setIsGuess(true);
    // The order of the list decides who fills which hole. Tile 4 comes first, so its hole takes
    // tile 11 from the last row. The hole of tile 2 then takes tile 6, and tile 7 slides to column
    // 1. With false the tiles travel by tweens.
    grid.replaceElements({4, 2}, false);
    // Row and column change at once, while the picture only moves as the timeline advances, so the
    // two disagree until the tween ends.
    EXPECT_EQ(cells[10]->row, 1);
    EXPECT_EQ(cells[10]->col, 4);
    EXPECT_DOUBLE_EQ(cells[10]->getImgGroup()->y, xy.y[2]);  // still on its way
    engine::timeline().advance(500);
    EXPECT_DOUBLE_EQ(cells[10]->getImgGroup()->x, xy.x[3]);
    EXPECT_DOUBLE_EQ(cells[10]->getImgGroup()->y, xy.y[0]);
    EXPECT_DOUBLE_EQ(cells[5]->getImgGroup()->x, xy.x[1]);
    EXPECT_DOUBLE_EQ(cells[6]->getImgGroup()->x, xy.x[0]);
    // Found tiles stay in the list, so indexes remain valid, but they leave the grid: row and
    // column 0, invisible, and parked at half a cell height.
    for (int t : {4, 2}) {
        EXPECT_EQ(cells[t - 1]->row, 0);
        EXPECT_EQ(cells[t - 1]->col, 0);
        EXPECT_EQ(cells[t - 1]->getImgGroup()->alpha, 0);
        EXPECT_DOUBLE_EQ(cells[t - 1]->getImgGroup()->y, grid.geometry().cellH / 2);
    }
    // Nine tiles are left in two rows, so the filled height is two cells and one gap.
    grid.fitToFilledRows();
    EXPECT_NEAR(grid.getFilledHeight(), 2 * gv().toolBarH + gv().sideStep / 2, 1e-9);
}

TEST_F(GridDisplayTest, GridResumesFromSavedState) {
    // Saved after a find: word 2 (tiles 2 and 4) found, tile 1 in the panel.
    LevelState st;
    // Tiles 3 and 6 carry the same syllable and have exchanged identities: the word list still
    // says 1 and 3 for them, their cells say 3 and 1. The word numbers read back at the end must
    // therefore be 1, 2, 3, 2, 3, 1.
    st.controlPanel = {{"ма", "ко", "ма", "т", "к", "ма"},
                       {1, 2, 1, 2, 3, 3},
                       {{"ма", 1, 1, 1, false, true},
                        {"ко", 2, 2, 1, true, false},
                        {"ма", 6, 3, 2, false, false},
                        {"т", 4, 2, 2, true, false},
                        {"к", 5, 3, 1, false, false},
                        {"ма", 3, 1, 2, false, false}}};
    st.wordPanel = {{"ма"}, {1}};
    // The found word's place stays in the list but holds no value.
    st.wordsIndicArr = {"мама", std::nullopt, "кма"};
    // Makes sure the hand-written state is consistent for three words, so a later failure points
    // at the grid and not at the data.
    ASSERT_EQ(checkLevelState(st, 3), StateProblem::none);
    auto o = gridOptions({"мама", "кот", "кма"}, {"ма*ма", "ко*т", "к*ма"});
    o.loadDataArr = st;
    // Any draw from the random source throws, so a shuffle of the saved order would end the test.
    o.random = [](int, int) -> int { throw std::logic_error("a resumed grid is not shuffled"); };
    controlPanel grid(o);
    const auto& cells = grid.getCells();
    std::vector<int> found;
    // The grid is built with the saved syllables and word numbers, but the test applies the
    // selected and found flags itself. Found tiles are collected by number, counted from 1, as
    // replaceElements takes them.
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k]->getSlog(), st.controlPanel.slogs[k]);
        EXPECT_EQ(cells[k]->getWordIndex(), st.controlPanel.cells[k].wordIndex);
        cells[k]->setState(st.controlPanel.cells[k]);
        if (st.controlPanel.cells[k].isGuess) found.push_back(static_cast<int>(k) + 1);
    }
    grid.replaceElements(found, true);
    // Tile 6 (row 2) fills tile 2's hole; tile 4's hole has nothing below it, so tile 5 slides left.
    EXPECT_EQ((std::pair{cells[5]->row, cells[5]->col}), (std::pair{1, 2}));
    EXPECT_EQ((std::pair{cells[4]->row, cells[4]->col}), (std::pair{1, 4}));
    EXPECT_EQ((std::pair{cells[2]->row, cells[2]->col}), (std::pair{1, 3}));
    EXPECT_DOUBLE_EQ(cells[5]->getImgGroup()->x, grid.getXYArr().x[1]);  // at once, no tween
    EXPECT_DOUBLE_EQ(cells[5]->getImgGroup()->y, grid.getXYArr().y[0]);
    // The packed shape is checked on the found flags together with the places, since found tiles
    // hold no place in the grid.
    std::vector<CellPlace> places;
    for (const auto& c : cells) places.push_back({c->row, c->col, c->getIsGuess()});
    EXPECT_TRUE(hasPackedShape(places));
    // The cells are listed by tile number and not by place, so closing the holes must leave them
    // equal to the saved ones.
    EXPECT_EQ(grid.getState().cells, st.controlPanel.cells);
    // Restored word numbers are those of the saved tiles, not the list as first built.
    EXPECT_EQ(grid.getState().wordIndex, (std::vector<int>{1, 2, 3, 2, 3, 1}));
}

}  // namespace
}  // namespace zorvel
