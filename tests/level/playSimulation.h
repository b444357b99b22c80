/*
 * Plays a level on plain lists that share one index: the tile numbered t has its identity, place
 * and selection flag at position t - 1. One constructor cuts and shuffles new tiles, the other
 * rebuilds them from a LevelState that state() can produce. After that, tap() moves tiles in and
 * out of the panel and, when the panel spells a remaining word with acceptable tiles, marks them
 * found and closes up the grid. Words are numbered from 1 in the same way, and a found word leaves
 * an empty entry behind.
 */
#pragma once
// A display-free model of a level in play, wired the way the level play object wires the grid,
// the word panel and the checker, so property tests can play thousands of taps quickly.

#include <algorithm>
#include <string>
#include <vector>

#include "scripts/game/gridLayout.h"
#include "scripts/game/levelState.h"
#include "scripts/game/wordChecker.h"

namespace zorvel::test {

struct LevelWords {
    std::string name;
    bool dailyPuzzle = false;
    std::vector<std::string> words;
    std::vector<std::string> slogs;  // pack levels only
};

class PlaySimulation {
public:
    PlaySimulation(const LevelWords& level, const RandomInt& random)
        : wordCount_(static_cast<int>(level.words.size())) {
        // Cutting and shuffling draw from the same generator in this order, so an equal seed gives
        // an equal grid. build() has to come after the shuffle, because a tile's number is its
        // position in the shuffled lists.
        auto tiles = cutLevelTiles(level.dailyPuzzle, level.words, level.slogs, random);
        shuffleTiles(tiles, random);
        build(tiles);
        for (const auto& w : level.words) remaining_.push_back(w);
    }

    // A resume from a decoded state: tiles in stored order, found tiles closed up at once.
    PlaySimulation(const LevelState& st, int wordCount) : wordCount_(wordCount) {
        build(tilesFromState(st.controlPanel));
        std::vector<int> found;
        for (size_t k = 0; k < st.controlPanel.cells.size(); ++k) {
            const auto& c = st.controlPanel.cells[k];
            // The cell's own identity replaces the one build() gave, since tiles may have
            // exchanged word and position with others during play.
            infos_[k] = {c.slog, c.index, c.wordIndex, c.slogAtWordInx};
            selection_[k] = c.isSelection;
            places_[k].isGuess = c.isGuess;
            if (c.isGuess) found.push_back(static_cast<int>(k) + 1);
        }
        closeUp(places_, found);
        panel_ = st.wordPanel;
        remaining_ = st.wordsIndicArr;
        // Padding entries are empty and so count as found: two stored words with a wordCount of 3
        // leave word 3 done.
        remaining_.resize(wordCount);
    }

    // The tile tap flow: toggle, then look for a word; returns true when a word was found.
    bool tap(int t) {
        if (places_[t - 1].isGuess) return false;
        if (selection_[t - 1]) {
            // A set flag means t is in the panel, so the search succeeds; a resumed state must
            // keep flags and panel in agreement. The syllable goes first because erasing from
            // indexes invalidates the iterator that gives the offset.
            auto it = std::find(panel_.indexes.begin(), panel_.indexes.end(), t);
            panel_.slogs.erase(panel_.slogs.begin() + (it - panel_.indexes.begin()));
            panel_.indexes.erase(it);
            selection_[t - 1] = false;
        } else {
            panel_.slogs.push_back(infos_[t - 1].slog);
            panel_.indexes.push_back(t);
            selection_[t - 1] = true;
        }
        // The text is checked after a removal too: taking "с" out of "ко", "с", "т" leaves "кот",
        // which can complete a word.
        std::string text;
        for (const auto& s : panel_.slogs) text += s;
        auto w = checker_.checkWord(remaining_, text);
        if (!w) return false;
        // The text matches, but the tiles may cut the word differently. A refusal is counted and
        // leaves the panel as it was, so the player can go on editing it.
        if (!checker_.checkSlogsHaveEqualIndex(*w, view(), panel_.indexes)) {
            ++wrongWords_;
            return false;
        }
        remaining_[*w - 1].reset();
        for (int p : panel_.indexes) {
            selection_[p - 1] = false;
            places_[p - 1].isGuess = true;
        }
        // closeUp() needs the isGuess marks made above and the panel's tile list, so the panel is
        // emptied after it.
        closeUp(places_, panel_.indexes);
        panel_ = {};
        return true;
    }

    void breakWord() {
        for (int p : panel_.indexes) selection_[p - 1] = false;
        panel_ = {};
    }

    LevelState state() const {
        LevelState st;
        st.wordPanel = panel_;
        for (size_t k = 0; k < infos_.size(); ++k) {
            // The slogs and wordIndex lists hold the deal as built, while the cells hold the
            // identities as they are now.
            st.controlPanel.slogs.push_back(slogs_[k]);
            st.controlPanel.cells.push_back({infos_[k].slog, infos_[k].index, infos_[k].wordIndex,
                                             infos_[k].slogAtWordInx, places_[k].isGuess, selection_[k]});
        }
        st.controlPanel.wordIndex = builtWordIndex_;
        st.wordsIndicArr = remaining_;
        return st;
    }

    // The syllables of remaining word w as its tiles now spell it.
    std::vector<std::string> syllablesOf(int w) const {
        std::vector<std::pair<int, std::string>> parts;
        for (const auto& i : infos_)
            if (i.wordIndex == w) parts.push_back({i.slogAtWordInx, i.slog});
        // The grid order is shuffled, so the position within the word decides: {2, "нан"}, {1,
        // "ба"} becomes "ба", "нан".
        std::sort(parts.begin(), parts.end());
        std::vector<std::string> out;
        for (auto& p : parts) out.push_back(p.second);
        return out;
    }

    // Tiles in play, not selected, showing `slog`.
    std::vector<int> freeTilesShowing(const std::string& slog) const {
        std::vector<int> out;
        for (size_t k = 0; k < infos_.size(); ++k)
            if (!places_[k].isGuess && !selection_[k] && infos_[k].slog == slog)
                out.push_back(static_cast<int>(k) + 1);
        return out;
    }

    bool complete() const {
        return std::none_of(remaining_.begin(), remaining_.end(),
                            [](const auto& w) { return w.has_value(); });
    }
    std::vector<int> remainingWords() const {
        std::vector<int> out;
        for (size_t k = 0; k < remaining_.size(); ++k)
            if (remaining_[k]) out.push_back(static_cast<int>(k) + 1);
        return out;
    }
    const std::vector<CellPlace>& places() const { return places_; }
    const WordPanelState& panel() const { return panel_; }
    int tileCount() const { return static_cast<int>(infos_.size()); }
    int wordCount() const { return wordCount_; }
    int wrongWords() const { return wrongWords_; }

private:
    void build(const GridTiles& tiles) {
        slogs_ = tiles.slogs;
        builtWordIndex_ = tiles.wordIndex;
        for (size_t k = 0; k < tiles.size(); ++k) {
            infos_.push_back(
                {tiles.slogs[k], static_cast<int>(k) + 1, tiles.wordIndex[k], tiles.slogAtWordInx[k]});
            places_.push_back(initialPlace(static_cast<int>(k) + 1));
        }
        selection_.assign(tiles.size(), false);
    }
    // The pointers lead into infos_, so identity changes made through them land in this model.
    // They stay valid because infos_ does not grow after build().
    std::vector<WordCellInfo*> view() {
        std::vector<WordCellInfo*> v;
        for (auto& i : infos_) v.push_back(&i);
        return v;
    }

    int wordCount_;
    wordChecker checker_{{}};
    std::vector<std::string> slogs_;
    std::vector<int> builtWordIndex_;
    std::vector<WordCellInfo> infos_;
    std::vector<bool> selection_;
    std::vector<CellPlace> places_;
    WordPanelState panel_;
    RemainingWords remaining_;
    int wrongWords_ = 0;
};

}  // namespace zorvel::test
