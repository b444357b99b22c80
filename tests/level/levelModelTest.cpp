// The level model alone: taps, the panel, finds, wrong words, hints, a saved state that does not
// fit, the last word and where a completion leads. No display, no database, no shared record.

#include <gtest/gtest.h>

#include <stdexcept>

#include "scripts/game/levelModel.h"
#include "testRandom.h"

namespace zorvel {
namespace {

using Kind = TapOutcome::Kind;

// Pack level мама / мак / корова, unshuffled (every draw takes the top of its range), so tile k
// is: 1 ма, 2 ма (мама); 3 ма, 4 к (мак); 5 ко, 6 ро, 7 ва (корова). A hint's pick takes the
// last word left.
LevelModel::Fields threeWords() {
    return {.words = {"мама", "мак", "корова"},
            .wordsFromSlogs = {"ма*ма", "ма*к", "ко*ро*ва"},
            .random = test::keepOrder};
}

std::vector<int> tileNumbers(const std::vector<TileRef>& tiles) {
    std::vector<int> out;
    for (const auto& t : tiles) out.push_back(t.tile);
    return out;
}

TEST(LevelModelTap, SelectsReleasesAndIgnores) {
    LevelModel m(threeWords());
    auto first = m.tap(5);
    EXPECT_EQ(first.kind, Kind::selected);
    EXPECT_EQ(first.tile, (TileRef{5, "ко", 1}));
    m.tap(6);
    m.tap(3);  // the ма of мак: корова is not spelt, nothing is found
    EXPECT_EQ(m.panel().indexes, (std::vector<int>{5, 6, 3}));
    // A tap on a selected tile in the middle takes only its syllable out; the rest keep order.
    auto back = m.tap(6);
    EXPECT_EQ(back.kind, Kind::released);
    EXPECT_EQ(back.tile.slog, "ро");
    EXPECT_FALSE(m.selected(6));
    EXPECT_EQ(m.panel().slogs, (std::vector<std::string>{"ко", "ма"}));
    EXPECT_EQ(m.panel().indexes, (std::vector<int>{5, 3}));
    for (int t : {0, -1, 8, 100}) EXPECT_EQ(m.tap(t).kind, Kind::ignored) << t;
    EXPECT_EQ(checkLevelState(m.state(), m.wordCount()), StateProblem::none);
}

TEST(LevelModelTap, EveryTileInThePanelAndBackOut) {
    LevelModel m(threeWords());
    // In reverse, no prefix ever spells a word: the panel takes every tile.
    for (int t = m.tileCount(); t >= 1; --t) {
        auto out = m.tap(t);
        EXPECT_EQ(out.kind, Kind::selected);
        EXPECT_FALSE(out.found || out.wrongWord) << t;
    }
    EXPECT_EQ(m.panel().indexes.size(), 7u);
    EXPECT_EQ(checkLevelState(m.state(), m.wordCount()), StateProblem::none);
    EXPECT_EQ(m.clearPanel(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    for (int t = 1; t <= m.tileCount(); ++t) EXPECT_FALSE(m.selected(t));
    EXPECT_TRUE(m.panel().indexes.empty());
    EXPECT_TRUE(m.clearPanel().empty());
}

// What the voice says: a pack level's selected syllable and its hint's syllables; a release says
// nothing, and the daily puzzle, cut by length, says no syllable at all.
TEST(LevelModelTap, ThePackLevelsSelectedSyllableIsSpokenTheDailyPuzzlesIsNot) {
    LevelModel pack(threeWords());
    EXPECT_EQ(pack.tap(5).spoken, "ко");
    EXPECT_EQ(pack.tap(5).spoken, "") << "a release";
    EXPECT_TRUE(pack.hint().spoken);

    LevelModel::Fields f = threeWords();
    f.dailyPuzzle = true;
    f.wordsFromSlogs.clear();
    LevelModel daily(std::move(f));
    const auto tap = daily.tap(1);
    ASSERT_EQ(tap.kind, Kind::selected);
    EXPECT_EQ(tap.spoken, "");
    EXPECT_FALSE(daily.hint().spoken);
}

TEST(LevelModelFind, AWordFoundLeavesTheGridWithItsCredit) {
    auto fields = threeWords();
    LevelModel m(fields);
    m.tap(5);
    m.tap(6);
    auto out = m.tap(7);
    ASSERT_TRUE(out.found);
    const FoundWord& f = *out.found;
    EXPECT_EQ(f.word, 3);
    EXPECT_EQ(f.text, "корова");
    EXPECT_EQ(f.tiles, (std::vector<TileRef>{{5, "ко", 1}, {6, "ро", 2}, {7, "ва", 3}}));
    EXPECT_TRUE(f.exchanged.empty());
    EXPECT_EQ(f.points, 30);
    EXPECT_EQ(f.coins, 1);
    EXPECT_FALSE(f.lastWord);
    for (int t : {5, 6, 7}) EXPECT_TRUE(m.found(t) && !m.selected(t));
    EXPECT_TRUE(m.panel().indexes.empty());
    EXPECT_FALSE(m.remaining()[2]);
    EXPECT_EQ(m.foundTiles(), 3);
    EXPECT_TRUE(hasPackedShape(m.places()));
    EXPECT_EQ(m.tap(6).kind, Kind::ignored) << "a found tile is out of play";

    fields.coinsForFinds = false;  // a replay earns points only
    LevelModel replay(fields);
    replay.tap(5), replay.tap(6);
    EXPECT_EQ(replay.tap(7).found->coins, 0);
}

TEST(LevelModelFind, ABorrowedSyllableSwapsWithTheWordsOwnTile) {
    LevelModel m(threeWords());
    m.tap(1);
    auto out = m.tap(3);  // the ма of мак completes мама
    ASSERT_TRUE(out.found);
    EXPECT_EQ(out.found->word, 1);
    EXPECT_EQ(out.found->exchanged, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(m.info(3).wordIndex, 1);
    EXPECT_EQ(m.info(2).wordIndex, 2) << "the ма left in the grid now belongs to мак";
    // мак is still spelt by what is left.
    m.tap(2);
    EXPECT_TRUE(m.tap(4).found);
}

TEST(LevelModelFind, TheRightTextWithTheWrongTilesIsAWrongWord) {
    // корова cut ко*ро*ва, and a word рова whose one tile reads like two of them.
    LevelModel m(
        {.words = {"корова", "рова"}, .wordsFromSlogs = {"ко*ро*ва", "рова"}, .random = test::keepOrder});
    m.tap(1);
    auto out = m.tap(4);
    EXPECT_FALSE(out.found);
    EXPECT_EQ(out.wrongWord, 1);
    EXPECT_EQ(m.panel().indexes, (std::vector<int>{1, 4})) << "the panel keeps the word";
    EXPECT_TRUE(m.remaining()[0]);
    EXPECT_EQ(m.foundTiles(), 0);
}

TEST(LevelModelFind, TheLastWordCompletesTheLevel) {
    LevelModel m({.words = {"кот"}, .wordsFromSlogs = {"кот"}, .random = test::keepOrder});
    EXPECT_FALSE(m.complete());
    auto out = m.tap(1);
    ASSERT_TRUE(out.found);
    EXPECT_TRUE(out.found->lastWord);
    EXPECT_TRUE(m.complete());
    EXPECT_EQ(m.hint().given, false) << "nothing left to hint";
}

TEST(LevelModelFind, AFindTakenBackReturnsToPlay) {
    LevelModel m(threeWords());
    const auto before = m.places();
    m.hint();  // корова chosen, its first syllable shown
    m.tap(5);
    m.tap(6);
    auto out = m.tap(7);
    ASSERT_TRUE(out.found);
    EXPECT_FALSE(m.hintWord()) << "finding the hint word lets it go";
    m.takeBack(*out.found);
    EXPECT_EQ(m.remaining()[2], "корова");
    EXPECT_EQ(m.places(), before);
    EXPECT_EQ(m.hintWord(), 3);
    EXPECT_TRUE(m.panel().indexes.empty());
    for (int t : {5, 6, 7}) EXPECT_FALSE(m.found(t) || m.selected(t));
    EXPECT_EQ(checkLevelState(m.state(), m.wordCount()), StateProblem::none);
    m.tap(5), m.tap(6);
    EXPECT_TRUE(m.tap(7).found) << "and can be found again";
}

TEST(LevelModelHint, EachHintShowsOneSyllableMore) {
    LevelModel m(threeWords());
    m.tap(1);
    m.tap(5);
    auto first = m.hint();
    ASSERT_TRUE(first.given);
    EXPECT_EQ(first.word, 3);
    EXPECT_EQ(first.price, 25);
    EXPECT_EQ(first.released, (std::vector<int>{1, 5})) << "the panel's tiles are let go first";
    EXPECT_TRUE(m.panel().indexes.empty());
    EXPECT_FALSE(m.selected(1) || m.selected(5));
    EXPECT_EQ(first.revealed, (std::vector<TileRef>{{5, "ко", 1}}));
    EXPECT_FALSE(first.usedUp);
    EXPECT_EQ(tileNumbers(m.hint().revealed), (std::vector<int>{5, 6}));
    auto third = m.hint();
    EXPECT_EQ(third.revealed, (std::vector<TileRef>{{5, "ко", 1}, {6, "ро", 2}, {7, "ва", 3}}));
    EXPECT_TRUE(third.usedUp);
    auto fourth = m.hint();
    EXPECT_FALSE(fourth.given) << "every syllable shows: nothing more, nothing to pay";
    EXPECT_EQ(fourth.price, 0);
    // A tap lets the whole word go; the next hint picks again.
    m.tap(1);
    EXPECT_FALSE(m.hintWord());
    EXPECT_EQ(m.hint().revealed.size(), 1u);
}

TEST(LevelModelHint, APartlyShownWordStaysChosenAcrossTaps) {
    LevelModel m(threeWords());
    m.hint();
    m.tap(1);
    EXPECT_EQ(m.hintWord(), 3);
    EXPECT_EQ(m.hint().revealed.size(), 2u);
}

TEST(LevelModelHint, AOneSyllableWordIsShownWithoutTheUsedLook) {
    LevelModel m({.words = {"кот"}, .wordsFromSlogs = {"кот"}, .random = test::keepOrder});
    auto first = m.hint();
    EXPECT_TRUE(first.given);
    EXPECT_FALSE(first.usedUp) << "the used look comes only when the word was already chosen";
    EXPECT_FALSE(m.hint().given);
}

TEST(LevelModelHint, TheTutorialsHintIsFreeAndTakesTheFirstWord) {
    auto fields = threeWords();
    fields.tutorial = true;
    LevelModel m(fields);
    auto hint = m.hint();
    EXPECT_EQ(hint.word, 1);
    EXPECT_EQ(hint.price, 0);
    m.endTutorial();
    EXPECT_FALSE(m.tutorial());
    m.tap(1);  // мама is only partly shown: it stays chosen
    EXPECT_EQ(m.hint().price, 25);
}

TEST(LevelModelResume, TheSavedStateComesBackClosedUp) {
    LevelModel first(threeWords());
    first.tap(5), first.tap(6), first.tap(7);  // корова found
    first.tap(2);                              // ма of мама in the panel
    const LevelState saved = first.state();

    auto fields = threeWords();
    fields.saved = saved;
    fields.random = [](int, int) -> int { throw std::logic_error("a resume draws nothing"); };
    LevelModel m(fields);
    EXPECT_TRUE(m.resumed());
    EXPECT_EQ(m.state(), saved);
    EXPECT_TRUE(hasPackedShape(m.places()));
    EXPECT_EQ(m.foundTiles(), 3);
    EXPECT_TRUE(m.tap(1).found) << "the next tap continues the saved word";
}

TEST(LevelModelResume, AStateThatDoesNotFitStartsAfresh) {
    LevelModel other({.words = {"кот", "сом"}, .wordsFromSlogs = {"кот", "сом"}, .random = test::keepOrder});
    auto selectedNotInPanel = LevelModel(threeWords()).state();
    selectedNotInPanel.controlPanel.cells[0].isSelection = true;
    auto fewerWords = LevelModel(threeWords()).state();
    fewerWords.wordsIndicArr.push_back("кот");
    const std::vector<std::pair<const char*, LevelState>> cases = {
        {"another level's state", other.state()},
        {"a selected tile outside the panel", selectedNotInPanel},
        {"more words than the level has", fewerWords},
    };
    for (const auto& [name, state] : cases) {
        auto fields = threeWords();
        fields.saved = state;
        LevelModel m(fields);
        EXPECT_FALSE(m.resumed()) << name;
        EXPECT_EQ(m.state(), LevelModel(threeWords()).state()) << name;
    }
}

TEST(PlanCompletion, TheNextLevelPackOrEnd) {
    struct Case {
        const char* name;
        int pack, level;
        std::vector<int> counts;
        Completion plan;
    };
    const Case cases[] = {
        {"within a pack", 1, 2, {3, 3}, {1, 3, false, false}},
        {"last level of a pack", 1, 3, {3, 3}, {2, 1, true, false}},
        {"last level of the last pack", 2, 3, {3, 3}, {3, 1, true, true}},
        {"a pack without levels is passed over", 1, 3, {3, 0, 4}, {3, 1, true, false}},
        {"only empty packs after it", 1, 3, {3, 0, 0}, {4, 1, true, true}},
        {"a pack the counts do not know", 5, 1, {3, 3}, {6, 1, true, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(planCompletion(c.pack, c.level, c.counts), c.plan) << c.name;
}

}  // namespace
}  // namespace zorvel
