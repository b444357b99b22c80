// The upgrade of the working copy to a newer shipped content version: what is carried, what is
// repaired, and which saved states are dropped by the old version.

#include <gtest/gtest.h>

#include <fstream>

#include "gameDbFixture.h"
#include "platform/database.h"
#include "platform/system.h"
#include "scripts/data/db.h"

namespace zorvel {
namespace {

using testing::GameDbPlan;

// Each test describes two databases with GameDbPlan, places them in docs (the player's working
// copy) and res (the shipped file), opens the game database and checks what it reads back. Since
// db() and engine::sys() are reached through global functions, SetUp points the engine at this
// test's own directories, and resetDb() runs on both sides of every test.
class DbUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "res");
        std::filesystem::create_directories(dir / "docs");
        engine::System::Config c;
        c.resourceDir = dir / "res";
        c.documentsDir = dir / "docs";
        c.headless = true;
        engine::sys().configure(c);
        resetDb();
    }
    void TearDown() override { resetDb(); }

    // The old working copy as a player left it, then the new release's shipped file.
    void upgrade(const GameDbPlan& oldFile, const GameDbPlan& newFile) {
        // The reset comes before the files are replaced because one test calls upgrade() in a
        // loop, and db() may still be using the same two paths from the previous round.
        resetDb();
        testing::buildGameDb(dir / "docs" / "zorvel.db", oldFile);
        testing::buildGameDb(dir / "res" / "zorvel.db", newFile);
        resetDb();
        // Opening is the step under test: the upgrade happens inside openAllDB(), so both files
        // must be complete by now.
        db().openAllDB();
    }
    // Pack and level numbers start at 1, while the rows are indexed from 0. The lookup relies on
    // rows arriving in level order without gaps; a number past the end makes at() throw, which
    // fails the test.
    LevelRow level(int pack, int number) { return db().readLevelAllStringWherePack(pack).at(number - 1); }
    PackRow pack(int number) { return db().readPackAllString().at(number - 1); }

    // As a member, the directory exists before SetUp() and is removed only after TearDown() has
    // reset the database.
    testing::TempDir dir;
};

// Apart from the version, the plan keeps its defaults, which the tests below rely on: 7 packs of
// 30 levels and 8 themes.
GameDbPlan version(std::int64_t v) {
    GameDbPlan plan;
    plan.version = v;
    return plan;
}

// Every level of the old file carries a saved state naming it.
std::string everyLevelSaved() {
    // SQLite joins the row's own numbers into the text, so pack 3 level 29 gets {"p":3,"l":29}. A
    // state carried to the wrong level therefore shows up as a mismatch, not just as a non-null
    // value.
    return "UPDATE level SET loadData = '{\"p\":' || pack || ',\"l\":' || level || '}'";
}

// The expected result is a dump of the whole file, not a few chosen values, so a change in any
// table fails the test. It opens the database directly instead of through upgrade(), because the
// dump must be taken between building the old file and opening it.
TEST_F(DbUpgradeTest, SameVersionLeavesTheWorkingCopyUntouched) {
    GameDbPlan old = version(24);
    old.afterSql = {"UPDATE settings SET value = 777 WHERE name = 'coins'", everyLevelSaved()};
    GameDbPlan shipped = version(24);
    // An extra level per pack makes the shipped content differ, so copying it over in spite of
    // equal versions would change the dump.
    shipped.levelsPerPack = 31;
    testing::buildGameDb(dir / "docs" / "zorvel.db", old);
    const std::string before = testing::dumpTables(dir / "docs" / "zorvel.db");
    testing::buildGameDb(dir / "res" / "zorvel.db", shipped);
    db().openAllDB();
    // Closed before the second dump, which opens the same file through a connection of its own.
    db().closeAllDB();
    EXPECT_EQ(testing::dumpTables(dir / "docs" / "zorvel.db"), before);
}

TEST_F(DbUpgradeTest, From22To24CarriesProgressAndDropsOnlyChangedStates) {
    GameDbPlan old = version(22);
    old.afterSql = {
        "UPDATE settings SET value = 777 WHERE name = 'coins'",
        "UPDATE settings SET value = 4321 WHERE name = 'scores'",
        "UPDATE settings SET value = 0 WHERE name = 'playSound'",
        "UPDATE settings SET value = 0 WHERE name = 'adsShow'",
        "UPDATE settings SET value = 14 WHERE name = 'playerAge'",
        "UPDATE settings SET value = 1 WHERE name = 'policyAndTerms'",
        "UPDATE settings SET value = 9 WHERE name = 'starts'",
        "UPDATE achievements SET open = 1 WHERE id IN (1, 2)",
        "UPDATE pack SET completed = 1 WHERE id IN (1, 2)",
        "UPDATE pack SET open = 1 WHERE id = 3",
        "UPDATE level SET completed = 1 WHERE pack IN (1, 2) OR (pack = 3 AND level < 5)",
        "UPDATE level SET open = 1 WHERE pack = 3 AND level = 5",
        "UPDATE themes SET used = 1 WHERE id IN (2, 5)",
        everyLevelSaved(),
    };
    GameDbPlan shipped = version(24);
    // Differs from the player's 777, so the later check shows which file the value came from.
    shipped.settings["coins"] = 50;
    // Level 1 of pack 1 gets a new word here, yet the loop at the end expects its saved state to
    // survive. Between 22 and 24 the dropped states are just 3/29 and 7/3, whatever words the two
    // files hold.
    shipped.afterSql = {"UPDATE word SET word = 'new' WHERE pack = 1 AND level = 1"};
    upgrade(old, shipped);

    const Settings s = db().readAllValueFromSettingsTable();
    EXPECT_EQ(s.at("versionDB"), 24) << "the new file's version, never the old one's";
    EXPECT_EQ(s.at("coins"), 777);
    EXPECT_EQ(s.at("scores"), 4321);
    EXPECT_EQ(s.at("playSound"), 0);
    EXPECT_EQ(s.at("adsShow"), 0);
    EXPECT_EQ(s.at("playerAge"), 14);
    EXPECT_EQ(s.at("policyAndTerms"), 1);
    EXPECT_EQ(s.at("starts"), 9);
    EXPECT_EQ(db().readAllValueFromAchTable(), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(pack(2).completed, 1);
    EXPECT_EQ(pack(3).open, 1);
    EXPECT_EQ(level(3, 4).completed, 1);
    EXPECT_EQ(level(3, 5).open, 1);
    EXPECT_EQ(db().readWordsForLevel(1, 1, "standart", 0).words.at(0), "new")
        << "content comes from the new file";
    for (const ThemeRow& t : db().readAllValueFromThemesTable())
        EXPECT_EQ(t.used, t.id == 2 || t.id == 5) << t.id;

    // Goes through all 210 levels, so a state dropped by mistake is caught as surely as one
    // wrongly kept. A dropped state reads back as the text NULL.
    for (const LevelRow& l : db().readLevelAllString()) {
        const bool dropped = (l.pack == 3 && l.level == 29) || (l.pack == 7 && l.level == 3);
        const std::string kept =
            "{\"p\":" + std::to_string(l.pack) + ",\"l\":" + std::to_string(l.level) + "}";
        EXPECT_EQ(l.loadData, dropped ? "NULL" : kept) << "pack " << l.pack << " level " << l.level;
    }
}

// From the release before theme words had syllables: everything the player did is carried, a
// half-played level whose words stayed keeps its state, and the daily words come with syllables.
TEST_F(DbUpgradeTest, From26To27KeepsProgressAndTheHalfPlayedLevel) {
    GameDbPlan old = version(26);
    old.packs = 8;
    old.afterSql = {
        "UPDATE settings SET value = 333 WHERE name = 'coins'",
        "UPDATE settings SET value = 0 WHERE name = 'playMusic'",
        "UPDATE achievements SET open = 1 WHERE id = 1",
        "UPDATE pack SET completed = 1 WHERE id = 1",
        "UPDATE pack SET open = 1 WHERE id IN (1, 2)",
        "UPDATE level SET completed = 1 WHERE pack = 1 OR (pack = 2 AND level < 5)",
        "UPDATE level SET open = 1 WHERE pack = 1 OR (pack = 2 AND level <= 5)",
        "UPDATE level SET loadData = '{\"half\":25}' WHERE pack = 2 AND level = 5",
        "UPDATE level SET loadData = '{\"half\":16}' WHERE pack = 1 AND level = 6",
        "UPDATE themes SET used = 1 WHERE id = 3",
    };
    // The fixture creates themesWords with two columns and fills it with two values per row. The
    // slogs column can therefore be added only in afterSql, once the words are in. The old file
    // never gets it, so the upgrade has to cope with the two tables having different columns.
    GameDbPlan shipped = version(27);
    shipped.packs = 8;
    shipped.themeWords = {"кошка"};
    shipped.afterSql = {"ALTER TABLE themesWords ADD COLUMN slogs TEXT NOT NULL DEFAULT ''",
                        "UPDATE themesWords SET slogs = 'ко*шка'"};
    upgrade(old, shipped);

    const Settings s = db().readAllValueFromSettingsTable();
    EXPECT_EQ(s.at("versionDB"), 27);
    EXPECT_EQ(s.at("coins"), 333);
    EXPECT_EQ(s.at("playMusic"), 0);
    EXPECT_EQ(db().readAllValueFromAchTable(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(pack(1).completed, 1);
    EXPECT_EQ(pack(2).open, 1);
    EXPECT_EQ(level(2, 4).completed, 1);
    EXPECT_EQ(level(2, 5).open, 1);
    EXPECT_EQ(level(2, 5).completed, 0);
    EXPECT_EQ(level(2, 5).loadData, "{\"half\":25}")
        << "its words stayed: the level goes on where it was left";
    // The fixture generates the same words for this level in both files, so the drop expected here
    // follows from the version numbers, not from comparing words.
    EXPECT_EQ(level(1, 6).loadData, "NULL") << "its words changed: the level starts again";
    EXPECT_EQ(level(1, 6).completed, 1) << "but stays completed";
    for (const ThemeRow& t : db().readAllValueFromThemesTable()) EXPECT_EQ(t.used, t.id == 3) << t.id;
    EXPECT_EQ(db().readWordsForLevel(0, 0, "dailyPuzzle", 1).slogs, (std::vector<std::string>{"ко*шка"}));
}

// From the release before the levels were drawn again: progress, coins and completed levels all
// carry; a half-played level keeps its state only where its words stayed.
TEST_F(DbUpgradeTest, From27To28KeepsProgressAndOnlyTheStatesOfUnchangedLevels) {
    const std::vector<std::string> withSyllables = {
        "ALTER TABLE themesWords ADD COLUMN slogs TEXT NOT NULL DEFAULT ''",
        "UPDATE themesWords SET slogs = 'ко*шка'"};
    // Both files have the slogs column this time, so only the version and the player's progress
    // set them apart.
    GameDbPlan old = version(27);
    old.packs = 8;
    old.themeWords = {"кошка"};
    old.afterSql = withSyllables;
    // The statements are appended after those that add the column, and they run in that order.
    // Each literal is wrapped in std::string because everyLevelSaved() returns one and a braced
    // list in a range-for needs a single element type.
    for (const std::string& sql :
         {std::string("UPDATE settings SET value = 444 WHERE name = 'coins'"),
          std::string("UPDATE settings SET value = 1234 WHERE name = 'scores'"),
          std::string("UPDATE achievements SET open = 1 WHERE id IN (1, 2)"),
          std::string("UPDATE pack SET completed = 1 WHERE id IN (1, 2, 3, 4)"),
          std::string("UPDATE pack SET open = 1 WHERE id = 5"),
          std::string("UPDATE level SET completed = 1 WHERE pack <= 4 OR (pack = 5 AND level < 10)"),
          std::string("UPDATE level SET open = 1 WHERE pack <= 4 OR (pack = 5 AND level <= 10)"),
          everyLevelSaved(), std::string("UPDATE themes SET used = 1 WHERE id = 4")})
        old.afterSql.push_back(sql);
    GameDbPlan shipped = version(28);
    shipped.packs = 8;
    shipped.themeWords = {"кошка"};
    shipped.afterSql = withSyllables;
    upgrade(old, shipped);

    const Settings s = db().readAllValueFromSettingsTable();
    EXPECT_EQ(s.at("versionDB"), 28);
    EXPECT_EQ(s.at("coins"), 444);
    EXPECT_EQ(s.at("scores"), 1234);
    EXPECT_EQ(db().readAllValueFromAchTable(), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(pack(4).completed, 1);
    EXPECT_EQ(pack(5).open, 1);
    EXPECT_EQ(level(5, 9).completed, 1);
    EXPECT_EQ(level(5, 10).open, 1);
    EXPECT_EQ(level(5, 10).completed, 0);
    for (const LevelRow& l : db().readLevelAllString()) {
        // Only 29 of the 240 states survive: levels 1 to 3 of pack 1, and pack 2 without levels 4,
        // 7, 20 and 23.
        const bool kept = (l.pack == 1 && l.level <= 3) ||
                          (l.pack == 2 && l.level != 4 && l.level != 7 && l.level != 20 && l.level != 23);
        const std::string saved =
            "{\"p\":" + std::to_string(l.pack) + ",\"l\":" + std::to_string(l.level) + "}";
        EXPECT_EQ(l.loadData, kept ? saved : "NULL") << "pack " << l.pack << " level " << l.level;
        // Completion is checked separately from the saved state: pack 3 level 1 loses its state
        // but must still read completed. The conditional operator binds last, so the whole ||
        // expression selects 1 or 0.
        EXPECT_EQ(l.completed, l.pack <= 4 || (l.pack == 5 && l.level < 10) ? 1 : 0)
            << "pack " << l.pack << " level " << l.level;
    }
    for (const ThemeRow& t : db().readAllValueFromThemesTable()) EXPECT_EQ(t.used, t.id == 4) << t.id;
}

// Runs one upgrade to version 24 per old version, with a saved state on every level. A level
// listed as dropped in one row and as kept in a later one pins down where its rule ends: 1/8 is
// dropped from 6 but kept from 8, 4/13 is dropped from 13 but kept from 14, and 3/29 is dropped
// from 20 but kept from 23.
TEST_F(DbUpgradeTest, SavedStatesDroppedByOldVersion) {
    struct Case {
        std::int64_t oldVersion;
        // Pairs of pack and level. For old versions from 20 on, this list must be complete,
        // because the number of dropped states is compared with its size; for older ones it may be
        // a selection.
        std::vector<std::pair<int, int>> dropped;
        std::vector<std::pair<int, int>> kept;
    };
    const Case cases[] = {
        // All five rules; pack 1 level 19 is named by three of them.
        {6,
         {{1, 8}, {1, 19}, {2, 14}, {2, 27}, {1, 4}, {2, 29}, {3, 30}, {4, 13}, {1, 1}, {3, 29}, {7, 3}},
         {{1, 7}, {2, 1}, {3, 1}, {4, 12}, {5, 1}, {7, 4}}},
        {8, {{1, 4}, {3, 3}, {2, 16}, {1, 2}}, {{1, 8}, {2, 27}, {1, 7}}},
        {9, {{1, 19}, {2, 16}, {3, 10}, {4, 13}, {1, 4}}, {{1, 6}, {2, 4}, {3, 3}}},
        {13, {{4, 13}}, {{1, 12}}},
        {14, {{1, 1}, {1, 5}, {3, 29}}, {{4, 13}, {1, 19}, {1, 6}}},
        {19, {{1, 3}}, {}},
        {20, {{3, 29}, {7, 3}}, {{1, 1}, {1, 5}}},
        {23, {}, {{3, 29}, {7, 3}, {1, 1}}},
    };
    for (const Case& c : cases) {
        GameDbPlan old = version(c.oldVersion);
        old.afterSql = {everyLevelSaved()};
        upgrade(old, version(24));
        for (auto [p, l] : c.dropped)
            EXPECT_EQ(level(p, l).loadData, "NULL") << "old " << c.oldVersion << ": " << p << "/" << l;
        for (auto [p, l] : c.kept)
            EXPECT_NE(level(p, l).loadData, "NULL") << "old " << c.oldVersion << ": " << p << "/" << l;
        std::size_t nulls = 0;
        for (const LevelRow& row : db().readLevelAllString()) nulls += row.loadData == "NULL";
        // Every level started with a state, so each NULL counted is a drop. Version 20 must give
        // exactly 2 and version 23 none.
        if (c.oldVersion >= 20) {
            EXPECT_EQ(nulls, c.dropped.size()) << "old " << c.oldVersion << ": nothing else dropped";
        }
    }
}

// Neither plan sets loadData, so the column is SQL NULL in the built files. Reading it must give
// the four-letter text NULL, the same value the other tests take as a dropped state.
TEST_F(DbUpgradeTest, LevelWithoutSavedStateIsCarriedAsNullText) {
    upgrade(version(22), version(24));
    EXPECT_EQ(level(5, 5).loadData, "NULL");
}

TEST_F(DbUpgradeTest, FinishingEveryOldPackOpensTheFirstNewOne) {
    GameDbPlan old = version(22);
    // Everything is completed and nothing is open, so without a repair the player would have no
    // level to go on with. The last position, pack 7 level 30, must move to pack 8 level 1.
    old.afterSql = {"UPDATE pack SET completed = 1, open = 0", "UPDATE level SET completed = 1, open = 0",
                    "UPDATE settings SET value = 7 WHERE name = 'lastPackPlayed'",
                    "UPDATE settings SET value = 30 WHERE name = 'lastLevelPlayed'"};
    GameDbPlan shipped = version(24);
    shipped.packs = 8;
    upgrade(old, shipped);
    EXPECT_EQ(pack(8).open, 1);
    EXPECT_EQ(pack(8).completed, 0);
    EXPECT_EQ(level(8, 1).open, 1);
    EXPECT_EQ(level(8, 2).open, 0);
    EXPECT_EQ(pack(7).completed, 1);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("lastPackPlayed"), 8);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("lastLevelPlayed"), 1);
}

// Counterpart of the test above: pack 7 is open but not completed, so the added pack 8 stays
// closed and the last played pack stays 7.
TEST_F(DbUpgradeTest, UnfinishedLastPackOpensNothingNew) {
    GameDbPlan old = version(22);
    old.afterSql = {"UPDATE pack SET completed = 1 WHERE id < 7", "UPDATE pack SET open = 1 WHERE id = 7",
                    "UPDATE settings SET value = 7 WHERE name = 'lastPackPlayed'"};
    GameDbPlan shipped = version(24);
    shipped.packs = 8;
    upgrade(old, shipped);
    EXPECT_EQ(pack(8).open, 0);
    EXPECT_EQ(level(8, 1).open, 0);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("lastPackPlayed"), 7);
}

// All levels of packs 1 and 2 are done, but pack 2 is still marked open and nothing in pack 3 is.
// The repair must open 3/1, the first level not completed, and move the open mark from pack 2 to
// pack 3, completing pack 2 on the way.
TEST_F(DbUpgradeTest, NextLevelLeftClosedIsReopenedWithItsPack) {
    GameDbPlan old = version(22);
    old.afterSql = {"UPDATE pack SET completed = 1 WHERE id = 1", "UPDATE pack SET open = 1 WHERE id = 2",
                    "UPDATE level SET completed = 1 WHERE pack IN (1, 2)"};
    upgrade(old, version(24));
    EXPECT_EQ(level(3, 1).open, 1);
    EXPECT_EQ(level(3, 2).open, 0) << "only the first such level";
    EXPECT_EQ(pack(3).open, 1);
    EXPECT_EQ(pack(2).completed, 1);
    EXPECT_EQ(pack(2).open, 0);
}

// Levels 1 to 3 are done and level 4 was left closed. Its pack is already open, so the same repair
// must open the level and change no pack.
TEST_F(DbUpgradeTest, ClosedLevelInsideAnOpenPackLeavesThePacksAlone) {
    GameDbPlan old = version(22);
    old.afterSql = {"UPDATE pack SET open = 1 WHERE id = 1",
                    "UPDATE level SET completed = 1 WHERE pack = 1 AND level < 4"};
    upgrade(old, version(24));
    EXPECT_EQ(level(1, 4).open, 1);
    EXPECT_EQ(pack(1).open, 1);
    EXPECT_EQ(pack(1).completed, 0);
}

TEST_F(DbUpgradeTest, OldFileWithoutThemesKeepsTheShippedDrawState) {
    GameDbPlan old = version(4);
    // Leaves out the themes table itself, so the upgrade has no old used marks to read and must
    // keep the mark the shipped file puts on theme 3.
    old.withThemes = false;
    old.afterSql = {"UPDATE settings SET value = 321 WHERE name = 'coins'"};
    GameDbPlan shipped = version(24);
    shipped.afterSql = {"UPDATE themes SET used = 1 WHERE id = 3"};
    upgrade(old, shipped);
    for (const ThemeRow& t : db().readAllValueFromThemesTable()) EXPECT_EQ(t.used, t.id == 3) << t.id;
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 321);
    // The loop above would also pass on an empty list; the size shows that all eight themes were
    // read.
    EXPECT_EQ(db().readAllValueFromThemesTable().size(), 8u);
}

// Nothing of the player's is carried from 3 to 5: coins return to the shipped 100 and starts to 0.
// The test above, from 4 to 24, does carry the coins.
TEST_F(DbUpgradeTest, VeryOldNewVersionStartsTheGameAgain) {
    GameDbPlan old = version(3);
    old.afterSql = {"UPDATE settings SET value = 999 WHERE name = 'coins'",
                    "UPDATE settings SET value = 5 WHERE name = 'starts'"};
    upgrade(old, version(5));
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 100);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("starts"), 0);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("versionDB"), 5);
}

TEST_F(DbUpgradeTest, RowsOnlyInOneFile) {
    GameDbPlan old = version(22);
    // Adds a completed level 31 to every pack, which the shipped file has no row for. The result
    // must follow the shipped rows: seven packs of 30 levels, with brandNewKey present and
    // retiredKey gone.
    old.levelsPerPack = 31;  // a level the new release removed
    old.afterSql = {"UPDATE level SET completed = 1 WHERE level = 31",
                    "INSERT INTO settings VALUES ('retiredKey', 5)"};
    GameDbPlan shipped = version(24);
    shipped.settings["brandNewKey"] = 8;
    upgrade(old, shipped);
    EXPECT_EQ(db().readLevelsAtPack(), std::vector<int>(7, 30));
    EXPECT_EQ(db().readOneValueFromSettingsTbl("brandNewKey"), 8);
    EXPECT_EQ(db().readAllValueFromSettingsTable().count("retiredKey"), 0u);
}

TEST_F(DbUpgradeTest, LeftoversOfAnInterruptedUpgradeAreIgnored) {
    std::ofstream(dir / "docs" / "zorvel.db.new", std::ios::binary) << "half a file";
    // SQLite finds a rollback journal by the database's name plus -journal, so one left behind
    // could be taken as belonging to a freshly written zorvel.db.new. Both names must be gone
    // after the upgrade.
    std::ofstream(dir / "docs" / "zorvel.db.new-journal", std::ios::binary) << "stale journal";
    GameDbPlan old = version(22);
    old.afterSql = {"UPDATE settings SET value = 777 WHERE name = 'coins'"};
    upgrade(old, version(24));
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 777);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("versionDB"), 24);
    EXPECT_TRUE(db().connection()->checkIntegrity(true));
    EXPECT_FALSE(std::filesystem::exists(dir / "docs" / "zorvel.db.new"));
    EXPECT_FALSE(std::filesystem::exists(dir / "docs" / "zorvel.db.new-journal"));
}

}  // namespace
}  // namespace zorvel
