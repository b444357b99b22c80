/*
 * Finds the entered text among the words left and, for a chosen word, validates the whole panel
 * before swapping any tile records, so a refusal changes nothing.
 */
#include "scripts/game/wordChecker.h"

#include <algorithm>
#include <map>

namespace zorvel {

std::optional<int> findRemainingWord(const RemainingWords& remaining, const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Empty slots are skipped but still counted, so the other words keep their numbers.
    for (size_t k = 0; k < remaining.size(); ++k)
        if (remaining[k] && *remaining[k] == text) return static_cast<int>(k) + 1;
    return std::nullopt;
}

bool acceptPanelTiles(int n, const std::vector<WordCellInfo*>& tiles, const std::vector<int>& panel) {
    auto tileAt = [&](int t) -> WordCellInfo* {
        return t >= 1 && t <= static_cast<int>(tiles.size()) ? tiles[t - 1] : nullptr;
    };
    // Word n's own tiles by syllable position (tile numbers, so membership in the panel is known).
    std::map<int, int> own;
    for (int t = 1; t <= static_cast<int>(tiles.size()); ++t)
        if (tiles[t - 1]->wordIndex == n) own.emplace(tiles[t - 1]->slogAtWordInx, t);

    if (panel.empty() || panel.size() != own.size()) return false;
    for (size_t k = 0; k < panel.size(); ++k) {
        auto* tile = tileAt(panel[k]);
        auto it = own.find(static_cast<int>(k) + 1);
        if (!tile || it == own.end() || tile->slog != tiles[it->second - 1]->slog) return false;
    }

    // One extra element lets tile numbers, which start at 1, index directly.
    std::vector<bool> paired(tiles.size() + 1, false);
    for (int t : panel) paired[t] = true;  // own tiles already in the panel pair with nothing
    for (int t : panel) {
        WordCellInfo* borrowed = tiles[t - 1];
        if (borrowed->wordIndex == n) continue;
        // Say word n is MA-MA with own tiles 5 and 6, and the panel holds 6 and 9: tile 6 is
        // already paired, so borrowed tile 9 takes 5's record and 5 takes 9's.
        for (const auto& [pos, ownTile] : own) {
            if (paired[ownTile] || tiles[ownTile - 1]->slog != borrowed->slog) continue;
            paired[ownTile] = true;
            std::swap(*borrowed, *tiles[ownTile - 1]);
            break;
        }
    }
    return true;
}

}  // namespace zorvel
