/*
 * Holds one level's state in parallel lists and changes it through taps, hints and finds. A tap
 * edits panel_, joins its syllables and looks the text up among the words left; a match goes to
 * accept, which may exchange tile identities before it takes the word out of play. Tile and word
 * numbers start at 1, so the lists are read at the number minus 1. state() writes what the
 * constructor can resume from, and takeBack undoes the latest find.
 */
#include "scripts/game/levelModel.h"

#include <algorithm>

namespace zorvel {

// With level counts {3, 0, 2}, finishing level 3 of pack 1 skips the empty pack 2 and leads to
// level 1 of pack 3. Finishing level 2 of pack 3 gives nextPack 4, past the end of the list, so
// check allDone before using nextPack.
Completion planCompletion(int pack, int level, const std::vector<int>& levelsAtPack) {
    const int packs = static_cast<int>(levelsAtPack.size());
    const int levelsHere = pack >= 1 && pack <= packs ? levelsAtPack[pack - 1] : 0;
    Completion c{.nextPack = pack, .nextLevel = level + 1};
    c.packDone = c.nextLevel > levelsHere;
    if (c.packDone) {
        c.nextPack = pack + 1;
        while (c.nextPack <= packs && levelsAtPack[c.nextPack - 1] == 0) ++c.nextPack;
        c.nextLevel = 1;
    }
    c.allDone = c.packDone && c.nextPack > packs;
    return c;
}

LevelModel::LevelModel(Fields f)
    : words_(std::move(f.words)),
      random_(std::move(f.random)),
      tutorial_(f.tutorial),
      dailyPuzzle_(f.dailyPuzzle),
      coinsForFinds_(f.coinsForFinds),
      hintPrice_(f.hintPrice) {
    // f.words and f.random have been moved from by now, so the code below reads words_ and random_
    // instead.
    const int wordCount = static_cast<int>(words_.size());
    // A state that does not fit these words (an older content, a hand-edited row) counts as none.
    resumed_ = f.saved && checkLevelState(*f.saved, wordCount) == StateProblem::none;
    if (resumed_) {
        const LevelState& saved = *f.saved;
        built_ = tilesFromState(saved.controlPanel);
        std::vector<int> foundTiles;
        // The cells carry the identities as past exchanges left them, while built_ keeps the lists
        // the grid was first built from.
        for (const auto& c : saved.controlPanel.cells) {
            infos_.push_back({c.slog, c.index, c.wordIndex, c.slogAtWordInx});
            selected_.push_back(c.isSelection);
            places_.push_back(initialPlace(static_cast<int>(places_.size()) + 1));
            places_.back().isGuess = c.isGuess;
            if (c.isGuess) foundTiles.push_back(static_cast<int>(places_.size()));
        }
        // Runs after the loop, once places_ holds every tile, and takes all the found tiles
        // together.
        closeUp(places_, foundTiles);
        panel_ = saved.wordPanel;
        remaining_ = saved.wordsIndicArr;
        remaining_.resize(words_.size());
        return;
    }
    // The cut and the shuffle draw from the same random_, so changing their order changes the grid
    // that a given run of numbers produces.
    built_ = cutLevelTiles(f.dailyPuzzle, words_, f.wordsFromSlogs, random_);
    shuffleTiles(built_, random_);
    for (size_t k = 0; k < built_.size(); ++k) {
        const int t = static_cast<int>(k) + 1;
        infos_.push_back({built_.slogs[k], t, built_.wordIndex[k], built_.slogAtWordInx[k]});
        places_.push_back(initialPlace(t));
    }
    selected_.assign(built_.size(), false);
    remaining_.assign(words_.begin(), words_.end());
}

TapOutcome LevelModel::tap(int t) {
    TapOutcome out;
    if (!validTile(t) || found(t)) return out;
    out.tile = ref(t);
    // The marks of a hint last until the next tap; a word not yet shown whole stays chosen.
    if (!hintWord_ || hintRevealed_ >= static_cast<int>(tilesOfWord(*hintWord_).size())) {
        // With two of three syllables shown the hint survives the tap, and the next hint shows the
        // third. Once all three are shown, the tap forgets the word.
        hintWord_.reset();
        hintRevealed_ = 0;
    }
    if (selected_[t - 1]) {
        auto it = std::find(panel_.indexes.begin(), panel_.indexes.end(), t);
        if (it != panel_.indexes.end()) {
            // The syllable goes first because its position is worked out from it, which erasing
            // from indexes would invalidate.
            panel_.slogs.erase(panel_.slogs.begin() + (it - panel_.indexes.begin()));
            panel_.indexes.erase(it);
        }
        selected_[t - 1] = false;
        out.kind = TapOutcome::Kind::released;
    } else {
        panel_.slogs.push_back(infos_[t - 1].slog);
        panel_.indexes.push_back(t);
        selected_[t - 1] = true;
        out.kind = TapOutcome::Kind::selected;
        if (!dailyPuzzle_) out.spoken = infos_[t - 1].slog;
    }
    // Checked after a release as well, since taking a syllable away can leave a word. The text
    // follows the order of the panel, not of the grid.
    std::string text;
    for (const auto& s : panel_.slogs) text += s;
    const auto w = checker_.checkWord(remaining_, text);
    if (!w) return out;
    out.found = accept(*w);
    if (!out.found) out.wrongWord = *w;
    return out;
}

// Turns a spelled word into a find. When its tiles do not count for the word it returns nothing,
// and the panel keeps them.
std::optional<FoundWord> LevelModel::accept(int w) {
    // The checker works on pointers into infos_ and can change identities in place, so this copy
    // is what shows afterwards which tiles were exchanged.
    const std::vector<WordCellInfo> before = infos_;
    std::vector<WordCellInfo*> tiles;
    for (auto& i : infos_) tiles.push_back(&i);
    if (!checker_.checkSlogsHaveEqualIndex(w, tiles, panel_.indexes)) return std::nullopt;

    FoundWord f{.word = w, .text = *remaining_[w - 1]};
    // If tile 3 of another word swapped with tile 7 of word w, the pair is {3, 7}. Tile 7 changed
    // too, but its old word was w, so the pair is not listed twice.
    for (int t = 1; t <= tileCount(); ++t)
        if (before[t - 1] != infos_[t - 1] && before[t - 1].wordIndex != w) {
            // The borrowed tile t took the identity of word w's tile that now carries t's old one.
            for (int u = 1; u <= tileCount(); ++u)
                if (u != t && infos_[u - 1] == before[t - 1]) f.exchanged.push_back({t, u});
        }
    // Saved after the exchanges and without infos_, so takeBack leaves swapped identities as they
    // are. The next find overwrites it.
    beforeFind_ = {places_, hintWord_, hintRevealed_};
    for (int t : panel_.indexes) {
        f.tiles.push_back(ref(t));
        selected_[t - 1] = false;
        places_[t - 1].isGuess = true;
    }
    // closeUp reads the tile numbers from the panel, so the panel is emptied after it.
    closeUp(places_, panel_.indexes);
    panel_ = {};
    remaining_[w - 1].reset();
    // A hint on a different word stays in force.
    if (hintWord_ == w) {
        hintWord_.reset();
        hintRevealed_ = 0;
    }
    f.points = pointsPerTile * static_cast<int>(f.tiles.size());
    f.coins = coinsForFinds_ ? 1 : 0;
    // Has to follow the reset of this word, or the last find would not count as the last.
    f.lastWord = complete();
    return f;
}

// Meant for the latest find, before another tap or hint: places and hint go back whole to the
// saved copy, which would wipe out later changes. A FoundWord with word 0 changes nothing.
void LevelModel::takeBack(const FoundWord& f) {
    if (f.word < 1 || f.word > wordCount()) return;
    remaining_[f.word - 1] = f.text;
    places_ = beforeFind_.places;
    hintWord_ = beforeFind_.hintWord;
    hintRevealed_ = beforeFind_.hintRevealed;
    for (const auto& tile : f.tiles) selected_[tile.tile - 1] = false;
    panel_ = {};
}

std::vector<int> LevelModel::clearPanel() {
    std::vector<int> released = panel_.indexes;
    for (int t : released)
        if (validTile(t)) selected_[t - 1] = false;
    panel_ = {};
    return released;
}

HintOutcome LevelModel::hint() {
    HintOutcome out;
    if (hintWord_) {
        const int c = static_cast<int>(tilesOfWord(*hintWord_).size());
        // Returns before anything changes, so the panel stays as it is and the price stays 0.
        if (hintRevealed_ >= c) return out;
        out.usedUp = hintRevealed_ + 1 == c;
    } else {
        std::vector<int> left;
        for (int w = 1; w <= wordCount(); ++w)
            if (remaining_[w - 1]) left.push_back(w);
        if (left.empty()) return out;
        // The tutorial takes the first word left without drawing a number; otherwise a draw from 1
        // to the count becomes a zero-based index.
        const int pick = tutorial_ ? 0 : random_(1, static_cast<int>(left.size())) - 1;
        hintWord_ = left[pick];
        hintRevealed_ = 0;
    }
    out.given = true;
    out.word = *hintWord_;
    out.price = tutorial_ ? 0 : hintPrice_;
    hintRevealed_ += 1;
    out.released = clearPanel();
    out.spoken = !dailyPuzzle_;
    // Syllables shown before are listed again: the third hint on a word gives places 1, 2 and 3.
    for (const auto& tile : tilesOfWord(*hintWord_))
        if (tile.place <= hintRevealed_) out.revealed.push_back(tile);
    return out;
}

// A found word is an empty entry, so a level with no words counts as complete.
bool LevelModel::complete() const {
    return std::none_of(remaining_.begin(), remaining_.end(), [](const auto& r) { return r.has_value(); });
}

int LevelModel::foundTiles() const {
    return static_cast<int>(
        std::count_if(places_.begin(), places_.end(), [](const CellPlace& p) { return p.isGuess; }));
}

// Goes by current identities and includes tiles already found. Sorting is needed because the
// shuffle scatters a word's tiles over the grid.
std::vector<TileRef> LevelModel::tilesOfWord(int w) const {
    std::vector<TileRef> out;
    for (int t = 1; t <= tileCount(); ++t)
        if (infos_[t - 1].wordIndex == w) out.push_back(ref(t));
    std::stable_sort(out.begin(), out.end(),
                     [](const TileRef& a, const TileRef& b) { return a.place < b.place; });
    return out;
}

LevelState LevelModel::state() const {
    // The lists go out as first built, and the cells added below carry current identities and
    // flags. The hint is not stored, so a resumed level starts without one.
    LevelState st{.wordPanel = panel_,
                  .controlPanel = {built_.slogs, built_.wordIndex, {}},
                  .wordsIndicArr = remaining_};
    for (int t = 1; t <= tileCount(); ++t) {
        const auto& i = infos_[t - 1];
        st.controlPanel.cells.push_back(
            {i.slog, i.index, i.wordIndex, i.slogAtWordInx, places_[t - 1].isGuess, selected_[t - 1]});
    }
    return st;
}

}  // namespace zorvel
