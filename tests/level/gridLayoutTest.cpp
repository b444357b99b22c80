// Placement and closing-up of the grid, on places alone.

#include <gtest/gtest.h>

#include "scripts/game/gridLayout.h"

namespace zorvel {
namespace {

std::vector<CellPlace> freshGrid(int tiles) {
    std::vector<CellPlace> places;
    for (int k = 1; k <= tiles; ++k) places.push_back(initialPlace(k));
    return places;
}

// Marks the tiles found and closes up, as the find sequence does.
std::vector<CellMove> find(std::vector<CellPlace>& places, const std::vector<int>& tiles) {
    for (int t : tiles) places[t - 1].isGuess = true;
    return closeUp(places, tiles);
}

struct RowCol {
    int row, col;
    bool operator==(const RowCol&) const = default;
};
RowCol at(const std::vector<CellPlace>& places, int tile) {
    return {places[tile - 1].row, places[tile - 1].col};
}

TEST(Placement, RowByRowFromTheLeft) {
    auto places = freshGrid(11);
    EXPECT_EQ(at(places, 1), (RowCol{1, 1}));
    EXPECT_EQ(at(places, 5), (RowCol{1, 5}));
    EXPECT_EQ(at(places, 6), (RowCol{2, 1}));
    EXPECT_EQ(at(places, 10), (RowCol{2, 5}));
    EXPECT_EQ(at(places, 11), (RowCol{3, 1}));
    EXPECT_EQ(filledRows(places), 3);
    EXPECT_TRUE(hasPackedShape(places));
}

TEST(Geometry, TileSizeFromTwentyRows) {
    // A 300-wide grid with sideStep 10 (gap 5) and tool bar 20: 20 * 20 + 19 * 5 high.
    auto g = GridGeometry::forGrid(300, 20 * 20 + 19 * 5, 10, 20, 5);
    EXPECT_DOUBLE_EQ(g.gap, 5);
    EXPECT_DOUBLE_EQ(g.cellH, 20);
    EXPECT_DOUBLE_EQ(g.cellW, (300 - 20 - 20) / 5.0);
    EXPECT_DOUBLE_EQ(g.colX(1), g.cellW / 2);
    EXPECT_DOUBLE_EQ(g.colX(3), g.cellW / 2 + 2 * (g.cellW + 5));
    EXPECT_DOUBLE_EQ(g.rowY(2), 10 + 25);
}

TEST(CloseUp, HolesInTheFirstRowOfEleven) {
    auto places = freshGrid(11);
    // The word's tiles stood in row 1, columns 4 and 2, in that panel order.
    auto moves = find(places, {4, 2});
    EXPECT_EQ(at(places, 11), (RowCol{1, 4}));
    EXPECT_EQ(at(places, 6), (RowCol{1, 2}));
    for (int t = 7; t <= 10; ++t) EXPECT_EQ(at(places, t), (RowCol{2, t - 6})) << t;
    EXPECT_EQ(at(places, 4), (RowCol{0, 0}));
    EXPECT_EQ(at(places, 2), (RowCol{0, 0}));
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[0].tile, 11);
    EXPECT_TRUE(moves[0].changedRow);
    EXPECT_EQ(moves[1].tile, 6);
    EXPECT_EQ(moves[2].tile, 7);
    EXPECT_FALSE(moves[2].changedRow);
    EXPECT_EQ(filledRows(places), 2);
    EXPECT_TRUE(hasPackedShape(places));
}

TEST(CloseUp, WordInTheLastRowOnlySlidesLeft) {
    auto places = freshGrid(13);  // row 3 holds 11, 12, 13
    auto moves = find(places, {12, 11});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].tile, 13);
    EXPECT_FALSE(moves[0].changedRow);
    EXPECT_EQ(at(places, 13), (RowCol{3, 1}));
    for (int t = 1; t <= 10; ++t)
        EXPECT_EQ(at(places, t), (RowCol{initialPlace(t).row, initialPlace(t).col}));
    EXPECT_TRUE(hasPackedShape(places));
}

TEST(CloseUp, SameRowNeverFillsAHole) {
    // Five tiles, one row: finding the first leaves the others to slide, not to jump in.
    auto places = freshGrid(5);
    auto moves = find(places, {1});
    for (const auto& m : moves) EXPECT_FALSE(m.changedRow);
    for (int t = 2; t <= 5; ++t) EXPECT_EQ(at(places, t), (RowCol{1, t - 1}));
}

TEST(CloseUp, StableOrderInsideRows) {
    // Holes in rows 1 and 2; two tiles in row 3: the top hole takes the lower tile number of row 3.
    auto places = freshGrid(12);
    find(places, {7, 3});
    EXPECT_EQ(at(places, 11), (RowCol{1, 3}));
    EXPECT_EQ(at(places, 12), (RowCol{2, 2}));
    EXPECT_TRUE(hasPackedShape(places));
}

TEST(CloseUp, ResumeRemovesAllFoundTilesInOnePass) {
    struct Case {
        int tiles;
        std::vector<int> found;
    };
    const Case cases[] = {
        {11, {1, 2, 3}},
        {14, {2, 5, 9, 13}},
        {7, {6, 7}},
        {20, {1, 6, 11, 16}},
        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {23, {5, 10, 15, 20, 21, 22}},
    };
    for (const auto& c : cases) {
        auto places = freshGrid(c.tiles);
        find(places, c.found);
        EXPECT_TRUE(hasPackedShape(places)) << c.tiles;
        EXPECT_EQ(filledRows(places), (c.tiles - static_cast<int>(c.found.size()) + 4) / 5) << c.tiles;
    }
}

TEST(PackedShape, DetectsGapsAndOverlaps) {
    auto places = freshGrid(7);
    EXPECT_TRUE(hasPackedShape(places));
    places[6].col = 3;  // tile 7 leaves a gap in row 2
    EXPECT_FALSE(hasPackedShape(places));
    places[6] = {1, 1, false};  // tile 7 on tile 1's place
    EXPECT_FALSE(hasPackedShape(places));
    places[6] = {0, 0, true};  // found
    EXPECT_TRUE(hasPackedShape(places));
}

}  // namespace
}  // namespace zorvel
