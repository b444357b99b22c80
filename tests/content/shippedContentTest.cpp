// The shipped content as the game will find it in the asset tree: zorvel.db keeps the rules the game
// relies on, every mark lies on its thing, the pictures and the text table are all there.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "content/db/contentBuild.h"
#include "content/db/contentCheck.h"
#include "content/db/syllables.h"

namespace {

namespace fs = std::filesystem;

// kAssets is the built tree with the database, pictures and texts; kSource is the tree the content
// tables are read from. The tests that use both expect the assets to be built from the current
// source.
const fs::path kAssets = ZORVEL_ASSETS_DIR;
const fs::path kSource = ZORVEL_SOURCE_DIR;

// Reads rows of a query as text, in the order SQLite returns them.
std::vector<std::vector<std::string>> rows(sqlite3* db, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* stmt = nullptr;
    // A query that fails to prepare is recorded as a failure but does not stop here: stmt stays
    // null, the loop is skipped, finalizing null does nothing, and the caller gets no rows.
    // Callers that index into the result therefore assert its size first.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sql << sqlite3_errmsg(db);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            // SQL NULL becomes '<null>', which keeps it apart from an empty text; the check of
            // loadData relies on this. The text is copied at once because SQLite's pointer does
            // not outlive the next step.
            row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
}

// Gives a test its own read-only connection, so the tests cannot change the shipped database.
class ShippedDatabase : public testing::Test {
protected:
    void SetUp() override {
        // When SetUp fails, the test body is skipped but TearDown still runs; closing a null
        // handle is allowed, so db_ starts as null.
        ASSERT_TRUE(fs::exists(kAssets / "zorvel.db")) << "build the assets first";
        ASSERT_EQ(sqlite3_open_v2((kAssets / "zorvel.db").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }
    sqlite3* db_ = nullptr;
};

TEST_F(ShippedDatabase, PacksAndLevelsNumberedWithoutGapsInStoredOrder) {
    // The game takes a row's place in the returned list as its number.
    auto packs = rows(db_, "SELECT id, name, open, completed FROM pack");
    ASSERT_GE(packs.size(), 8u);
    // The query has no ORDER BY, so the rows come in the order SQLite returns them, and the row at
    // index 0 must have id 1.
    for (size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(packs[i][0], std::to_string(i + 1));
        EXPECT_FALSE(packs[i][1].empty());
    }
    auto perPack = rows(db_, "SELECT pack, count(*) FROM level GROUP BY pack ORDER BY pack");
    // A pack without levels has no group in the count, so it makes the two sizes differ.
    ASSERT_EQ(perPack.size(), packs.size());
    for (const auto& p : perPack) {
        auto levels =
            rows(db_, "SELECT level, name, loadData, open, completed FROM level WHERE pack = " + p[0]);
        ASSERT_EQ(std::to_string(levels.size()), p[1]);
        for (size_t k = 0; k < levels.size(); ++k) {
            EXPECT_EQ(levels[k][0], std::to_string(k + 1)) << "pack " << p[0];
            EXPECT_FALSE(levels[k][1].empty());
            // loadData must be NULL in the shipped levels; an empty text would fail too.
            EXPECT_EQ(levels[k][2], "<null>");
        }
    }
    // Levels in rowid order too (the upgrade reads all levels in stored order).
    auto all = rows(db_, "SELECT pack, level FROM level");
    // Pairs compare by pack first and then by level, so (1, 12) comes before (2, 1). The numbers
    // are converted because as text '10' would sort before '9'. The strict comparison also rules
    // out a level stored twice.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(std::make_pair(std::stoi(all[i - 1][0]), std::stoi(all[i - 1][1])),
                  std::make_pair(std::stoi(all[i][0]), std::stoi(all[i][1])));
}

TEST_F(ShippedDatabase, WordsOfEveryLevelFitTheGrid) {
    auto levels = rows(db_, "SELECT pack, level FROM level");
    for (const auto& lv : levels) {
        auto words = rows(
            db_, "SELECT word, slogs, imgX, imgY FROM word WHERE pack = " + lv[0] + " AND level = " + lv[1]);
        EXPECT_GE(words.size(), 3u);
        EXPECT_LE(words.size(), 8u);
        // Counts the syllables of all words in the level, since together they may take no more
        // than 25 tiles.
        size_t tiles = 0;
        for (const auto& w : words) {
            std::string joined;
            // For 'я*бло*ко' the parts are 'я', 'бло' and 'ко': one vowel apiece, three tiles, and
            // joined they must give 'яблоко'. A stress mark left in the column would make the
            // joined text differ from the word.
            for (const auto& s : content::splitAll(w[1], '*')) {
                joined += s;
                EXPECT_EQ(content::countVowels(s), 1) << w[1];
                ++tiles;
            }
            EXPECT_EQ(joined, w[0]);
            double x = std::stod(w[2]), y = std::stod(w[3]);
            // Marks are stored as fractions of the picture's width and height, and a mark exactly
            // on the border is refused.
            EXPECT_TRUE(x > 0 && x < 1 && y > 0 && y < 1) << w[0];
        }
        EXPECT_LE(tiles, 25u) << lv[0] << "-" << lv[1];
    }
    // The tutorial: 1-1 starts with a word of two syllables.
    auto first = rows(db_, "SELECT slogs FROM word WHERE pack = 1 AND level = 1");
    ASSERT_FALSE(first.empty());
    // The first row returned counts as the level's first word. A word like 'ба*нан' splits into
    // two parts and fits.
    EXPECT_EQ(content::splitAll(first[0][0], '*').size(), 2u);
}

TEST_F(ShippedDatabase, ThemesAchievementsPhrasesAndSettings) {
    auto themes = rows(db_, "SELECT id, name, description, used FROM themes");
    ASSERT_GE(themes.size(), 8u);
    // Ids run from 1 without gaps, so the limit of 14 on the number also limits how many themes
    // can be shipped. A fifteenth theme needs its picture and a new limit here.
    for (size_t i = 0; i < themes.size(); ++i) {
        EXPECT_EQ(themes[i][0], std::to_string(i + 1));
        EXPECT_LE(i + 1, 14u) << "theme pictures exist for themes 1 to 14";
        EXPECT_EQ(themes[i][3], "0");
        auto words = rows(db_, "SELECT word, slogs FROM themesWords WHERE themeId = " + themes[i][0]);
        EXPECT_GE(words.size(), 10u) << themes[i][1];
        // The daily tiles are syllables that spell the word, with no stress mark left in them.
        for (const auto& w : words) {
            std::string joined;
            for (const auto& part : content::splitAll(w[1], '*')) joined += part;
            EXPECT_EQ(joined, w[0]) << w[1];
        }
    }
    auto ach = rows(db_, "SELECT id, open FROM achievements");
    ASSERT_EQ(ach.size(), 5u);
    // The five achievements must come back as 1 to 5, all with open at 0.
    for (size_t i = 0; i < ach.size(); ++i)
        EXPECT_EQ(ach[i], (std::vector<std::string>{std::to_string(i + 1), "0"}));
    EXPECT_GE(rows(db_, "SELECT phrase FROM finishPhrases").size(), 1u);

    std::map<std::string, long long> settings;
    // Values are read as whole numbers; a NULL or a text that does not start with a number throws
    // and fails the test.
    for (const auto& r : rows(db_, "SELECT name, value FROM settings")) settings[r[0]] = std::stoll(r[1]);
    for (const auto& key : content::requiredSettings()) EXPECT_TRUE(settings.count(key)) << key;
    // With the loop above, this shows that no setting exists beyond the required ones. It must
    // come before the lookups below, because operator[] adds a missing name to the map with the
    // value 0.
    EXPECT_EQ(settings.size(), content::requiredSettings().size());
    // Two hints at 25 coins need at least 50.
    EXPECT_GE(settings["coins"], 2 * 25) << "the starting coins buy two hints";
    for (const char* zero : {"policyAndTerms", "playerAge", "rateDialogCnt", "rateDialogDenied", "starts"})
        EXPECT_EQ(settings[zero], 0) << zero;
    EXPECT_GT(settings["versionDB"], 23);
}

// The last column of a query plan row is its description. A search through an index reads like
// 'SEARCH word USING INDEX ...', while a full pass reads 'SCAN word' and lacks the word INDEX.
TEST_F(ShippedDatabase, PerLevelQueriesUseAnIndex) {
    for (const char* sql :
         {"EXPLAIN QUERY PLAN SELECT word, imgX, imgY, slogs FROM word WHERE pack = 3 AND level = 7",
          "EXPLAIN QUERY PLAN SELECT id, level, open, loadData, completed, name FROM level WHERE pack = 2",
          "EXPLAIN QUERY PLAN SELECT word FROM themesWords WHERE themeId = 4"}) {
        std::string plan;
        for (const auto& r : rows(db_, sql)) plan += r.back() + "\n";
        EXPECT_NE(plan.find("INDEX"), std::string::npos) << sql << "\n" << plan;
    }
}

// Every mark stands on a solid pixel of its thing's picture, as drawn.
TEST_F(ShippedDatabase, EveryMarkLiesOnItsThing) {
    std::vector<content::Problem> problems;
    // The layout is computed again from the source tables and set against the marks in the
    // database. Assets built from older content can therefore fail here although the content has
    // no problem.
    content::ContentSet set = content::readContent(kSource / "content", "content/", &problems);
    ASSERT_TRUE(problems.empty());
    content::ToolPaths paths{kSource, kSource / ".cache/content", kAssets};
    content::PictureRenderer renderer(paths);
    content::LayoutMap layouts = content::layoutAll(set, renderer);
    // The renderer keeps its error instead of returning it, so it is asked after the layouts are
    // made and before any shape is used.
    ASSERT_EQ(renderer.error(), "");
    for (const auto& lv : set.levels) {
        const content::LevelLayout& layout = layouts.at({lv.pack, lv.level});
        ASSERT_TRUE(layout.complete);
        auto words = rows(db_, "SELECT word, imgX, imgY FROM word WHERE pack = " + std::to_string(lv.pack) +
                                   " AND level = " + std::to_string(lv.level));
        ASSERT_EQ(words.size(), layout.things.size());
        for (size_t i = 0; i < words.size(); ++i) {
            const content::PlacedThing& t = layout.things[i];
            // Database rows and placed things are matched by position, so the stored word order
            // must equal the layout's order.
            ASSERT_EQ(words[i][0], t.word);
            // Turns the stored fractions back into layout units: 0.5 in a layout 1000 wide is 500.
            double px = std::stod(words[i][1]) * layout.width, py = std::stod(words[i][2]) * layout.height;
            const content::ThingShape& shape = renderer.shape(t.picture);
            double k = t.size / content::ThingShape::side;
            // Goes back from the layout to the shape's own pixels by the thing's corner and scale.
            // At least about half opacity is asked for, less than the 230 out of 255 that the
            // layout test demands of its drawn shapes.
            EXPECT_GE(shape.alphaAt((px - t.x) / k, (py - t.y) / k), 128)
                << lv.pack << "-" << lv.level << " " << t.word << " mark misses its picture";
        }
    }
}

TEST(ShippedPictures, EveryLevelHasItsPictureAndSquareThumbnail) {
    std::vector<content::Problem> problems;
    content::ContentSet set = content::readContent(kSource / "content", "content/", &problems);
    std::string text;
    // All picture problems are collected before the comparison, so one failing run shows the full
    // list.
    for (const auto& p : content::checkPictures(set, kAssets)) text += content::formatProblem(p) + "\n";
    EXPECT_EQ(text, "");
    for (const auto& lv : set.levels) {
        std::string why;
        // The caller owns the surface and must destroy it. The size test below is an EXPECT, so
        // the loop still reaches the destroy call when it fails.
        cairo_surface_t* thumb =
            content::readJpeg(kAssets / content::levelThumbnailPath(lv.pack, lv.level), &why);
        ASSERT_TRUE(thumb) << why;
        EXPECT_EQ(cairo_image_surface_get_width(thumb), cairo_image_surface_get_height(thumb));
        cairo_surface_destroy(thumb);
    }
    // Just the picture of level 1-1 is opened and measured here. Null is passed because the reason
    // for a failure is not shown.
    cairo_surface_t* picture = content::readJpeg(kAssets / content::levelPicturePath(1, 1), nullptr);
    ASSERT_TRUE(picture);
    EXPECT_EQ(cairo_image_surface_get_width(picture), content::kPictureWidth);
    EXPECT_EQ(cairo_image_surface_get_height(picture), content::kPictureHeight);
    EXPECT_GT(content::kPictureWidth, content::kPictureHeight) << "landscape";
    cairo_surface_destroy(picture);
}

TEST(ShippedTexts, EveryKeyInBothLanguagesAndTheGivenRows) {
    std::ifstream in(kAssets / "texts.json");
    ASSERT_TRUE(in);
    // Malformed JSON throws here and fails the test.
    nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& key : content::requiredTextKeys()) {
        // The key is asserted before it is looked up, since operator[] on this non-const table
        // would add a missing key as null.
        ASSERT_TRUE(table.contains(key)) << key;
        EXPECT_TRUE(table[key].contains("en") && table[key].contains("ru")) << key;
    }
    const std::tuple<const char*, const char*, const char*> given[] = {
        {"InputAge", "YOUR AGE", "ВАШ ВОЗРАСТ"},
        {"SelectLevel", "SELECT LEVEL", "ВЫБОР УРОВНЯ"},
        {"Menu", "MENU", "МЕНЮ"},
        {"Exit", "EXIT", "ВЫЙТИ"}};
    // These rows must match letter for letter, capitals included, so a change to one of them in
    // the content needs the same change here.
    for (const auto& [key, en, ru] : given) {
        EXPECT_EQ(table[key]["en"], en);
        EXPECT_EQ(table[key]["ru"], ru);
    }
    // The in-game pages the consent links open are shipped.
    for (const char* key : {"PrivacyPolicyLink", "TermsLink", "LicenseLink"})
        for (const char* lang : {"en", "ru"})
            EXPECT_TRUE(fs::exists(kAssets / table[key][lang].get<std::string>())) << key << " " << lang;
    // The space before the number of the coins message is part of the text; the word after the
    // number comes in the form that agrees with it.
    EXPECT_EQ(table["AddCoins-1"]["ru"].get<std::string>().back(), ' ');
    // The three forms go with numbers as in 1 банан, 2 банана and 5 бананов.
    EXPECT_EQ(table["Banana-one"]["ru"], "банан");
    EXPECT_EQ(table["Banana-few"]["ru"], "банана");
    EXPECT_EQ(table["Banana-many"]["ru"], "бананов");
}

}  // namespace
