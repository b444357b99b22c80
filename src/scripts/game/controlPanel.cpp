/*
 * Builds the tiles of the syllable grid and keeps their order, places and found marks in step with
 * what is on screen. Tile number t is cells_[t - 1] for the panel's whole life; tiles change row
 * and column but not their place in cells_. After a find, replaceElements hides the found tiles
 * and moves the others up, and the caller then re-centres the grid with fitToFilledRows. Moves run
 * on lifetime_, which has to end before the tiles go.
 */
#include "scripts/game/controlPanel.h"

#include <algorithm>

#include "platform/system.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
constexpr double kMoveTime = 500;
}

controlPanel::controlPanel(Options o) : group_(engine::newGroup()), content_(engine::newGroup(group_.get())) {
    const auto& values = gv();
    geometry_ = GridGeometry::forGrid(o.W, o.H, values.sideStep, values.CPanelRowsCnt, values.CPanelColsCnt);
    contentWidth_ = o.W - 2 * values.sideStep;
    RandomInt random =
        o.random ? o.random : [](int lo, int hi) { return engine::sys().random().nextInt(lo, hi); };

    GridTiles tiles;
    // Ready-made tiles win over a saved state, and a saved state over cutting the words. Only
    // freshly cut tiles are shuffled, as the other two sources already carry their order.
    if (o.tiles) {
        tiles = std::move(*o.tiles);
    } else if (o.loadDataArr) {
        tiles = tilesFromState(o.loadDataArr->controlPanel);
    } else {
        tiles = cutLevelTiles(o.gameType == values.dailyPuzzleName, o.words, o.wordsFromSlogs, random);
        shuffleTiles(tiles, random);
    }
    slogs_ = tiles.slogs;
    wordIndex_ = tiles.wordIndex;
    for (size_t k = 0; k < tiles.size(); ++k) {
        int index = static_cast<int>(k) + 1;
        auto cell = std::make_shared<wordCell>(wordCell::Options{.W = geometry_.cellW,
                                                                 .H = geometry_.cellH,
                                                                 .gameType = o.gameType,
                                                                 .index = index,
                                                                 .wordIndex = tiles.wordIndex[k],
                                                                 .slog = tiles.slogs[k],
                                                                 .slogAtWordInx = tiles.slogAtWordInx[k]});
        CellPlace place = initialPlace(index);
        cell->row = place.row;
        cell->col = place.col;
        content_->insert(cell->getImgGroup());
        placeCell(*cell, true);
        cells_.push_back(std::move(cell));
    }
    fitToFilledRows();
}

controlPanel::~controlPanel() {
    lifetime_.end();
}

void controlPanel::placeCell(wordCell& cell, bool instant) {
    auto node = cell.getImgGroup();
    // Rows count from 1; the row 0 of a found tile is taken as row 1.
    double x = geometry_.colX(cell.col), y = geometry_.rowY(std::max(cell.row, 1));
    if (instant) {
        node->x = x;
        node->y = y;
        return;
    }
    engine::timeline().to(node, {.time = kMoveTime, .x = x, .y = y, .owner = &lifetime_});
}

controlPanel::XYArr controlPanel::getXYArr() const {
    XYArr xy;
    for (int c = 1; c <= gv().CPanelColsCnt; ++c) xy.x.push_back(geometry_.colX(c));
    // Rounds up: with five columns 12 tiles give (12 + 4) / 5 = 3 rows. Found tiles count too, so
    // this is the layout at the start, not the rows now filled.
    int rows = (static_cast<int>(cells_.size()) + gridColumns - 1) / gridColumns;
    for (int r = 1; r <= rows; ++r) xy.y.push_back(geometry_.rowY(r));
    return xy;
}

ControlPanelState controlPanel::getState() const {
    ControlPanelState st{slogs_, wordIndex_, {}};
    st.cells.reserve(cells_.size());
    // Saved in tile-number order, so that a resume can match state k to tile k + 1.
    for (const auto& c : cells_) st.cells.push_back(c->getState());
    return st;
}

void controlPanel::replaceElements(const std::vector<int>& foundTiles, bool instant) {
    for (int t : foundTiles)
        if (t >= 1 && t <= static_cast<int>(cells_.size())) cells_[t - 1]->getImgGroup()->alpha = 0;
    std::vector<CellPlace> places;
    // closeUp works on copies and answers with moves by tile number. A tile may be moved more than
    // once; the moves are applied in order, so its last place stands.
    for (const auto& c : cells_) places.push_back({c->row, c->col, c->getIsGuess()});
    auto moves = closeUp(places, foundTiles);
    for (const auto& m : moves) {
        auto& cell = *cells_[m.tile - 1];
        cell.row = m.row;
        cell.col = m.col;
    }
    // One tween per tile to its final place, so a tile that fills a hole and then slides left
    // does not run two moves against each other.
    std::vector<bool> moved(cells_.size() + 1, false);
    for (const auto& m : moves) moved[m.tile] = true;
    for (size_t k = 0; k < cells_.size(); ++k) {
        auto& cell = *cells_[k];
        if (cell.getIsGuess()) {
            // Row and column 0 mean out of the grid. A running move is cancelled first, or it
            // would go on shifting the hidden tile.
            cell.row = cell.col = 0;
            auto node = cell.getImgGroup();
            engine::timeline().cancelTweens(node.get());
            node->alpha = 0;
            node->y = geometry_.cellH / 2;
        } else if (moved[k + 1]) {
            placeCell(cell, instant);
        }
    }
}

double controlPanel::getFilledHeight() const {
    int rows = 0;
    for (const auto& c : cells_)
        if (!c->getIsGuess()) rows = std::max(rows, c->row);
    // Three rows of 40 with a gap of 5 give 3 * 40 + 2 * 5 = 130; with no tile in play the height
    // is 0.
    return rows > 0 ? rows * geometry_.cellH + (rows - 1) * geometry_.gap : 0;
}

void controlPanel::fitToFilledRows() {
    // The tiles are laid out from the left and top edges, so half the size is taken off to put the
    // group's origin in the middle.
    content_->x = -contentWidth_ / 2;
    content_->y = -getFilledHeight() / 2;
}

void controlPanel::deleteSelf() {
    // Ended first, so that no move is left running on a tile being deleted.
    lifetime_.end();
    for (auto& c : cells_) c->deleteSelf();
    cells_.clear();
    group_->removeSelf();
}

}  // namespace zorvel
