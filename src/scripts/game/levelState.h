#pragma once
// The saved state of a level in play: the records that the tiles, the grid and the word panel
// save and restore, and their JSON text as stored in the level's database row.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorvel {

// The identity of a tile: what the word checker may exchange between two tiles.
struct WordCellInfo {
    std::string slog;
    int index = 0;
    int wordIndex = 0;
    int slogAtWordInx = 0;
    bool operator==(const WordCellInfo&) const = default;
};

// A tile's saved form.
struct WordCellState {
    std::string slog;
    int index = 0;
    int wordIndex = 0;
    int slogAtWordInx = 0;
    bool isGuess = false;
    bool isSelection = false;
    bool operator==(const WordCellState&) const = default;
};

// The grid's saved form: every tile's syllable, its word as built or restored, and its state.
struct ControlPanelState {
    std::vector<std::string> slogs;
    std::vector<int> wordIndex;
    std::vector<WordCellState> cells;
    bool operator==(const ControlPanelState&) const = default;
};

// The word panel's saved form, in tap order.
struct WordPanelState {
    std::vector<std::string> slogs;
    std::vector<int> indexes;
    bool operator==(const WordPanelState&) const = default;
};

// One remaining-words entry: the word's text while it is still to find, nothing once found.
using RemainingWords = std::vector<std::optional<std::string>>;

struct LevelState {
    WordPanelState wordPanel;
    ControlPanelState controlPanel;
    RemainingWords wordsIndicArr;
    bool operator==(const LevelState&) const = default;
};

nlohmann::json toJson(const LevelState& state);
// The text stored in the level's row; found words after the last remaining one are left out.
std::string encodeLevelState(const LevelState& state);

// Why a stored text was not taken as a saved state (for tests; the game only needs "none").
enum class StateProblem {
    none,
    noValue,            // no value or the text "NULL"
    notJson,            // does not decode
    wrongShape,         // members missing or of the wrong type
    unequalLengths,     // lists that go together differ in length
    tileOutOfRange,     // a panel entry names no tile, or names one twice
    selectionMismatch,  // selected tiles and panel entries disagree, or a found tile is selected
    wordOutOfRange,     // a tile's word or syllable position does not exist in the level
    wordsMismatch,      // found flags, remaining words and tile syllables disagree
};

struct DecodedState {
    std::optional<LevelState> state;
    StateProblem problem = StateProblem::none;
};

// Reads a stored text for a level of `wordCount` words. Anything that would not restore to a
// playable level counts as no saved state, so a damaged row restarts the level instead of
// corrupting it.
DecodedState decodeLevelStateChecked(const std::optional<std::string>& text, int wordCount);
std::optional<LevelState> decodeLevelState(const std::optional<std::string>& text, int wordCount);

// The problem of an already decoded state, or none when it fits a level of `wordCount` words.
StateProblem checkLevelState(const LevelState& state, int wordCount);

}  // namespace zorvel
