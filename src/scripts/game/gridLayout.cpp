/*
 * Works out the grid as plain data: first the list of tiles for a level, then where each tile
 * stands as words are found. Tiles are numbered from 1 and tile t sits at index t - 1 in the lists
 * and in the places, so the order must not change once places are given out. closeUp is the core:
 * it rewrites the places and reports the moves, and hasPackedShape states the shape the grid
 * should have between finds.
 */
#include "scripts/game/gridLayout.h"

#include <algorithm>
#include <set>

namespace zorvel {

GridTiles cutLevelTiles(bool dailyPuzzle, const std::vector<std::string>& words,
                        const std::vector<std::string>& wordsFromSlogs, const RandomInt& random) {
    GridTiles tiles;
    for (size_t w = 0; w < words.size(); ++w) {
        // A daily word is cut by its syllables too; only one stored without them is cut by length.
        const bool hasSlogs = w < wordsFromSlogs.size() && !wordsFromSlogs[w].empty();
        std::vector<std::string> parts;
        if (dailyPuzzle && !hasSlogs)
            parts = cutDailyWord(words[w], random);
        else
            parts = cutPackSlogs(hasSlogs ? wordsFromSlogs[w] : words[w]);
        // Both numbers are 1-based: a second word cut into three parts adds word index 2, 2, 2 and
        // part numbers 1, 2, 3.
        for (size_t p = 0; p < parts.size(); ++p) {
            tiles.slogs.push_back(parts[p]);
            tiles.wordIndex.push_back(static_cast<int>(w) + 1);
            tiles.slogAtWordInx.push_back(static_cast<int>(p) + 1);
        }
    }
    return tiles;
}

// All three lists go through one call because they must get the same swaps; shuffled separately, a
// tile would lose its word.
void shuffleTiles(GridTiles& tiles, const RandomInt& random) {
    shuffleTogether(random, tiles.slogs, tiles.wordIndex, tiles.slogAtWordInx);
}

GridTiles tilesFromState(const ControlPanelState& state) {
    GridTiles tiles;
    for (size_t k = 0; k < state.cells.size(); ++k) {
        // The cells decide how many tiles there are; a slog list that is too short is made up from
        // the cells' own text.
        tiles.slogs.push_back(k < state.slogs.size() ? state.slogs[k] : state.cells[k].slog);
        tiles.wordIndex.push_back(state.cells[k].wordIndex);
        tiles.slogAtWordInx.push_back(state.cells[k].slogAtWordInx);
    }
    return tiles;
}

GridGeometry GridGeometry::forGrid(double width, double height, double sideStep, int rows, int cols) {
    GridGeometry g;
    g.gap = sideStep / 2;
    // A side step is kept free at both edges: width 320, side step 10 and 5 columns give a gap of
    // 5 and tiles of (320 - 20 - 20) / 5 = 56.
    g.cellW = (width - 2 * sideStep - (cols - 1) * g.gap) / cols;
    g.cellH = (height - (rows - 1) * g.gap) / rows;
    return g;
}

// Tile 7 gets row 6 / 5 + 1 = 2 and column 6 % 5 + 1 = 2.
CellPlace initialPlace(int k) {
    return {(k - 1) / gridColumns + 1, (k - 1) % gridColumns + 1, false};
}

std::vector<CellMove> closeUp(std::vector<CellPlace>& places, const std::vector<int>& foundTiles) {
    std::vector<CellMove> moves;
    auto valid = [&](int t) { return t >= 1 && t <= static_cast<int>(places.size()); };

    // Tiles in play from the bottom row up; stable, so one row keeps tile-number order. Rows
    // stand for y: a higher row number is lower on the screen.
    std::vector<int> inPlay;
    for (int t = 1; t <= static_cast<int>(places.size()); ++t)
        if (!places[t - 1].isGuess) inPlay.push_back(t);
    std::stable_sort(inPlay.begin(), inPlay.end(),
                     [&](int a, int b) { return places[a - 1].row > places[b - 1].row; });

    // Holes are filled from the top down, so a hole that finds no tile below it can only be in the
    // last row left. Found tiles still hold their old places here, which is what marks the holes.
    // With 13 tiles and tile 2 found, tile 11 moves to row 1, column 2, then 12 and 13 slide to
    // columns 1 and 2 of row 3.
    std::vector<int> holes;
    for (int t : foundTiles)
        if (valid(t) && places[t - 1].row > 0) holes.push_back(t);
    std::stable_sort(holes.begin(), holes.end(),
                     [&](int a, int b) { return places[a - 1].row < places[b - 1].row; });

    std::vector<bool> moved(places.size() + 1, false);
    for (int hole : holes) {
        const CellPlace target = places[hole - 1];
        for (int t : inPlay) {
            if (moved[t] || places[t - 1].row <= target.row) continue;
            moved[t] = true;
            places[t - 1].row = target.row;
            places[t - 1].col = target.col;
            moves.push_back({t, target.row, target.col, true});
            break;
        }
    }

    // Pack the last row to the left; column 5 never needs filling.
    int lastRow = filledRows(places);
    if (lastRow > 0) {
        std::vector<int> rowTiles;
        for (int t : inPlay)
            if (places[t - 1].row == lastRow) rowTiles.push_back(t);
        std::vector<bool> considered(places.size() + 1, false);
        for (int c = 1; c < gridColumns; ++c) {
            bool occupied =
                std::any_of(rowTiles.begin(), rowTiles.end(), [&](int t) { return places[t - 1].col == c; });
            if (occupied) continue;
            // The nearest tile to the right slides in, which keeps the row's order from left to
            // right.
            int best = 0;
            for (int t : rowTiles)
                if (!considered[t] && places[t - 1].col > c &&
                    (best == 0 || places[t - 1].col < places[best - 1].col))
                    best = t;
            if (best == 0) continue;
            considered[best] = true;
            places[best - 1].col = c;
            // A tile can be listed twice, so moves must be played in order: with 11 tiles and
            // found tiles {8, 6}, tile 11 first goes to row 2, column 3 and then slides to column
            // 2.
            moves.push_back({best, lastRow, c, false});
        }
    }

    // Cleared only now, because the hole filling above reads these places.
    for (auto& p : places)
        if (p.isGuess) p.row = p.col = 0;
    return moves;
}

// This is the highest row number in use, 0 when every tile is found; it does not notice an empty
// row in between.
int filledRows(const std::vector<CellPlace>& places) {
    int rows = 0;
    for (const auto& p : places)
        if (!p.isGuess) rows = std::max(rows, p.row);
    return rows;
}

// An empty grid counts as packed. With 7 tiles in play, one at row 2, column 3 is place 8 and
// fails the check.
bool hasPackedShape(const std::vector<CellPlace>& places) {
    std::set<std::pair<int, int>> taken;
    int inPlay = 0;
    for (const auto& p : places) {
        if (p.isGuess) {
            if (p.row != 0 || p.col != 0) return false;
            continue;
        }
        if (p.row < 1 || p.col < 1 || p.col > gridColumns) return false;
        if (!taken.insert({p.row, p.col}).second) return false;
        ++inPlay;
    }
    // With every place distinct, the shape is packed exactly when the places are the first
    // `inPlay` places in reading order.
    for (const auto& [row, col] : taken)
        if ((row - 1) * gridColumns + col > inPlay) return false;
    return true;
}

}  // namespace zorvel
