// The word checker: finding the word and accepting (or refusing) the tiles that spell it.

#include <gtest/gtest.h>

#include "scripts/game/wordChecker.h"

namespace zorvel {
namespace {

// A small grid: tile k is infos[k - 1].
struct Tiles {
    std::vector<WordCellInfo> infos;
    std::vector<WordCellInfo*> view() {
        std::vector<WordCellInfo*> v;
        for (auto& i : infos) v.push_back(&i);
        return v;
    }
};

Tiles makeTiles(std::initializer_list<std::tuple<const char*, int, int>> tiles) {
    Tiles t;
    int k = 1;
    for (const auto& [slog, word, pos] : tiles) t.infos.push_back({slog, k++, word, pos});
    return t;
}

TEST(CheckWord, AscendingWordNumberIgnoringFoundPlaces) {
    wordChecker checker;
    RemainingWords all{"кот", "мама", "кот"};
    EXPECT_EQ(checker.checkWord(all, "кот"), 1);
    EXPECT_EQ(checker.checkWord(all, "мама"), 2);
    RemainingWords firstFound{std::nullopt, "мама", "кот"};
    EXPECT_EQ(checker.checkWord(firstFound, "кот"), 3);
    EXPECT_EQ(checker.checkWord(all, "ма"), std::nullopt);
    EXPECT_EQ(checker.checkWord(all, "котмама"), std::nullopt);
    EXPECT_EQ(checker.checkWord(all, ""), std::nullopt);
    EXPECT_EQ(checker.checkWord(RemainingWords{std::nullopt, std::nullopt, std::nullopt}, "кот"),
              std::nullopt);
}

TEST(AcceptTiles, OwnTilesInOrder) {
    auto t = makeTiles({{"ко", 1, 1}, {"ро", 1, 2}, {"ва", 1, 3}});
    auto before = t.infos;
    EXPECT_TRUE(acceptPanelTiles(1, t.view(), {1, 2, 3}));
    EXPECT_EQ(t.infos, before);
    EXPECT_FALSE(acceptPanelTiles(1, t.view(), {1, 3}));
}

TEST(AcceptTiles, BorrowedSyllableOfAnotherWordExchangesIdentity) {
    // Word 1 мама (tiles 1 and 3), word 2 мак (tiles 2 and 4); the player uses tile 1 and the ма of мак.
    auto t = makeTiles({{"ма", 1, 1}, {"ма", 2, 1}, {"ма", 1, 2}, {"к", 2, 2}});
    EXPECT_TRUE(acceptPanelTiles(1, t.view(), {1, 2}));
    EXPECT_EQ(t.infos[1], (WordCellInfo{"ма", 3, 1, 2}));  // tile 2 now is мама's second ма
    EXPECT_EQ(t.infos[2], (WordCellInfo{"ма", 2, 2, 1}));  // tile 3 stays for мак
    EXPECT_EQ(t.infos[0], (WordCellInfo{"ма", 1, 1, 1}));
    // мак can still be spelt from what is left: tiles 3 and 4.
    EXPECT_TRUE(acceptPanelTiles(2, t.view(), {3, 4}));
}

TEST(AcceptTiles, BorrowedTilesPairInPanelOrder) {
    // Word 1 мама: tiles 1, 2. Word 2 мама as well: tiles 3, 4. The panel uses word 2's tiles only.
    auto t = makeTiles({{"ма", 1, 1}, {"ма", 1, 2}, {"ма", 2, 2}, {"ма", 2, 1}});
    EXPECT_TRUE(acceptPanelTiles(1, t.view(), {4, 3}));
    EXPECT_EQ(t.infos[3], (WordCellInfo{"ма", 1, 1, 1}));  // first borrowed pairs with position 1
    EXPECT_EQ(t.infos[2], (WordCellInfo{"ма", 2, 1, 2}));
    EXPECT_EQ(t.infos[0].wordIndex, 2);
    EXPECT_EQ(t.infos[1].wordIndex, 2);
}

TEST(AcceptTiles, SameTextWrongCutIsRefused) {
    // корова is ко*ро*ва; рова is a tile of another word.
    auto t = makeTiles({{"ко", 1, 1}, {"ро", 1, 2}, {"ва", 1, 3}, {"рова", 2, 1}, {"с", 2, 2}});
    auto before = t.infos;
    EXPECT_FALSE(acceptPanelTiles(1, t.view(), {1, 4}));
    EXPECT_EQ(t.infos, before);
    // Too many tiles or out-of-order syllables are refused as well.
    EXPECT_FALSE(acceptPanelTiles(1, t.view(), {2, 1, 3}));
    EXPECT_FALSE(acceptPanelTiles(1, t.view(), {1, 2, 3, 5}));
}

TEST(AcceptTiles, EqualTextWordsLowerNumberWhicheverTilesUsed) {
    // Words 1 and 2 are both кот (ко*т); the player builds it from word 2's tiles.
    auto t = makeTiles({{"ко", 1, 1}, {"т", 1, 2}, {"ко", 2, 1}, {"т", 2, 2}});
    RemainingWords remaining{"кот", "кот"};
    auto n = findRemainingWord(remaining, "кот");
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(acceptPanelTiles(*n, t.view(), {3, 4}));
    EXPECT_EQ(t.infos[2].wordIndex, 1);
    EXPECT_EQ(t.infos[3].wordIndex, 1);
    EXPECT_EQ(t.infos[0].wordIndex, 2);
    EXPECT_EQ(t.infos[1].wordIndex, 2);
    remaining[0].reset();
    ASSERT_EQ(findRemainingWord(remaining, "кот"), 2);
    EXPECT_TRUE(acceptPanelTiles(2, t.view(), {1, 2}));
}

}  // namespace
}  // namespace zorvel
