#pragma once
// The syllable grid without its display: the tile lists of a level (cut, shuffled or restored),
// tile geometry, placement row by row, and the closing-up after a found word. The grid component
// draws what this computes; tests and benchmarks run it alone.

#include <string>
#include <utility>
#include <vector>

#include "scripts/game/levelState.h"
#include "scripts/game/slogCutter.h"

namespace zorvel {

// Fisher-Yates over several lists at once: for i from the last element down to 2 (1-based),
// j is drawn from 1..i and elements i and j of every list are swapped.
template <class First, class... Rest>
void shuffleTogether(const RandomInt& random, First& first, Rest&... rest) {
    for (int i = static_cast<int>(first.size()); i >= 2; --i) {
        int j = random(1, i);
        std::swap(first[i - 1], first[j - 1]);
        (std::swap(rest[i - 1], rest[j - 1]), ...);
    }
}

// The three tile lists of a level, element k making tile k.
struct GridTiles {
    std::vector<std::string> slogs;
    std::vector<int> wordIndex;
    std::vector<int> slogAtWordInx;
    size_t size() const { return slogs.size(); }
};

// The tiles of every word in word order, before the shuffle. Pack levels cut `wordsFromSlogs`;
// daily puzzles cut the words themselves.
GridTiles cutLevelTiles(bool dailyPuzzle, const std::vector<std::string>& words,
                        const std::vector<std::string>& wordsFromSlogs, const RandomInt& random);
void shuffleTiles(GridTiles& tiles, const RandomInt& random);
// The lists of a resumed grid, in their stored order.
GridTiles tilesFromState(const ControlPanelState& state);

// Tile size and the centres of columns and rows in the grid's own coordinates.
struct GridGeometry {
    double cellW = 0;
    double cellH = 0;
    double gap = 0;
    double colX(int col) const { return cellW / 2 + (cellW + gap) * (col - 1); }
    double rowY(int row) const { return cellH / 2 + (cellH + gap) * (row - 1); }
    // A grid of `width` x `height` built for `rows` rows of `cols` tiles.
    static GridGeometry forGrid(double width, double height, double sideStep, int rows, int cols);
};

// Where a tile stands: 1-based row and column, both 0 once its word is found.
struct CellPlace {
    int row = 0;
    int col = 0;
    bool isGuess = false;
    bool operator==(const CellPlace&) const = default;
};

inline constexpr int gridColumns = 5;

// The place of tile k (1-based) in a fresh or resumed grid.
CellPlace initialPlace(int k);

// A tile that changes place during a close-up; `changedRow` tells a move into a hole from a
// slide to the left within the last row.
struct CellMove {
    int tile = 0;
    int row = 0;
    int col = 0;
    bool changedRow = false;
};

// Closes up the grid after the tiles `foundTiles` (1-based tile numbers, their isGuess already
// set in `places`) left it: holes are filled from the rows below, the last row is packed to the
// left, and every found tile gets row and column 0. Returns the moves in the order made.
std::vector<CellMove> closeUp(std::vector<CellPlace>& places, const std::vector<int>& foundTiles);

// The number of rows that still hold tiles in play.
int filledRows(const std::vector<CellPlace>& places);

// Whether the tiles in play fill the rows from the top, every row full but the last, which is
// filled from the left, with no two tiles on one place.
bool hasPackedShape(const std::vector<CellPlace>& places);

}  // namespace zorvel
