// Cutting words into tiles: pack syllables and the daily-puzzle length rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>

#include "scripts/game/gridLayout.h"
#include "scripts/game/slogCutter.h"
#include "testRandom.h"

namespace zorvel {
namespace {

using Strings = std::vector<std::string>;

TEST(PackSlogs, CutAtEveryStar) {
    struct Case {
        std::string slogs;
        Strings parts;
    };
    const Case cases[] = {
        {"банан", {"банан"}},  // no "*": one tile holding the whole word
        {"ба*нан", {"ба", "нан"}},
        {"я*бло*ко", {"я", "бло", "ко"}},
        {"ма*ма", {"ма", "ма"}},
    };
    for (const auto& c : cases) EXPECT_EQ(cutPackSlogs(c.slogs), c.parts) << c.slogs;
}

// The table follows threes first, then a rest of two: 8 is 3 + 3 + 2. A rest of one would leave a
// single letter, so a three is given up for two twos: 7 is 3 + 2 + 2 and 10 is 3 + 3 + 2 + 2.
// Three characters are the exception, cut as 2 + 1 so that the word still gives two tiles.
TEST(DailyParts, LengthTable) {
    struct Case {
        int n;
        std::vector<int> parts;
    };
    const Case cases[] = {
        {2, {2}},           {3, {2, 1}},        {4, {2, 2}},           {5, {3, 2}},
        {6, {3, 3}},        {7, {3, 2, 2}},     {8, {3, 3, 2}},        {9, {3, 3, 3}},
        {10, {3, 3, 2, 2}}, {11, {3, 3, 3, 2}}, {13, {3, 3, 3, 2, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(dailyPartLengths(c.n), c.parts) << c.n;
    EXPECT_EQ(dailyPartLengths(1), std::vector<int>{1});
    EXPECT_TRUE(dailyPartLengths(0).empty());
}

TEST(DailyWords, CharactersNotBytes) {
    // Cyrillic letters are two bytes, the space one: cutting by bytes would split a letter.
    EXPECT_EQ(splitCharacters("ёж кот"), (Strings{"ё", "ж", " ", "к", "о", "т"}));
    for (unsigned seed = 0; seed < 40; ++seed) {
        auto random = test::seededRandom(seed);
        for (std::string word : {"кот", "ёж", "лимон", "помидор", "кукуруза", "ёж кот", "мандарины"}) {
            auto tiles = cutDailyWord(word, random);
            std::string joined = std::accumulate(tiles.begin(), tiles.end(), std::string());
            EXPECT_EQ(joined, word);
            // The draws may reorder the part lengths, so both lists are sorted and compared as
            // sets with repeats. "помидор" may come out as 2 + 3 + 2, which still matches 3 + 2 +
            // 2.
            auto lengths = dailyPartLengths(static_cast<int>(splitCharacters(word).size()));
            std::vector<int> got;
            for (const auto& t : tiles) got.push_back(static_cast<int>(splitCharacters(t).size()));
            std::sort(got.begin(), got.end());
            std::sort(lengths.begin(), lengths.end());
            EXPECT_EQ(got, lengths) << word;
        }
    }
}

TEST(DailyWords, ThreeLettersGiveBothOrders) {
    std::set<Strings> seen;
    // Sixty seeds are enough for both orders of 2 + 1 to turn up. Comparing the whole set also
    // rejects a third way of cutting, such as one tile of three letters.
    for (unsigned seed = 0; seed < 60; ++seed) seen.insert(cutDailyWord("кот", test::seededRandom(seed)));
    EXPECT_EQ(seen, (std::set<Strings>{{"ко", "т"}, {"к", "от"}}));
    EXPECT_EQ(cutDailyWord("ёж", test::seededRandom(1)), Strings{"ёж"});
}

TEST(DailyWords, SpaceIsOneCharacter) {
    // "ёж кот": 6 characters -> 3 + 3, so a tile ends with the space whatever the shuffle.
    EXPECT_EQ(cutDailyWord("ёж кот", test::keepOrder), (Strings{"ёж ", "кот"}));
    // 5 characters -> 3 + 2 or 2 + 3: the space ends the first tile or begins the second.
    EXPECT_EQ(cutDailyWord("ус ём", test::keepOrder), (Strings{"ус ", "ём"}));
    // The lowest draw swaps the lengths 3 + 2 into 2 + 3, which moves the space to the second
    // tile.
    EXPECT_EQ(cutDailyWord("ус ём", test::drawLowest), (Strings{"ус", " ём"}));
    // Eight characters give 3 + 3 + 2, so the middle tile carries both spaces around its letter.
    EXPECT_EQ(cutDailyWord("кот и ёж", test::keepOrder), (Strings{"кот", " и ", "ёж"}));
}

TEST(LevelTiles, WordOrderBeforeShuffle) {
    auto tiles = cutLevelTiles(false, {"мама", "банан"}, {"ма*ма", "ба*нан"}, test::keepOrder);
    EXPECT_EQ(tiles.slogs, (Strings{"ма", "ма", "ба", "нан"}));
    // Word numbers and positions both count from 1, and the position starts again with the next
    // word.
    EXPECT_EQ(tiles.wordIndex, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(tiles.slogAtWordInx, (std::vector<int>{1, 2, 1, 2}));
}

// A daily word stored with its syllables is cut by them; one without keeps the length rule.
TEST(LevelTiles, DailyWordsBySyllablesWhereStored) {
    // The space before a star stays with the syllable it follows, giving "я " as a tile. The empty
    // third entry sends "корова" to the length rule, and its tiles still carry word number 3.
    auto tiles = cutLevelTiles(true, {"черепаха", "Новая Зеландия", "корова"},
                               {"че*ре*па*ха", "Но*ва*я *Зе*лан*ди*я", ""}, test::keepOrder);
    // keepOrder holds no state, so this separate cut gives the same tiles as the one inside
    // cutLevelTiles: "кор" and "ова".
    const Strings lengthCut = cutDailyWord("корова", test::keepOrder);
    Strings expected = {"че", "ре", "па", "ха", "Но", "ва", "я ", "Зе", "лан", "ди", "я"};
    expected.insert(expected.end(), lengthCut.begin(), lengthCut.end());
    EXPECT_EQ(tiles.slogs, expected);
    EXPECT_EQ(tiles.wordIndex.back(), 3);
    EXPECT_EQ(cutLevelTiles(true, {"корова"}, {}, test::keepOrder).slogs, lengthCut)
        << "a daily puzzle with no syllables at all";
}

TEST(LevelTiles, ShuffleMovesTheThreeListsTogether) {
    auto fresh =
        cutLevelTiles(false, {"яблоко", "груша", "банан"}, {"я*бло*ко", "гру*ша", "ба*нан"}, test::keepOrder);
    // With j = 1 every time the first tile goes last and the rest move up one place.
    auto rotated = fresh;
    // The swaps run from the last place down to the second, each with place 1. The first puts "я"
    // at the end, and the later ones leave every other tile one place earlier.
    shuffleTiles(rotated, test::drawLowest);
    EXPECT_EQ(rotated.slogs, (Strings{"бло", "ко", "гру", "ша", "ба", "нан", "я"}));
    EXPECT_EQ(rotated.wordIndex, (std::vector<int>{1, 1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(rotated.slogAtWordInx, (std::vector<int>{2, 3, 1, 2, 1, 2, 1}));

    for (unsigned seed = 0; seed < 20; ++seed) {
        auto shuffled = fresh;
        shuffleTiles(shuffled, test::seededRandom(seed));
        // Whole triples are compared, so a list shuffled on its own would show up as a syllable
        // paired with the wrong word or position. The multiset keeps repeated triples countable
        // and ignores the order.
        std::multiset<std::tuple<std::string, int, int>> before, after;
        for (size_t k = 0; k < fresh.size(); ++k) {
            before.insert({fresh.slogs[k], fresh.wordIndex[k], fresh.slogAtWordInx[k]});
            after.insert({shuffled.slogs[k], shuffled.wordIndex[k], shuffled.slogAtWordInx[k]});
        }
        EXPECT_EQ(before, after);
    }
}

TEST(LevelTiles, ShuffleDrawsFromOneToI) {
    std::vector<std::pair<int, int>> draws;
    std::vector<int> list{1, 2, 3, 4};
    shuffleTogether(
        [&](int lo, int hi) {
            draws.push_back({lo, hi});
            return lo;
        },
        list);
    // Four entries take three draws, with the upper bound falling from 4 to 2. Place 1 needs no
    // draw, as it could only swap with itself.
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{1, 4}, {1, 3}, {1, 2}}));
}

}  // namespace
}  // namespace zorvel
