// The database module on small fixture databases: first and later starts, settings, packs and
// levels, the daily-puzzle word cut, the theme draw, phrases, and broken working copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "gameDbFixture.h"
#include "platform/database.h"
#include "platform/system.h"
#include "scripts/data/db.h"

namespace zorvel {
namespace {

using testing::GameDbPlan;

// Each test builds a shipped database in a temporary directory, opens the module on it and checks
// the outcome through the module's own calls or by reading the files. The module behind db() is
// shared by the whole process, so it is reset before and after each test. The usual order is
// ship(), then start(); calling start() again stands for restarting the game, because it drops the
// open module and reads the same documents directory anew. Some tests plant their own working copy
// before start(), or reach the raw connection to make writes fail.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only res is made here, so a test that plants its own working copy has to create docs
        // first.
        std::filesystem::create_directories(dir / "res");
        engine::System::Config c;
        c.resourceDir = dir / "res";
        c.documentsDir = dir / "docs";
        c.headless = true;
        engine::sys().configure(c);
        // A fixed seed makes whatever draws from this generator repeat from run to run.
        engine::sys().random().seed(7);
        resetDb();
    }
    void TearDown() override { resetDb(); }

    // Can be called again within a test, which then has a different shipped file beside the
    // working copy already in docs.
    void ship(const GameDbPlan& plan = {}) { testing::buildGameDb(shipped(), plan); }
    // Only what reached the disk outlives the reset, so values read after a second call come from
    // the working copy and not from memory.
    void start() {
        resetDb();
        db().openAllDB();
    }
    std::filesystem::path shipped() const { return dir / "res" / "zorvel.db"; }
    std::filesystem::path working() const { return dir / "docs" / "zorvel.db"; }
    std::int64_t settingsRows() {
        // A query that yields no value gives -1, which cannot be mistaken for the count of an
        // empty table.
        return db().connection()->queryInt("SELECT COUNT(*) FROM settings").value_or(-1);
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
    testing::TempDir dir;
};

TEST_F(DbTest, FirstStartCopiesTheShippedFile) {
    ship();
    ASSERT_FALSE(std::filesystem::exists(working()));
    const std::string shippedBefore = testing::readFileBytes(shipped());
    start();
    ASSERT_TRUE(std::filesystem::exists(working()));
    // Closed before the dump, so the tables are compared as they stand on disk with the module's
    // connection gone.
    db().closeAllDB();
    EXPECT_EQ(testing::dumpTables(working()), testing::dumpTables(shipped()));
    EXPECT_EQ(testing::readFileBytes(shipped()), shippedBefore) << "the shipped file is never written";
    start();
    EXPECT_EQ(db().readOneValueFromSettingsTbl("starts"), 0);
    // Checked after the second start as well, so neither start may leave a file of this name
    // beside the working copy.
    EXPECT_FALSE(std::filesystem::exists(working().string() + ".new"));
}

TEST_F(DbTest, SecondStartKeepsTheWorkingCopy) {
    ship();
    start();
    db().writeOneValueToSettingsTbl("coins", 555);
    db().completeLevel(1, 1);
    db().closeAllDB();
    // The fixture starts with 100 coins, the player has 555 and the new shipped file says 9, so
    // the value read at the end tells which copy is in use.
    GameDbPlan changed;
    changed.settings["coins"] = 9;
    ship(changed);  // same content version, different file
    start();
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 555);
    EXPECT_EQ(db().readLevelAllStringWherePack(1)[0].completed, 1);
}

TEST_F(DbTest, AbsentSettingsKeyReadsZeroAndIsNeverAdded) {
    ship();
    start();
    // Reading 0 cannot tell an absent key from a stored zero, so the row count and the full
    // settings map are checked too.
    const std::int64_t rows = settingsRows();
    EXPECT_EQ(db().readOneValueFromSettingsTbl("noSuchKey"), 0);
    db().writeOneValueToSettingsTbl("noSuchKey", 5);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("noSuchKey"), 0);
    EXPECT_EQ(settingsRows(), rows);
    EXPECT_EQ(db().readAllValueFromSettingsTable().count("noSuchKey"), 0u);
    EXPECT_EQ(db().readAllValueFromSettingsTable().at("coins"), 100);
}

TEST_F(DbTest, ValuesAreDataNeverSql) {
    ship();
    start();
    // Pasted between quotes, this key would turn the condition into name = 'x' OR name <> '',
    // which matches every named row and would set coins to 42 as well.
    const std::string hostile = "x' OR name <> '";
    db().writeOneValueToSettingsTbl(hostile, 42);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 100) << "a quote in a key must not widen the update";
    EXPECT_EQ(db().readOneValueFromSettingsTbl(hostile), 0);
    // The state holds a lone quote and a sequence that would end a quoted value and start a new
    // statement. It must come back unchanged, with the level table still there.
    const std::string state = R"({"a":"it's","b":"'); DROP TABLE level; --"})";
    db().setLoadData(1, 2, state);
    EXPECT_EQ(db().getLoadData(1, 2), state);
    EXPECT_TRUE(db().checkTableExists("level"));
}

TEST_F(DbTest, PacksLevelsAndSavedState) {
    GameDbPlan plan;
    plan.packs = 3;
    plan.levelsPerPack = 4;
    // One pack is made shorter than the others, so the expected 4, 4, 3 can only come from
    // counting the rows of each pack.
    plan.afterSql = {"DELETE FROM level WHERE pack = 3 AND level = 4"};
    ship(plan);
    start();
    EXPECT_EQ(db().readLevelsAtPack(), (std::vector<int>{4, 4, 3}));
    auto levels = db().readLevelAllStringWherePack(2);
    ASSERT_EQ(levels.size(), 4u);
    for (size_t k = 0; k < levels.size(); ++k) EXPECT_EQ(levels[k].level, static_cast<int>(k + 1));

    // A level without a saved state gives no value at all, which callers can tell apart from a
    // stored text.
    EXPECT_EQ(db().getLoadData(2, 3), std::nullopt);
    db().setLoadData(2, 3, "{\"x\":1}");
    EXPECT_EQ(db().getLoadData(2, 3), "{\"x\":1}");
    EXPECT_EQ(db().getLoadData(2, 4), std::nullopt) << "only the addressed level changes";
    // The four-letter text NULL is stored as ordinary text: it reads back as that string and not
    // as an absent state.
    db().setLoadData(2, 3, "NULL");
    EXPECT_EQ(db().getLoadData(2, 3), "NULL");

    // Pack ids start at 1 and the rows read back start at index 0, so pack 2 is packs[1].
    // Completing pack 1 leaves it closed.
    db().openPack(2);
    db().completedPack(1);
    auto packs = db().readPackAllString();
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0].open, 0);
    EXPECT_EQ(packs[0].completed, 1);
    EXPECT_EQ(packs[1].open, 1);
    db().cheatOpenPacks();
    for (const PackRow& p : db().readPackAllString()) EXPECT_EQ(p.open, 1);
}

TEST_F(DbTest, CompletedLevelCanBeOpenedAgainByTheCheat) {
    ship();
    start();
    db().openLevel(1, 1);
    // Completing a level also closes it: open goes from 1 back to 0 while completed becomes 1.
    db().completeLevel(1, 1);
    auto level = db().readLevelAllStringWherePack(1)[0];
    EXPECT_EQ(level.completed, 1);
    EXPECT_EQ(level.open, 0);
    EXPECT_EQ(db().countCompletedLevels(), 1);
    // The cheat sets open again and leaves completed alone, so the count of completed levels stays
    // at 1.
    db().cheatOpenLevels();
    level = db().readLevelAllStringWherePack(1)[0];
    EXPECT_EQ(level.completed, 1);
    EXPECT_EQ(level.open, 1);
    EXPECT_EQ(db().countCompletedLevels(), 1);
}

TEST_F(DbTest, StandardWordsComeAsFourParallelListsInStoredOrder) {
    GameDbPlan plan;
    plan.wordsPerLevel = 3;
    ship(plan);
    start();
    // The same index in all four lists belongs to the same word. The slogs entry is the word with
    // stars between its parts, so w2*_5_1 without its star is w2_5_1.
    LevelWords w = db().readWordsForLevel(2, 5, "standart", 0);
    EXPECT_EQ(w.words, (std::vector<std::string>{"w2_5_1", "w2_5_2", "w2_5_3"}));
    EXPECT_EQ(w.slogs, (std::vector<std::string>{"w2*_5_1", "w2*_5_2", "w2*_5_3"}));
    ASSERT_EQ(w.imgX.size(), 3u);
    ASSERT_EQ(w.imgY.size(), 3u);
    EXPECT_DOUBLE_EQ(w.imgX[2], 0.3);
    EXPECT_DOUBLE_EQ(w.imgY[1], 0.1);
}

std::vector<std::string> repeat(int n, const std::string& word) {
    return std::vector<std::string>(n, word);
}

// Cyrillic words of a given letter count (two bytes a letter).
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "ж";
    return s;
}

TEST(DailyWordCut, TileCountsAndTheFieldLimit) {
    struct Case {
        const char* what;
        std::vector<std::string> drawn;
        size_t kept;
    };
    // A 7-letter word takes 3 tiles, at three letters a tile rounded up, so eight make 24. The
    // first 3-letter word brings 25 and stays; the second would bring 26 and goes, leaving 9.
    std::vector<std::string> mixed = repeat(8, letters(7));
    mixed.push_back(letters(3));
    mixed.push_back(letters(3));
    std::vector<std::string> laterShortWord = repeat(8, letters(9));
    laterShortWord.push_back(letters(1));  // would fit, but comes after the word that overflowed
    // Put in at index 8, ahead of the single letter. Eight words fill 24 tiles, this one would
    // make 27, and the cut ends there although the 1-tile word behind it would give exactly 25.
    laterShortWord.insert(laterShortWord.begin() + 8, letters(9));
    const Case cases[] = {
        {"ten 4-letter words, 20 tiles", repeat(10, letters(4)), 10},
        {"ten 9-letter words: the ninth would make 27", repeat(10, letters(9)), 8},
        {"exactly 25 keeps its word, 26 drops it", mixed, 9},
        {"nothing after the overflow", laterShortWord, 8},
        {"fewer than ten drawn", repeat(3, letters(2)), 3},
        {"none drawn", {}, 0},
    };
    for (const Case& c : cases) {
        auto kept = fitDailyWords(c.drawn);
        EXPECT_EQ(kept.size(), c.kept) << c.what;
        // The kept words must be the beginning of the drawn list, with nothing skipped or
        // reordered; an empty result passes.
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), c.drawn.begin())) << c.what << ": drawn order kept";
    }

    struct Tiles {
        std::string word;
        int tiles;
    };
    // Letters are counted as bytes divided by two, so a space weighs half a letter. Six letters
    // and a space are 13 bytes or 6.5 letters, and 6.5 / 3 rounds up to 3 tiles.
    const Tiles tiles[] = {
        {"ах ура", 2},          // 5 letters and a space: 11 bytes, 5.5 letters
        {letters(6), 2},        // a whole quotient stays whole
        {letters(6) + " ", 3},  // 6.5 letters round up
        {letters(7), 3},       {letters(1), 1},
    };
    for (const Tiles& t : tiles) EXPECT_EQ(dailyWordTiles(t.word), t.tiles) << t.word;
}

// Theme words stored with their syllables take one tile a syllable; one stored without them, or
// with syllables that do not spell it, is cut by length.
TEST(DailyWordCut, SyllablesCountOneTileEach) {
    // By length this 8-letter word would take 3 tiles, so the 4 shows that its syllables were
    // counted.
    EXPECT_EQ(dailyWordTiles(DailyWord{"черепаха", "че*ре*па*ха"}), 4);
    EXPECT_EQ(dailyWordTiles(DailyWord{"кот", "кот"}), 1);
    EXPECT_EQ(dailyWordTiles(DailyWord{"черепаха", ""}), dailyWordTiles("черепаха"));
    std::vector<DailyWord> drawn(6, DailyWord{"черепаха", "че*ре*па*ха"});  // 24 tiles
    drawn.push_back({"обезьяна", "о*бе*зья*на"});                           // would make 28
    // Counted by length, all seven words would need 7 * 3 = 21 tiles and fit within 25, so the
    // result of 6 depends on the syllables.
    EXPECT_EQ(fitDailyWords(drawn).size(), 6u);
}

TEST_F(DbTest, DailyPuzzleWordsComeWithTheirSyllables) {
    GameDbPlan plan;
    plan.themes = 1;
    plan.themeWords = {"кошка", "Новая Зеландия", "сова"};
    // The fixture's themesWords table comes without a slogs column, so this test adds one; the
    // next test runs without it.
    plan.afterSql = {"ALTER TABLE themesWords ADD COLUMN slogs TEXT NOT NULL DEFAULT ''",
                     "UPDATE themesWords SET slogs = 'ко*шка' WHERE word = 'кошка'",
                     "UPDATE themesWords SET slogs = 'Но*ва*я *Зе*лан*ди*я' WHERE word = 'Новая Зеландия'",
                     "UPDATE themesWords SET slogs = 'со*ва*ва' WHERE word = 'сова'"};  // spells another word
    ship(plan);
    start();
    LevelWords w = db().readWordsForLevel(0, 0, "dailyPuzzle", 1);
    ASSERT_EQ(w.words.size(), 3u);
    ASSERT_EQ(w.slogs.size(), 3u);
    // The words come in drawn order, so each is matched to its syllables by name and not by
    // position.
    std::map<std::string, std::string> slogsOf;
    for (size_t i = 0; i < w.words.size(); ++i) slogsOf[w.words[i]] = w.slogs[i];
    EXPECT_EQ(slogsOf["кошка"], "ко*шка");
    EXPECT_EQ(slogsOf["Новая Зеландия"], "Но*ва*я *Зе*лан*ди*я");
    // The entry is blank and not left out, which keeps slogs in step with words. The stored parts
    // join to совава, not сова.
    EXPECT_EQ(slogsOf["сова"], "") << "syllables that do not spell the word are not shown";
}

TEST_F(DbTest, DailyPuzzleDrawsAtMostTenWordsOfTheTheme) {
    GameDbPlan plan;
    plan.themes = 2;
    plan.themeWords.clear();
    // The numbers 10 to 23 make the words distinct and equally long. Ten of them need 20 tiles,
    // below the limit of 25, so it is the draw and not the tile cut that stops at ten.
    for (int i = 0; i < 14; ++i) plan.themeWords.push_back(letters(4) + std::to_string(10 + i));
    // Words of the second theme become recognisable, so one that slipped into a draw for theme 1
    // would show.
    plan.afterSql = {"UPDATE themesWords SET word = 'other' WHERE themeId = 2"};
    ship(plan);
    start();
    std::set<std::vector<std::string>> draws;
    for (int run = 0; run < 5; ++run) {
        LevelWords w = db().readWordsForLevel(0, 0, "dailyPuzzle", 1);
        // Without a slogs column the list is empty, and not filled with blank entries.
        EXPECT_TRUE(w.imgX.empty() && w.slogs.empty());
        ASSERT_EQ(w.words.size(), 10u);  // 5 letters: 2 tiles each, 20 in all
        std::set<std::string> distinct(w.words.begin(), w.words.end());
        EXPECT_EQ(distinct.size(), 10u) << "a word is drawn at most once";
        for (const std::string& word : w.words) EXPECT_NE(word, "other");
        draws.insert(w.words);
    }
    EXPECT_GT(draws.size(), 1u) << "the order is random";
}

TEST_F(DbTest, ThemeDrawCyclesThroughEveryThemeAndSurvivesRestarts) {
    ship();  // 8 themes
    start();
    std::set<int> seen;
    // Three draws before the restart and five after it must give eight different ids, which holds
    // only if the used marks were stored.
    for (int i = 0; i < 3; ++i) seen.insert(db().readRandomThemeId().id);
    start();  // the cycle lives in the database
    for (int i = 0; i < 5; ++i) {
        ThemeDraw t = db().readRandomThemeId();
        EXPECT_EQ(t.name, "theme " + std::to_string(t.id));
        EXPECT_EQ(t.description, "about " + std::to_string(t.id));
        seen.insert(t.id);
    }
    EXPECT_EQ(seen.size(), 8u) << "no theme twice before every theme was drawn";
    for (const ThemeRow& t : db().readAllValueFromThemesTable()) EXPECT_EQ(t.used, 1);

    // With all eight themes marked, this draw clears the marks and sets its own, so their sum
    // falls from 8 to 1.
    db().readRandomThemeId();  // a new cycle begins
    int used = 0;
    for (const ThemeRow& t : db().readAllValueFromThemesTable()) used += t.used;
    EXPECT_EQ(used, 1);
    EXPECT_EQ(db().readThemesWithId().at(3), "theme 3");
}

TEST_F(DbTest, TheLastThemeOfACycleCanOpenTheNextOne) {
    GameDbPlan plan;
    plan.themes = 1;
    ship(plan);
    start();
    EXPECT_EQ(db().readRandomThemeId().id, 1);
    // Once the marks are cleared every theme is a candidate again, including the one drawn last;
    // with a single theme, excluding it would leave nothing to draw.
    EXPECT_EQ(db().readRandomThemeId().id, 1);
}

TEST_F(DbTest, AThemeDrawThatCannotBeStoredSaysSo) {
    ship();  // 8 themes
    start();
    EXPECT_TRUE(db().readRandomThemeId().markedUsed);
    // Every write to the themes fails from here on.
    ASSERT_TRUE(
        db().connection()->run("CREATE TEMP TRIGGER noThemeWrites BEFORE UPDATE ON themes BEGIN SELECT "
                               "RAISE(ABORT, 'disk full'); END"));
    // The draw still returns a theme, but its mark is refused. The table keeps only the mark of
    // the first draw, hence the sum of 1 below.
    ThemeDraw t = db().readRandomThemeId();
    EXPECT_NE(t.id, 0);
    EXPECT_FALSE(t.markedUsed) << "a theme not marked used is not reported as drawn for good";
    int used = 0;
    for (const ThemeRow& row : db().readAllValueFromThemesTable()) used += row.used;
    EXPECT_EQ(used, 1);
    // A new cycle that cannot be stored draws nothing rather than a theme it cannot mark.
    ASSERT_TRUE(db().connection()->run("DROP TRIGGER noThemeWrites"));
    // Has to run while the trigger is gone, since it updates themes itself. With all themes used,
    // the next draw must clear the marks first, which the restored trigger refuses, so the id is
    // 0.
    ASSERT_TRUE(db().connection()->run("UPDATE themes SET used = 1"));
    ASSERT_TRUE(
        db().connection()->run("CREATE TEMP TRIGGER noThemeWrites BEFORE UPDATE ON themes BEGIN SELECT "
                               "RAISE(ABORT, 'disk full'); END"));
    EXPECT_EQ(db().readRandomThemeId().id, 0);
}

TEST_F(DbTest, RandomPhrase) {
    GameDbPlan plan;
    plan.phrases = {"Раз", "Два", "Три"};
    ship(plan);
    start();
    std::set<std::string> seen;
    // If the three phrases are equally likely, the chance that 40 draws miss one of them is below
    // one in a million.
    for (int i = 0; i < 40; ++i) seen.insert(db().readRandomPhrase());
    EXPECT_EQ(seen, (std::set<std::string>{"Раз", "Два", "Три"}));

    plan.phrases.clear();
    // The working copy has to go, or the next start would keep it with its three phrases and
    // ignore the new shipped file of the same version.
    std::filesystem::remove_all(dir / "docs");
    ship(plan);
    start();
    EXPECT_EQ(db().readRandomPhrase(), "");
}

TEST_F(DbTest, AchievementsInIdOrder) {
    ship();
    start();
    db().writeOneValueToAchTbl(2, 1);
    db().writeOneValueToAchTbl(5, 1);
    // Ids start at 1, so achievements 2 and 5 appear at indexes 1 and 4.
    EXPECT_EQ(db().readAllValueFromAchTable(), (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST_F(DbTest, UncommittedTransactionLeavesNothing) {
    ship();
    start();
    db().beginTransaction();
    db().completeLevel(1, 1);
    db().writeOneValueToSettingsTbl("lastLevelPlayed", 2);
    // Closing the connection with the transaction still open rolls it back, so neither the level
    // nor the setting is stored.
    db().closeAllDB();  // the game dies before the commit
    start();
    EXPECT_EQ(db().readLevelAllStringWherePack(1)[0].completed, 0);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("lastLevelPlayed"), 0);
    // The same writes again, this time committed, show that the commit alone makes the difference.
    db().beginTransaction();
    db().completeLevel(1, 1);
    db().writeOneValueToSettingsTbl("lastLevelPlayed", 2);
    db().commit();
    start();
    EXPECT_EQ(db().readLevelAllStringWherePack(1)[0].completed, 1);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("lastLevelPlayed"), 2);
}

TEST_F(DbTest, BrokenWorkingCopyIsMovedAsideAndReplaced) {
    struct Case {
        const char* what;
        // Gets the path of the shipped file, so a case can damage a valid copy or ignore it and
        // make up its own bytes.
        std::function<std::string(const std::filesystem::path& valid)> make;  // bytes of the broken file
    };
    const Case cases[] = {
        {"truncated", [](const auto& valid) { return testing::readFileBytes(valid).substr(0, 3000); }},
        {"garbage", [](const auto&) { return std::string(8192, 'z'); }},
        {"empty file", [](const auto&) { return std::string(); }},
        {"missing tables",
         [this](const auto&) {
             GameDbPlan plan;
             // A copy without level counts as broken, whereas the next test shows that one without
             // themes is carried over with its progress.
             plan.afterSql = {"DROP TABLE level"};
             testing::buildGameDb(dir / "broken.db", plan);
             return testing::readFileBytes(dir / "broken.db");
         }},
    };
    ship();
    for (const Case& c : cases) {
        // Wiping docs each time removes the file set aside by the previous case, so every case can
        // expect the suffix .broken-1.
        std::filesystem::remove_all(dir / "docs");
        std::filesystem::create_directories(dir / "docs");
        const std::string bytes = c.make(shipped());
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before start() opens it.
        std::ofstream(working(), std::ios::binary) << bytes;
        start();
        ASSERT_TRUE(db().isOpen()) << c.what;
        EXPECT_EQ(db().readLevelsAtPack().size(), 7u) << c.what << ": a fresh copy is in use";
        // Writing and reading back shows that the replacement accepts changes and is not merely
        // readable.
        db().writeOneValueToSettingsTbl("starts", 1);
        EXPECT_EQ(db().readOneValueFromSettingsTbl("starts"), 1) << c.what;
        const auto aside = working().string() + ".broken-1";
        ASSERT_TRUE(std::filesystem::exists(aside)) << c.what;
        EXPECT_TRUE(testing::readFileBytes(aside) == bytes) << c.what << ": never deleted or changed";
    }
}

// A copy of the current content version that lacks a table the shipped file has is not broken:
// its progress moves into a fresh copy, as an upgrade would carry it.
TEST_F(DbTest, CurrentVersionMissingATableKeepsItsProgress) {
    ship();
    GameDbPlan plan;
    // Only the themes table is left out; the version stays the same as in the shipped file, so the
    // missing table is what sets this copy apart.
    plan.withThemes = false;
    plan.afterSql = {
        "UPDATE settings SET value = 4321 WHERE name = 'coins'",
        "UPDATE level SET completed = 1, loadData = '{\"kept\":1}' WHERE pack = 1 AND level = 1"};
    std::filesystem::create_directories(dir / "docs");
    testing::buildGameDb(working(), plan);
    start();
    // The planted copy had no such table, so it can only have come from the shipped file, while
    // the coins and the level below come from the planted one.
    EXPECT_TRUE(db().checkTableExists("themes"));
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 4321);
    EXPECT_EQ(db().readLevelAllStringWherePack(1)[0].completed, 1);
    EXPECT_EQ(db().getLoadData(1, 1), "{\"kept\":1}");
    EXPECT_FALSE(std::filesystem::exists(working().string() + ".broken-1"));
}

TEST_F(DbTest, SecondBrokenCopyGetsAnotherName) {
    ship();
    std::filesystem::create_directories(dir / "docs");
    std::ofstream(working(), std::ios::binary) << "first";
    start();
    db().closeAllDB();
    // Overwrites the good copy that the first start put in place, so the second start meets a
    // broken file while .broken-1 already exists. It must take the next number and leave the first
    // file as it was.
    std::ofstream(working(), std::ios::binary) << "second";
    start();
    EXPECT_EQ(testing::readFileBytes(working().string() + ".broken-1"), "first");
    EXPECT_EQ(testing::readFileBytes(working().string() + ".broken-2"), "second");
}

TEST_F(DbTest, MissingShippedFileStopsTheStartNamingIt) {
    try {
        // Nothing was shipped, so res is empty and there is no working copy to fall back on.
        start();
        FAIL() << "no error";
    } catch (const engine::MissingAssetError& e) {
        EXPECT_NE(std::string(e.what()).find("zorvel.db"), std::string::npos);
    }
}

}  // namespace
}  // namespace zorvel
