#pragma once
// The syllable grid: cuts the level's words into tiles (or takes them from the saved state),
// shuffles and places them five to a row, closes up after a found word, and saves its form.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/game/gridLayout.h"
#include "scripts/game/levelState.h"
#include "scripts/game/wordCell.h"

namespace zorvel {

class controlPanel {
public:
    struct Options {
        double W = 0;  // the grid's width and the height it is built for (20 rows)
        double H = 0;
        std::string gameType;
        std::vector<std::string> words{};
        std::vector<std::string> wordsFromSlogs{};  // pack levels: the `slogs` of each word
        std::optional<LevelState> loadDataArr{};    // a decoded saved state, or nothing
        RandomInt random{};                         // the game's random source when empty
        std::optional<GridTiles> tiles{};           // the tiles ready made (the level model's)
    };
    struct XYArr {
        std::vector<double> x;  // column centres
        std::vector<double> y;  // centres of the rows laid out
    };

    explicit controlPanel(Options options);
    ~controlPanel();
    controlPanel(const controlPanel&) = delete;
    controlPanel& operator=(const controlPanel&) = delete;

    const std::vector<std::shared_ptr<wordCell>>& getCells() const { return cells_; }
    XYArr getXYArr() const;
    engine::GroupPtr getImgGroup() const { return group_; }
    ControlPanelState getState() const;
    void deleteSelf();

    // Closes up after `foundTiles` left play (their isGuess set), in panel order, or on a
    // resume every found tile in tile-number order; `instant` places at once, else 500 ms moves.
    void replaceElements(const std::vector<int>& foundTiles, bool instant);
    // Re-centres the group on the rows now filled (the owner then keeps its bottom edge).
    void fitToFilledRows();
    // The height of the rows holding tiles in play.
    double getFilledHeight() const;
    const GridGeometry& geometry() const { return geometry_; }

private:
    void placeCell(wordCell& cell, bool instant);

    GridGeometry geometry_;
    double contentWidth_ = 0;
    std::vector<std::string> slogs_;
    std::vector<int> wordIndex_;
    std::vector<std::shared_ptr<wordCell>> cells_;
    engine::GroupPtr group_;    // centred on its content
    engine::GroupPtr content_;  // the tiles, in grid coordinates
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
