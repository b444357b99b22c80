#pragma once
// The word checker: whether the word panel's text is a word still to find, and whether the
// tiles used may count for it, exchanging identities with tiles borrowed from other words.

#include <optional>
#include <string>
#include <vector>

#include "scripts/game/levelState.h"

namespace zorvel {

// The number (from 1) of the first remaining word equal to `text`, byte for byte.
std::optional<int> findRemainingWord(const RemainingWords& remaining, const std::string& text);

// Whether the panel's tiles spell word n place by place. `tiles[k - 1]` is tile k; `panel` holds
// tile numbers in panel order. When accepted, every panel tile of another word swaps identity
// with an equal-syllable tile of word n left in the grid, so the panel holds word n's tiles.
bool acceptPanelTiles(int n, const std::vector<WordCellInfo*>& tiles, const std::vector<int>& panel);

// The checks work on their arguments alone: the checker keeps nothing of the level.
class wordChecker {
public:
    std::optional<int> checkWord(const RemainingWords& remaining, const std::string& text) const {
        return findRemainingWord(remaining, text);
    }
    bool checkSlogsHaveEqualIndex(int n, const std::vector<WordCellInfo*>& tiles,
                                  const std::vector<int>& panel) const {
        return acceptPanelTiles(n, tiles, panel);
    }
    // For the grid's tiles (anything with `info()` giving its identity record).
    template <class CellPtr>
    bool checkSlogsHaveEqualIndex(int n, const std::vector<CellPtr>& cells,
                                  const std::vector<int>& panel) const {
        std::vector<WordCellInfo*> tiles;
        tiles.reserve(cells.size());
        for (const auto& c : cells) tiles.push_back(&c->info());
        return acceptPanelTiles(n, tiles, panel);
    }
};

}  // namespace zorvel
