#pragma once
// The play property: random tap sequences that finish every word in random order, borrowing
// equal syllables from other words at random, keep the saved-state invariants and the packed
// grid after every step, and leave a level that can always be finished.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scripts/game/levelModel.h"

namespace zorvel::test {

struct LevelWords {
    std::string name;
    bool dailyPuzzle = false;
    std::vector<std::string> words;
    std::vector<std::string> slogs;  // pack levels only
};

inline LevelModel newModel(const LevelWords& level, const RandomInt& random,
                           std::optional<LevelState> saved = std::nullopt) {
    return LevelModel({.dailyPuzzle = level.dailyPuzzle,
                       .words = level.words,
                       .wordsFromSlogs = level.slogs,
                       .saved = std::move(saved),
                       .random = random});
}

// The syllables of word w as its tiles now spell it.
inline std::vector<std::string> syllablesOf(const LevelModel& model, int w) {
    std::vector<std::string> out;
    for (const auto& tile : model.tilesOfWord(w)) out.push_back(tile.slog);
    return out;
}

// Tiles in play, not selected, showing `slog`.
inline std::vector<int> freeTilesShowing(const LevelModel& model, const std::string& slog) {
    std::vector<int> out;
    for (int t = 1; t <= model.tileCount(); ++t)
        if (!model.found(t) && !model.selected(t) && model.info(t).slog == slog) out.push_back(t);
    return out;
}

inline std::vector<int> remainingWords(const LevelModel& model) {
    std::vector<int> out;
    for (int w = 1; w <= model.wordCount(); ++w)
        if (model.remaining()[w - 1]) out.push_back(w);
    return out;
}

inline RemainingWords trimmed(RemainingWords w) {
    while (!w.empty() && !w.back()) w.pop_back();
    return w;
}

// Every word of a level, in order, whatever tiles are picked for its syllables: true when the
// level ended within a bound of taps.
inline bool finishGreedily(LevelModel sim, std::mt19937& rng) {
    sim.clearPanel();
    int budget = 4 * sim.tileCount() + 10;
    while (!sim.complete() && budget-- > 0) {
        auto words = remainingWords(sim);
        int w = words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(rng)];
        bool found = false;
        for (const auto& slog : syllablesOf(sim, w)) {
            auto free = freeTilesShowing(sim, slog);
            if (free.empty()) return false;
            found = sim.tap(free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(rng)])
                        .found.has_value();
            if (found) break;  // a shorter word spelt by the same tiles was found first
        }
        if (!found) sim.clearPanel();
    }
    return sim.complete();
}

// Checks what must hold after every step, and with `viaJson` that the stored text reads back as
// the same state; returns false (after reporting) at the first breach.
inline bool checkInvariants(const LevelModel& sim, const std::string& where, bool viaJson) {
    LevelState st = sim.state();
    auto problem = checkLevelState(st, sim.wordCount());
    EXPECT_EQ(problem, StateProblem::none) << where;
    EXPECT_TRUE(hasPackedShape(sim.places())) << where;
    if (!viaJson) return problem == StateProblem::none && hasPackedShape(sim.places());
    auto back = decodeLevelState(encodeLevelState(st), sim.wordCount());
    EXPECT_TRUE(back.has_value()) << where;
    if (back) {
        st.wordsIndicArr = trimmed(st.wordsIndicArr);
        EXPECT_EQ(*back, st) << where;
    }
    return problem == StateProblem::none && hasPackedShape(sim.places()) && back;
}

// Plays one level to its end from a fresh shuffle with seed `seed`.
inline void playLevelProperty(const LevelWords& level, unsigned seed) {
    std::mt19937 rng(seed);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    LevelModel sim = newModel(level, draw);
    const std::string where = level.name + " seed " + std::to_string(seed);
    int target = 0;
    int steps = 0;
    const int maxSteps = 60 * sim.tileCount() + 100;
    while (!sim.complete()) {
        ASSERT_LT(++steps, maxSteps) << where << ": the level did not end";
        auto words = remainingWords(sim);
        if (target == 0 || std::find(words.begin(), words.end(), target) == words.end())
            target = words[draw(0, static_cast<int>(words.size()) - 1)];

        if (chance(0.08)) {  // a stray tap anywhere in play
            std::vector<int> inPlay;
            for (int t = 1; t <= sim.tileCount(); ++t)
                if (!sim.places()[t - 1].isGuess) inPlay.push_back(t);
            sim.tap(inPlay[draw(0, static_cast<int>(inPlay.size()) - 1)]);
        } else if (chance(0.04)) {
            sim.clearPanel();
        } else if (chance(0.03)) {  // leave the level and come back
            auto text = encodeLevelState(sim.state());
            auto decoded = decodeLevelState(text, sim.wordCount());
            ASSERT_TRUE(decoded.has_value()) << where << ": " << text;
            sim = newModel(level, draw, *decoded);
            ASSERT_TRUE(sim.resumed()) << where << ": " << text;
        } else {
            // Continue the target word when the panel spells its beginning, else take a tile back.
            auto syllables = syllablesOf(sim, target);
            const auto& panel = sim.panel().slogs;
            bool prefix =
                panel.size() < syllables.size() && std::equal(panel.begin(), panel.end(), syllables.begin());
            if (prefix) {
                auto free = freeTilesShowing(sim, syllables[panel.size()]);
                ASSERT_FALSE(free.empty()) << where << ": no tile left for a syllable of word " << target;
                const auto tap = sim.tap(free[draw(0, static_cast<int>(free.size()) - 1)]);
                if (tap.found) target = 0;
                // Refused (an equal text of a lower word cut otherwise): the player starts afresh.
                if (tap.wrongWord) {
                    sim.clearPanel();
                    target = 0;
                }
            } else {
                sim.tap(sim.panel().indexes.back());
            }
        }
        bool wordFound = remainingWords(sim).size() != words.size();
        if (!checkInvariants(sim, where + " step " + std::to_string(steps), wordFound || chance(0.1))) return;
        if (steps % 7 == 0) {
            ASSERT_TRUE(finishGreedily(sim, rng)) << where << " step " << steps;
        }
    }
    EXPECT_TRUE(
        std::all_of(sim.places().begin(), sim.places().end(), [](const CellPlace& p) { return p.isGuess; }));
}

}  // namespace zorvel::test
