#pragma once
// The rules of one level in play, with no display, database or shared record behind them: the
// grid's tiles and their places, the word being assembled, the words still to find, the hint, the
// saved state and where a completion leads. Every operation returns what happened, for the level
// play object to animate and for the level store to write.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripts/game/gridLayout.h"
#include "scripts/game/levelState.h"
#include "scripts/game/slogCutter.h"
#include "scripts/game/wordChecker.h"

namespace zorvel {

// A tile as an outcome names it: its number, the syllable it shows (what a voice would say) and
// its place in its word, 1 for the first syllable.
struct TileRef {
    int tile = 0;
    std::string slog;
    int place = 0;
    bool operator==(const TileRef&) const = default;
};

// A word found: its tiles leave the grid, its credit goes to the player.
struct FoundWord {
    int word = 0;
    std::string text;                              // the word as found, to be said whole
    std::vector<TileRef> tiles{};                  // in panel order
    std::vector<std::pair<int, int>> exchanged{};  // tile pairs that swapped identities to spell it
    int points = 0;
    int coins = 0;
    bool lastWord = false;  // no word is left to find
};

// A tap on a tile.
struct TapOutcome {
    enum class Kind {
        ignored,   // a found tile, or one out of range
        selected,  // its syllable joined the panel
        released,  // its syllable left the panel
    };
    Kind kind = Kind::ignored;
    TileRef tile{};
    // The syllable the voice says for this tap: the selected tile's in a pack level; nothing for a
    // release, nor in the daily puzzle, whose tiles are cut by length rather than by syllable.
    std::string spoken{};
    // The panel spells a word still to find with tiles that do not count for it.
    std::optional<int> wrongWord{};
    std::optional<FoundWord> found{};
};

// A hint: the first syllables of one word shown again, one more than the hint before.
struct HintOutcome {
    bool given = false;  // false: every syllable of the hint word shows already (or none is left)
    int word = 0;
    std::vector<TileRef> revealed{};  // places 1, 2, ... in order
    bool usedUp = false;              // this hint shows the chosen word's last syllable
    int price = 0;                    // the coins it costs
    std::vector<int> released{};      // the panel's tiles, let go before the syllables show
    bool spoken = false;              // each revealed syllable is said as it shows (pack levels)
};

// Where completing a pack level leads and what it opens.
struct Completion {
    int nextPack = 0;
    int nextLevel = 0;
    bool packDone = false;
    bool allDone = false;
    bool operator==(const Completion&) const = default;
};

// The next level after `level` of `pack`, given every pack's level count in pack order; a pack
// without levels is passed over.
Completion planCompletion(int pack, int level, const std::vector<int>& levelsAtPack);

class LevelModel {
public:
    struct Fields {
        bool dailyPuzzle = false;
        std::vector<std::string> words{};
        std::vector<std::string> wordsFromSlogs{};  // pack levels: each word's syllables joined by "*"
        std::optional<LevelState> saved{};          // ignored unless it fits these words
        RandomInt random{};                         // the tile cuts, the shuffle and the hint's pick
        bool tutorial = false;                      // hints are free and take the first word left
        bool coinsForFinds = true;                  // a find earns a coin (a first play, a daily puzzle)
        int hintPrice = 25;
    };
    static constexpr int pointsPerTile = 10;

    explicit LevelModel(Fields fields);

    // The tap on tile t: selects or releases it, clears the hint's marks, and looks for a word.
    TapOutcome tap(int t);
    // Empties the panel; returns the tiles let go.
    std::vector<int> clearPanel();
    // The next hint. The price is the caller's to check and take.
    HintOutcome hint();
    // A find that could not be stored: its tiles and its word return to play, the panel empty.
    void takeBack(const FoundWord& found);
    void endTutorial() { tutorial_ = false; }

    bool resumed() const { return resumed_; }
    bool tutorial() const { return tutorial_; }
    bool complete() const;
    int tileCount() const { return static_cast<int>(infos_.size()); }
    int wordCount() const { return static_cast<int>(words_.size()); }
    int foundTiles() const;
    // Word w's tiles (its own, as the exchanges left them), in syllable order.
    std::vector<TileRef> tilesOfWord(int w) const;
    const WordCellInfo& info(int t) const { return infos_[t - 1]; }
    bool selected(int t) const { return selected_[t - 1]; }
    bool found(int t) const { return places_[t - 1].isGuess; }
    const std::vector<CellPlace>& places() const { return places_; }
    const WordPanelState& panel() const { return panel_; }
    const RemainingWords& remaining() const { return remaining_; }
    std::optional<int> hintWord() const { return hintWord_; }
    int hintRevealed() const { return hintRevealed_; }
    // The tile lists the grid was built from, in tile order.
    const GridTiles& builtTiles() const { return built_; }
    LevelState state() const;

private:
    bool validTile(int t) const { return t >= 1 && t <= tileCount(); }
    TileRef ref(int t) const { return {t, infos_[t - 1].slog, infos_[t - 1].slogAtWordInx}; }
    std::optional<FoundWord> accept(int w);

    wordChecker checker_;
    std::vector<std::string> words_;
    RandomInt random_;
    bool tutorial_ = false;
    bool dailyPuzzle_ = false;
    bool coinsForFinds_ = true;
    int hintPrice_ = 25;
    bool resumed_ = false;
    GridTiles built_;
    std::vector<WordCellInfo> infos_;
    std::vector<bool> selected_;
    std::vector<CellPlace> places_;
    WordPanelState panel_;
    RemainingWords remaining_;
    std::optional<int> hintWord_;
    int hintRevealed_ = 0;
    // The model as it stood just before the last find, for a find that is taken back.
    struct Before {
        std::vector<CellPlace> places;
        std::optional<int> hintWord;
        int hintRevealed = 0;
    };
    Before beforeFind_;
};

}  // namespace zorvel
