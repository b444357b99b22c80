// The list and sizing utilities, the colours and the text table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitFixture.h"
#include "platform/core_testing.h"
#include "platform/display.h"
#include "scripts/core/colors.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

using namespace zorvel;

// Both helpers divide the stored components by 255. The expected fractions keep full double
// precision, so an intermediate rounding to float would fail here, and the Color form also carries
// an opaque alpha of 1.
TEST(Colors, ConvertsTo0To1AndClampsAtZero) {
    engine::Color c = colConv(colors().textColor);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    EXPECT_DOUBLE_EQ(c.g, 253.0 / 255);
    EXPECT_DOUBLE_EQ(c.b, 202.0 / 255);
    EXPECT_DOUBLE_EQ(c.a, 1.0);

    // The clamp works at the lower end: -5 becomes 0, while 51 / 255 gives exactly 0.2.
    ColorComponents arr = colConvArr({-5, 0, 51});
    EXPECT_EQ(arr, (ColorComponents{0, 0, 0.2}));
    EXPECT_EQ(colConvArr(colors().black), (ColorComponents{0, 0, 0}));
}

// The two searches differ on purpose in how they treat the empty list and negative numbers.
TEST(ListUtilities, FindMaxNeverBelowZeroAndFindMin) {
    struct Case {
        std::vector<double> list;
        double max;
        std::optional<double> min;
    };
    // The maximum starts from 0, so {-3, -1, -7} gives 0 and not -1, and an empty list gives 0 as
    // well. The minimum is the real one, -7, and an empty list has none, which is told apart from
    // a minimum of 0 by the empty optional.
    const std::vector<Case> cases = {
        {{-3, -1, -7}, 0, -7},
        {{}, 0, std::nullopt},
        {{2, 9, 4}, 9, 2},
        {{-2, 5}, 5, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f().array1Dim_findMaxValue(c.list), c.max);
        EXPECT_EQ(f().array1Dim_findMinValue(c.list), c.min);
    }
}

// Both sorts reorder the keys in place and move each companion with its key.
TEST(ListUtilities, SortsAreStableAndCarryCompanions) {
    std::vector<int> keys{3, 1, 3, 2};
    std::vector<std::string> companions{"a", "b", "c", "d"};
    // The two 3s start with companions a and c and must end in that same order, which the keys
    // alone could not show.
    f().array1Dim_sortMinToMax(keys, companions);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(companions, (std::vector<std::string>{"b", "d", "a", "c"}));

    keys = {3, 1, 3, 2, 1};
    companions = {"a", "b", "c", "d", "e"};
    // Descending order must be stable too: the 3s keep a before c and the 1s keep b before e.
    // Reversing an ascending stable sort would give c before a.
    f().array1Dim_sortMaxToMin(keys, companions);
    EXPECT_EQ(keys, (std::vector<int>{3, 3, 2, 1, 1}));
    EXPECT_EQ(companions, (std::vector<std::string>{"a", "c", "d", "b", "e"}));
}

TEST(ListUtilities, FindFirstValueScansRowByRow) {
    // Positions count from 1. The 7 in row 1, column 5 wins over the one in row 2, column 1, so
    // rows are scanned before columns. A value that is not there gives {0, 0}, which can't be a
    // real position.
    std::vector<std::vector<int>> grid = {{0, 0, 0, 0, 7}, {7, 0, 0, 0, 0}};
    EXPECT_EQ(f().array2Dim_findFirstValue(grid, 7), (GridPosition{1, 5}));
    EXPECT_EQ(f().array2Dim_findFirstValue(grid, 9), (GridPosition{0, 0}));
    // An empty row still counts as a row, so 5 is found in row 3, and rows may differ in length.
    std::vector<std::vector<int>> ragged = {{1}, {}, {4, 5}};
    EXPECT_EQ(f().array2Dim_findFirstValue(ragged, 5), (GridPosition{3, 2}));
}

TEST(ListUtilities, ShuffleKeepsTheElementsAndFollowsTheSeed) {
    std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
    // The shuffle draws from the engine's shared random source, so seeding it with the same number
    // before each run must give the same order.
    engine::sys().random().seed(11);
    auto a = f().array1Dim_copy(original);
    f().array1Dim_shuffle(a);
    engine::sys().random().seed(11);
    auto b = f().array1Dim_copy(original);
    f().array1Dim_shuffle(b);
    EXPECT_EQ(a, b);
    // This relies on seed 11 not happening to give back the original order; another seed or
    // generator would need checking against it.
    EXPECT_NE(a, original);
    // Sorting the shuffled copy back to the original shows that no element was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, original);

    std::vector<std::vector<int>> grid{{1}, {2, 3}};
    f().array2Dim_delete(grid);
    EXPECT_TRUE(grid.empty());
}

TEST(GameUtilities, AbsoluteLevelNumber) {
    struct Case {
        std::optional<int> pack, level;
        std::vector<int> levelsAtPack;
        int expected;
    };
    // The number is the sum of all earlier packs plus the level: pack 3, level 4 is 30 + 30 + 4 =
    // 64, and pack 2, level 5 is 12 + 5 = 17. For pack 5 only the two listed packs add up, 10 + 10
    // + 2 = 22.
    const std::vector<Case> cases = {
        {3, 4, {30, 30, 30}, 64}, {1, 1, {30, 30, 30}, 1},
        {2, 5, {12, 30}, 17},     {std::nullopt, std::nullopt, {30, 30}, 0},  // the daily puzzle
        {5, 2, {10, 10}, 22},  // packs the list does not know count nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(f().calcAbsLevelNumber(c.pack, c.level, c.levelsAtPack), c.expected)
            << "pack " << c.pack.value_or(0) << " level " << c.level.value_or(0);
}

TEST(SizingUtilities, SetDonKeepsProportions) {
    engine::resetCoreForTests();
    // setDONH takes the new width and lets the height follow: 100 * 50 / 200 = 25. setDONW takes
    // the new height and lets the width follow.
    auto picture = engine::newRect(nullptr, 0, 0, 200, 100);
    f().setDONH(*picture, 50);
    EXPECT_DOUBLE_EQ(picture->width, 50);
    EXPECT_DOUBLE_EQ(picture->height, 25);

    // The first call changed the picture, so its size is put back before the other direction is
    // tried.
    picture->width = 200, picture->height = 100;
    f().setDONW(*picture, 50);
    EXPECT_DOUBLE_EQ(picture->width, 100);
    EXPECT_DOUBLE_EQ(picture->height, 50);

    // A group has no size of its own: it is resized through its scale.
    auto group = engine::newGroup();
    // The child makes the group 200 wide, so a width of 50 means a scale of 50 / 200 = 0.25 on
    // both axes.
    engine::newRect(group.get(), 0, 0, 200, 100);
    f().setDONH(*group, 50);
    EXPECT_DOUBLE_EQ(group->xScale, 0.25);
    EXPECT_DOUBLE_EQ(group->yScale, 0.25);

    // The same proportions as plain numbers: 200 * 30 / 100 = 60 and 100 * 30 / 200 = 15. A zero
    // height gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(f().getNewW(200, 100, 30), 60);
    EXPECT_DOUBLE_EQ(f().getNewH(200, 100, 30), 15);
    EXPECT_DOUBLE_EQ(f().getNewW(200, 0, 30), 0);
}

TEST(SizingUtilities, SpriteSizesFromTheDescription) {
    struct Case {
        std::string bucket;
        SpriteSize expected;
    };
    // The same frame has another pixel size in each bucket, so the result has to come from the
    // description passed in.
    const std::vector<Case> cases = {{"1536_2048", {91, 91}}, {"720_1280", {46, 46}}, {"480_800", {23, 23}}};
    for (const auto& c : cases) {
        atlas::Description d = kit::fixtureDescription(kit::fixtureFrames(), c.bucket);
        EXPECT_EQ(f().getSpriteWH(d, "dialog_box_1"), c.expected) << c.bucket;
    }
    atlas::Description d = kit::fixtureDescription(kit::fixtureFrames(), "1536_2048");
    EXPECT_EQ(f().getSpriteWH(d, "no_such_frame"), (SpriteSize{0, 0}));
    // Height from width and width from height are inverses here, 189 to 73.5 and back. An unknown
    // frame has no proportions and gives 0.
    EXPECT_DOUBLE_EQ(f().getSpriteH(d, "red_button", 189), 73.5);
    EXPECT_DOUBLE_EQ(f().getSpriteW(d, "red_button", 73.5), 189);
    EXPECT_DOUBLE_EQ(f().getSpriteW(d, "no_such_frame", 10), 0);
}

// Each test reads its own texts from a fresh resource tree. The table is shared by the whole
// process, so it is reset before the tests use it and again before the tree is removed.
class TextTable : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = kit::buildFixtureTree("texts");
        kit::useResources(dir_);
        resetTranslations();
    }
    void TearDown() override {
        resetTranslations();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(TextTable, LooksUpKeyAndLanguage) {
    // Indexing names the language outright, while get without a language gives the Russian text in
    // this fixture.
    EXPECT_EQ(translations()["Menu"][G_LNG], "МЕНЮ");
    EXPECT_EQ(translations().get("Exit"), "ВЫЙТИ");
    EXPECT_EQ(translations().get("Exit", "en"), "EXIT");
    EXPECT_EQ(translations().get("HelpText1"), "Строка один\nстрока два");
    // A missing key or a missing language gives the empty text.
    EXPECT_EQ(translations().get("NoSuchKey"), "");
    // There is no fallback to another language, even when the key has an English text.
    EXPECT_EQ(translations().get("OnlyEnglish"), "");
    EXPECT_FALSE(translations().has("NoSuchKey"));
}

TEST_F(TextTable, MissingOrBrokenFileNamesIt) {
    struct Case {
        std::optional<std::string> content;  // nothing: no file at all
    };
    // The three ways to fail are no file, text that is not JSON, and valid JSON whose top level is
    // an array instead of an object.
    for (const Case& c : {Case{std::nullopt}, Case{std::string("{not json")}, Case{std::string("[1, 2]")}}) {
        // Each pass drops the table and the file, so that translations() has to load again and
        // sees this case's content alone.
        resetTranslations();
        std::filesystem::remove(dir_ / "texts.json");
        if (c.content) kit::writeFile(dir_ / "texts.json", *c.content);
        try {
            translations();
            // FAIL leaves the test function, so later cases don't run after a load that wrongly
            // succeeded.
            FAIL() << "no error for " << c.content.value_or("a missing file");
        } catch (const engine::MissingAssetError& e) {
            EXPECT_NE(std::string(e.what()).find("texts.json"), std::string::npos) << e.what();
        }
    }
}

// A value of the wrong type does not fail the load. A keeps its Russian text and loses the number
// under en, and B, which is no object, is left out as a key.
TEST(TextTableDecoding, LeavesOutValuesThatAreNotTexts) {
    Translations t;
    ASSERT_TRUE(t.loadJson(R"({"A": {"ru": "а", "en": 5}, "B": 7})"));
    EXPECT_EQ(t.get("A"), "а");
    EXPECT_EQ(t.get("A", "en"), "");
    EXPECT_FALSE(t.has("B"));
    EXPECT_FALSE(t.loadJson("nonsense"));
    EXPECT_EQ(t.get("A"), "а");  // a failed load keeps the table
}
