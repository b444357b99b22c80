// Faults found by fuzzing and review, each held to its sound behaviour: damaged data, outside
// numbers and stray touches never crash the game, never hang it and never cost the player.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "common/atlasDescription.h"
#include "common/jsonNumber.h"
#include "common/utf8.h"
#include "fuzzGame.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/system.h"
#include "platform/timeline.h"
#include "scenes/gameScene.h"
#include "scripts/data/db.h"
#include "scripts/game/levelState.h"
#include "scripts/kit/oneFrameButton.h"
#include "scripts/services/analyticsEvents.h"

namespace {

namespace fs = std::filesystem;
using fuzz_support::run;

// The booted headless game, with a second connection to its working database for the damage a
// test does (and undoes) behind the game's back.
class FaultTest : public ::testing::Test {
protected:
    // Every test of this fixture begins on the empty scene, whose name the tests later look for to
    // prove that a level was not opened.
    void SetUp() override {
        fuzz_support::bootHeadlessGame();
        fuzz_support::leaveToEmptyStage();
        working_ =
            engine::Database::open(fuzz_support::dataDir() / "zorvel.db", engine::Database::Mode::ReadWrite);
        // Without a connection the test body is skipped. TearDown still runs, but undo_ is empty
        // then, so its loop does not touch the null pointer.
        ASSERT_TRUE(working_);
    }
    void TearDown() override {
        // The level is left before its rows are put back, so no open scene is playing over data
        // that changes under it.
        fuzz_support::leaveToEmptyStage();
        for (const auto& sql : undo_) EXPECT_TRUE(working_->exec(sql)) << sql;
        // Several tests tap tiles in pack 1, level 2, which saves progress there. The text "NULL"
        // marks a level without a saved state, so the next test finds that level fresh.
        zorvel::db().setLoadData(1, 2, "NULL");
    }
    // Runs `sql` now and `undo` after the test.
    void damage(const std::string& sql, const std::string& undo) {
        // A statement that fails records no undo, because the assertion returns from this helper
        // before the insert below.
        ASSERT_TRUE(working_->exec(sql)) << sql;
        // Undos go in at the front and run front to back, so they take the damage off in reverse:
        // after damages A and B, B is undone first and then A.
        undo_.insert(undo_.begin(), undo);
    }
    // Gives null when there is no scene of that name or it is of another type. Ask again after
    // each scene change: a level that is opened anew is built again, and a pointer kept from
    // before no longer stands for it.
    static zorvel::gameScene* gameScene() {
        return dynamic_cast<zorvel::gameScene*>(engine::scenes().findScene("gameScene"));
    }
    // Returns the driver's error text, empty when the command was accepted. That does not mean the
    // level is open: startLevel(2, 1) on a pack without rows also returns "", and only the current
    // scene's name shows the refusal.
    static std::string startLevel(int pack, int level) {
        const std::string e =
            run("goto gameScene {\"gameType\":\"standart\",\"pack\":" + std::to_string(pack) +
                ",\"level\":" + std::to_string(level) + ",\"completed\":0}");
        // Callers look at the scene as soon as this returns, so the change of scene gets its time
        // here.
        engine::app().advance(2000);
        return e;
    }
    static void tapCell(const zorvel::wordCell& cell) {
        // The cell's own origin is turned into content coordinates at the moment of the tap, so
        // the tap lands on the tile wherever the layout has put it by then.
        const auto p = cell.getImgGroup()->localToContent({0, 0});
        ASSERT_EQ(run("tap " + std::to_string(p.x) + " " + std::to_string(p.y)), "");
    }
    // Spells word w (1-based) tile by tile and waits for its flight.
    static void findWord(int w) {
        // The tile is looked up afresh for each step by its word and its place in the word, not by
        // its position in the grid, as the order of the cells says nothing about the spelling.
        auto& cells = gameScene()->getGame()->grid().getCells();
        // Places count from 1 and the loop ends at the first one that no tile has: a word of
        // twelve tiles is tapped for k = 1 to 12 and stops at 13. For a word that is not in the
        // grid nothing is tapped and only the time passes.
        for (int k = 1;; ++k) {
            auto it = std::find_if(cells.begin(), cells.end(), [&](const auto& c) {
                return c->getWordIndex() == w && c->getSlogAtWordInx() == k;
            });
            if (it == cells.end()) break;
            tapCell(**it);
        }
        engine::app().advance(3000);
    }

    std::unique_ptr<engine::Database> working_;
    std::vector<std::string> undo_;
};

TEST_F(FaultTest, PackWithoutRowsIsPassedOverAndNeverOpened) {
    // The rows are renumbered to 902 rather than deleted, so the undo only has to number them
    // back. Levels and words move together, which leaves a gap between packs 1 and 3.
    damage("UPDATE level SET pack = 902 WHERE pack = 2; UPDATE word SET pack = 902 WHERE pack = 2",
           "UPDATE level SET pack = 2 WHERE pack = 902; UPDATE word SET pack = 2 WHERE pack = 902");
    // The list is indexed from zero by pack number, so counts[1] is pack 2, now empty, and
    // counts[2] is pack 3. At least three entries are needed before both are read.
    const auto counts = zorvel::db().readLevelsAtPack();
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[1], 0) << "a pack number without rows counts no levels";
    EXPECT_GT(counts[2], 0) << "and the packs after it keep their own counts";
    // Asked for anyway, the empty pack is reported and left for where the player was.
    EXPECT_EQ(startLevel(2, 1), "");
    EXPECT_EQ(engine::scenes().getSceneName("current"), "empty");
}

TEST_F(FaultTest, SyllableWithInvalidUtf8PlaysAndSaves) {
    // The damage adds one byte to the end of the text. The undo goes through BLOB because SQLite
    // counts characters in TEXT but bytes in a BLOB: with N bytes before, the damaged value has N
    // + 1 and the undo keeps the first N. MIN(id) picks the same row both times.
    damage(
        "UPDATE word SET slogs = slogs || X'FF' WHERE id = (SELECT MIN(id) FROM word WHERE pack = 1 AND "
        "level = 2)",
        "UPDATE word SET slogs = CAST(substr(CAST(slogs AS BLOB), 1, length(CAST(slogs AS BLOB)) - 1) AS "
        "TEXT) "
        "WHERE id = (SELECT MIN(id) FROM word WHERE pack = 1 AND level = 2)");
    ASSERT_EQ(startLevel(1, 2), "");
    ASSERT_TRUE(gameScene() && gameScene()->getGame());
    const auto& cells = gameScene()->getGame()->grid().getCells();
    for (const auto& c : cells) EXPECT_TRUE(utf8::valid(c->getSlog())) << c->getSlog();
    // A tap saves the state, which must encode.
    tapCell(*cells.front());
    const auto saved = zorvel::db().getLoadData(1, 2);
    // Both ways of having no saved state, no value and the text "NULL", are ruled out before the
    // text is searched.
    ASSERT_TRUE(saved && *saved != "NULL");
    EXPECT_NE(saved->find("\xEF\xBF\xBD"), std::string::npos) << "the stray byte reads as U+FFFD";
}

TEST_F(FaultTest, LevelWithoutWordsIsLeftAndCostsNothing) {
    // Only the words move away. The level's own row stays, so the level can be asked for and is
    // found to have nothing to play.
    damage("UPDATE word SET level = 903 WHERE pack = 1 AND level = 3",
           "UPDATE word SET level = 3 WHERE pack = 1 AND level = 903");
    // Read before the level is tried, so that the comparison below shows any coins taken by the
    // attempt.
    const auto coins = zorvel::db().readOneValueFromSettingsTbl("coins");
    EXPECT_EQ(startLevel(1, 3), "");
    EXPECT_EQ(engine::scenes().getSceneName("current"), "empty");
    EXPECT_EQ(zorvel::db().readOneValueFromSettingsTbl("coins"), coins);
    EXPECT_FALSE(zorvel::hasPlayableWords({}));
    // One empty word is enough to refuse the whole list, even beside a playable one.
    EXPECT_FALSE(zorvel::hasPlayableWords({"кот", ""}));
    EXPECT_TRUE(zorvel::hasPlayableWords({"кот"}));
}

TEST_F(FaultTest, SpansAndCountsPastTheirRangeAreClamped) {
    // Under the sanitizers an overflow here stops the test.
    zorvel::analyticsEvents().PACK_TIME_END("standart", 1, std::numeric_limits<std::int64_t>::min());
    // The two calls take the two ends of the 64-bit range, so arithmetic on the span is tried in
    // both directions.
    zorvel::analyticsEvents().PACK_TIME_END("standart", 1, std::numeric_limits<std::int64_t>::max());
    const fs::path file = fuzz_support::dataDir() / "profile-test.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the profile is built on it. The counts are the largest long long, a negative number
    // and the largest unsigned 64-bit number.
    std::ofstream(file)
        << R"({"signedIn": true, "events": {"e": 9223372036854775807, "n": -5, "u": 18446744073709551615}})";
    engine::sdk::LocalGameProfile profile(file);
    // The count already stands at the maximum, so adding 10 has to leave it there instead of
    // wrapping to a negative number.
    profile.incrementEvent("e", 10);
    EXPECT_EQ(profile.eventCount("e"), std::numeric_limits<long long>::max());
    EXPECT_EQ(profile.eventCount("n"), 0) << "a negative count is no count";
    EXPECT_EQ(profile.eventCount("u"), 0) << "a count past long long is refused";
}

TEST(JsonNumber, WholeNumbersThatFitAreTakenAndNothingElse) {
    using nlohmann::json;
    // An empty asInt means that the text parses as JSON but must not be taken as an int.
    struct Case {
        const char* text;
        std::optional<int> asInt;
    };
    // The value decides, not the way it is written: 1.0 is taken as 1, while 1e10 is whole but
    // past 2147483647. 4294967297 is 2^32 + 1, which would turn into 1 if it were merely cut to 32
    // bits.
    const Case cases[] = {
        {"1", 1},
        {"1.0", 1},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"4294967297", {}},
        {"1e10", {}},
        {"1.5", {}},
        {"\"1\"", {}},
        {"true", {}},
        {"null", {}},
        {"18446744073709551615", {}},
        {"-2147483648.0", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(json_number::whole<int>(json::parse(c.text)), c.asInt) << c.text;
    // This is 2^63, one past the largest int64. That largest value itself rounds to 2^63 as a
    // double, so a plain "not greater than the maximum" test on doubles would let this number in.
    EXPECT_EQ(json_number::whole<std::int64_t>(json::parse("9223372036854775808.0")), std::nullopt);
    // Converted without a check, -1 would become 255 in an unsigned byte.
    EXPECT_EQ(json_number::whole<std::uint8_t>(json::parse("-1")), std::nullopt);
}

TEST_F(FaultTest, PackNumbersOutsideIntOpenNoLevel) {
    // Cut to 32 bits, 4294967297 would be pack 1, and so would 1.5 with its fraction dropped.
    // Level 2 of pack 1 exists, so a careless conversion would show here as an opened level. The
    // command itself is accepted each time; it is the scene that turns the number away.
    for (const char* pack : {"1e10", "4294967297", "1.5", "-1"}) {
        EXPECT_EQ(run(std::string("goto gameScene {\"gameType\":\"standart\",\"pack\":") + pack +
                      ",\"level\":2,\"completed\":0}"),
                  "");
        engine::app().advance(100);
        EXPECT_EQ(engine::scenes().getSceneName("current"), "empty") << pack << " opened a level";
        // Each number starts from the empty scene again, so a level opened by one cannot be blamed
        // on the next.
        fuzz_support::leaveToEmptyStage();
    }
}

TEST(AtlasDescription, NumbersAndFramesOutsideTheSheetAreRefused) {
    const std::string frame = R"({"x": %X, "y": 0, "width": %W, "height": 4})";
    // The numbers are passed as text so that forms such as 1e10 or 0.5 reach the parser exactly as
    // written.
    auto description = [&](const std::string& x, const std::string& w, const std::string& sheetW) {
        std::string f = frame;
        f.replace(f.find("%X"), 2, x);
        f.replace(f.find("%W"), 2, w);
        return R"({"sheet": {"frames": [)" + f + R"(], "sheetContentWidth": )" + sheetW +
               R"(, "sheetContentHeight": 8}, "frameIndex": {"a": 1}})";
    };
    // The frame that just fits is taken: 0 + 8 equals the sheet's width of 8. This also shows that
    // the template is sound, so the refusals below come from the numbers.
    EXPECT_TRUE(atlas::fromJson(description("0", "8", "8")));
    // The first two rows have an x + width that overflows int. In the fourth, the right edge, -1 +
    // 2 = 1, is inside and only the left one is out. 4294967304 is 2^32 + 8, which would pass as 8
    // if cut to 32 bits. A width of 2147483647 fits an int and holds the frame, yet is refused, so
    // sheets have a smaller limit of their own.
    for (const auto& [x, w, sheetW] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"2147483647", "1", "8"},
                                                                        {"1", "2147483647", "8"},
                                                                        {"0", "9", "8"},
                                                                        {"-1", "2", "8"},
                                                                        {"0", "1", "1e10"},
                                                                        {"0", "1", "4294967304"},
                                                                        {"0", "1", "2147483647"},
                                                                        {"0.5", "1", "8"}}) {
        std::string error;
        EXPECT_FALSE(atlas::fromJson(description(x, w, sheetW), &error)) << x << " " << w << " " << sheetW;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(FaultTest, DriverRefusesDeepRecordsAndEndlessDrags) {
    // The text is nested 100000 deep, far more than a recursive reader's stack could be counted on
    // to hold, so the depth has to be noticed while the command is being refused, not after.
    const std::string deep = "goto empty " + std::string(100000, '[') + std::string(100000, ']');
    EXPECT_NE(run(deep).find("nest deeper"), std::string::npos);
    EXPECT_NE(
        run("goto empty {\"a\":" + std::string(40, '[') + std::string(40, ']') + "}").find("nest deeper"),
        std::string::npos);
    // Shallow nesting stays allowed: two arrays inside the object pass, while forty above do not.
    EXPECT_EQ(run("goto empty {\"a\":[[1]]}"), "");
    // The last argument is the length of the drag in milliseconds. It must be refused at once,
    // since a drag steps through every frame of its time.
    EXPECT_NE(run("drag 0 0 10 10 1e12").find("at most"), std::string::npos);
    EXPECT_EQ(run("drag 0 0 10 10 50"), "");
}

TEST_F(FaultTest, GotoTheCurrentSceneBuildsItAnew) {
    ASSERT_EQ(startLevel(2, 2), "");
    ASSERT_TRUE(gameScene() && gameScene()->getGame());
    ASSERT_EQ(startLevel(2, 3), "");
    // Fetched after the second goto, because the scene of the first level has been replaced.
    const auto* after = gameScene();
    ASSERT_TRUE(after && after->getGame());
    // The level's own tiles: the second level's words, not the first's.
    const auto words = zorvel::db().readWordsForLevel(2, 3, "standart", 0);
    std::string spelt, expected;
    for (const auto& w : words.slogs) expected += w;
    // The stored form separates a word's tiles with '*', as in "а*б*в". The tiles themselves carry
    // no such mark, so it is dropped before comparing.
    expected.erase(std::remove(expected.begin(), expected.end(), '*'), expected.end());
    std::string tiles;
    for (const auto& c : after->getGame()->grid().getCells()) tiles += c->getSlog();
    // Tiles lie in the grid in no order the test relies on, so both sides are sorted. Sorting
    // works on bytes and breaks Cyrillic letters apart, but in the same way on both sides, so
    // equal strings mean the same bytes in the same numbers.
    std::sort(tiles.begin(), tiles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(engine::scenes().getSceneName("previous"), "empty") << "the scene before it stays previous";
}

// The original rows wait in a table of their own. The undo can therefore delete all of the level's
// rows, changed and added alike, and copy the originals back whole.
TEST_F(FaultTest, GridTallerThanTheScreenKeepsThePictureUpright) {
    // Six words of twelve one-letter tiles each: 72 tiles, more than the screen holds.
    damage(
        "CREATE TABLE savedWords AS SELECT * FROM word WHERE pack = 1 AND level = 2; "
        "UPDATE word SET word = 'абвгдежзиклм', slogs = 'а*б*в*г*д*е*ж*з*и*к*л*м' WHERE pack = 1 AND level = "
        "2; "
        "INSERT INTO word (pack, level, word, imgX, imgY, slogs) SELECT pack, level, word, imgX, imgY, slogs "
        "FROM word WHERE pack = 1 AND level = 2",
        "DELETE FROM word WHERE pack = 1 AND level = 2; INSERT INTO word SELECT * FROM savedWords; "
        "DROP TABLE savedWords");
    ASSERT_EQ(startLevel(1, 2), "");
    auto* game = gameScene()->getGame();
    ASSERT_GT(game->grid().getCells().size(), 50u);
    const auto picture = game->pictureGroup();
    // A negative scale would draw the picture mirrored or upside down, which is what too little
    // room for it could lead to when the scale is worked out from the height left over.
    EXPECT_GT(picture->xScale, 0);
    EXPECT_GT(game->pictureAreaHeight(), 0);
    findWord(1);  // the grid closes up and the level lays itself out again
    EXPECT_GT(picture->xScale, 0) << "the re-layout turned the picture over";
    EXPECT_GT(picture->yScale, 0);
    EXPECT_GE(game->pictureAreaHeight(), 1);
}

TEST_F(FaultTest, SavedStateWithoutBuiltWordsOrWithWholeNumbersAsDecimalsRestores) {
    ASSERT_EQ(startLevel(1, 2), "");
    auto* game = gameScene()->getGame();
    const auto& cells = game->grid().getCells();
    // The tap is what makes the game save, so there is a real state to take apart below.
    tapCell(*cells.front());
    const auto text = zorvel::db().getLoadData(1, 2);
    ASSERT_TRUE(text);
    // The decoder is given the number of words in the level along with the text, so this has to
    // come from the same level as the state.
    const int words = static_cast<int>(zorvel::db().readWordsForLevel(1, 2, "standart", 0).words.size());
    const auto checked = zorvel::decodeLevelStateChecked(*text, words);
    ASSERT_TRUE(checked.state) << static_cast<int>(checked.problem) << " " << *text;
    const auto& original = checked.state;

    auto j = nlohmann::json::parse(*text);
    // Only the list is removed; the cells stay. The decoded cells must then equal those of the
    // untouched state.
    j["controlPanel"].erase("wordIndex");
    const auto withoutList = zorvel::decodeLevelState(j.dump(), words);
    ASSERT_TRUE(withoutList) << "a state without the built word list is whole";
    EXPECT_EQ(withoutList->controlPanel.cells, original->controlPanel.cells);

    // Reading each number as a double and storing it back makes the JSON library write 1 as 1.0.
    // The value is the same and only its spelling changes.
    for (auto& c : j["controlPanel"]["cells"]) c["index"] = c["index"].get<double>();
    for (auto& i : j["wordPanel"]["indexes"]) i = i.get<double>();
    EXPECT_TRUE(zorvel::decodeLevelState(j.dump(), words)) << "1.0 is the whole number 1";
    // A single fractional index in one cell is enough to refuse the whole state.
    j["controlPanel"]["cells"][0]["index"] = 1.5;
    EXPECT_FALSE(zorvel::decodeLevelState(j.dump(), words)) << "1.5 is not";
}

// A plain control on the stage for the touch tests.
struct StageButton {
    int fired = 0;
    bool throwOnRelease = false;
    // The callback holds a pointer to this object, so a StageButton has to stay where it was built
    // and must not be copied or moved. The two fields above come first so that they are set before
    // the button exists.
    zorvel::oneFrameButton button{{.width = 40,
                                   .height = 40,
                                   .touchEndedFunc =
                                       [this] {
                                           // Counted before the throw, so a failed action still
                                           // shows as one that fired.
                                           ++fired;
                                           if (throwOnRelease) throw std::runtime_error("the action failed");
                                       },
                                   .animation = "scaleUp",
                                   .name = "testButton"}};
    StageButton() {
        auto g = button.getImgGroup();
        g->x = 100;
        g->y = 100;
        engine::stage().insert(g);
        button.setEnabled(true);
    }
    // The button takes itself down at the end of the test, before TearDown runs and while the
    // object its callback points to is still alive.
    ~StageButton() { button.deleteSelf(); }
};

TEST_F(FaultTest, ReleaseCountsOnlyForTheFingerThatPressed) {
    StageButton b;
    auto& t = engine::touches();
    const double now = engine::timeline().now();
    t.dispatch(engine::TouchPhase::Began, 1, {100, 100}, now);
    // A second finger that began elsewhere and lifts over the button does not fire it.
    t.dispatch(engine::TouchPhase::Began, 2, {300, 400}, now);
    // The release is over the button, but finger 2 pressed at (300, 400), so its release belongs
    // to no press of this button.
    t.dispatch(engine::TouchPhase::Ended, 2, {100, 100}, now);
    EXPECT_EQ(b.fired, 0);
    // Nor does a second finger on the pressed button.
    t.dispatch(engine::TouchPhase::Began, 3, {101, 101}, now);
    t.dispatch(engine::TouchPhase::Ended, 3, {101, 101}, now);
    EXPECT_EQ(b.fired, 0);
    t.dispatch(engine::TouchPhase::Ended, 1, {100, 100}, now);
    EXPECT_EQ(b.fired, 1);
    // After the release the finger is bound to no control, so its next touch starts afresh.
    EXPECT_EQ(t.focus(1), nullptr);
}

TEST_F(FaultTest, ControlWhoseActionFailsComesBackToRest) {
    StageButton b;
    b.throwOnRelease = true;
    auto& t = engine::touches();
    const double now = engine::timeline().now();
    t.dispatch(engine::TouchPhase::Began, 1, {100, 100}, now);
    // The swelling is animated, so time has to pass before the scale can be measured.
    engine::app().advance(200);
    EXPECT_GT(b.button.getImgGroup()->xScale, 1.05) << "pressed, the button swells";
    // The test accepts both outcomes: dispatch may let the exception through or deal with it
    // itself. What counts is the state of the button afterwards.
    try {
        t.dispatch(engine::TouchPhase::Ended, 1, {100, 100}, now);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(b.fired, 1);
    engine::app().advance(200);
    EXPECT_DOUBLE_EQ(b.button.getImgGroup()->xScale, 1) << "the failed action left it swollen";
    EXPECT_EQ(t.focus(1), nullptr) << "the failed action left it holding the finger";
    b.throwOnRelease = false;
    // The time is read again because the clock has moved on since `now` was taken.
    t.dispatch(engine::TouchPhase::Began, 1, {100, 100}, engine::timeline().now());
    t.dispatch(engine::TouchPhase::Ended, 1, {100, 100}, engine::timeline().now());
    EXPECT_EQ(b.fired, 2) << "and it still works";
}

TEST_F(FaultTest, SeedGivenAtStartSurvivesTheLaunch) {
    auto& random = engine::sys().random();
    // The first draw after seeding gives the number to expect, and the second seeding rewinds the
    // source to the same point. The draw after the launch matches only if the launch neither
    // seeded the source again nor used up draws; a chance match is about one in a million.
    random.seed(5);
    const int expected = random.nextInt(0, 1000000);
    random.seed(5);
    run("goto launch");  // its consent screens are not there yet; the seeding comes before them
    EXPECT_EQ(random.nextInt(0, 1000000), expected);
}

TEST(RandomSource, DrawsAreTheSameOnEveryPlatform) {
    // Fixed by the project's own distribution, not by a standard library's.
    engine::Random r;
    r.seed(42);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(r.nextInt(1, 6));
    engine::Random again;
    again.seed(42);
    for (int d : draws) EXPECT_EQ(again.nextInt(1, 6), d);
    // The loop above shows that equal seeds give equal draws within one build. These fixed numbers
    // also tie the sequence down between builds, so a change to the generator or to its mapping
    // onto a range fails here.
    EXPECT_EQ(draws, (std::vector<int>{1, 3, 5, 1, 6, 3}));
    engine::Random wide;
    wide.seed(1);
    // The widest range holds 2^32 values, a count that does not fit an int, so the size of the
    // range must be worked out in a wider type.
    for (int i = 0; i < 1000; ++i) {
        const int v = wide.nextInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        (void)v;
        const double d = wide.nextDouble();
        ASSERT_TRUE(d >= 0 && d < 1);
    }
}

TEST_F(FaultTest, ServiceStatesEndWithANewline) {
    for (const char* command : {"ads state", "gameservices state", "reminders"}) {
        std::string out;
        EXPECT_EQ(engine::app().runCommand(command, &out), "") << command;
        // An empty text has no last character, so this has to stop the test before back() is
        // called.
        ASSERT_FALSE(out.empty()) << command;
        EXPECT_EQ(out.back(), '\n') << command;
    }
}

TEST_F(FaultTest, SuspendAndResumeReachTheGame) {
    EXPECT_EQ(run("suspend"), "");
    EXPECT_EQ(run("resume"), "");
    // The command takes no arguments, and an extra word is refused instead of ignored.
    EXPECT_NE(run("suspend now"), "");
}

// The game program itself, for what only a whole run shows: the command line's refusals, the
// temporary data directory, the pinned clock.
struct ProgramRun {
    int status = -1;
    std::string output;
};
// The arguments pass through a shell unquoted, so one string can carry several options. Running
// inside `tmp` lets a script be named without its path, and TMPDIR puts the program's own
// temporary files where the tests can see them. Leak detection is off so that a leak report cannot
// change the exit status.
ProgramRun runGame(const std::string& arguments, const fs::path& tmp) {
    const fs::path out = tmp / "output.txt";
    const std::string command = "cd " + tmp.string() + " && TMPDIR=" + tmp.string() +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                                ZORVEL_GAME_BINARY + " --resources " + ZORVEL_ASSETS_DIR + " " + arguments +
                                " >" + out.string() + " 2>&1";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    // This is the shell's status, which passes on the program's exit code and shows a program
    // killed by a signal as a number above 128. It is -1 if the shell itself did not exit
    // normally.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The captured output goes away once read, or tmpHoldsOnly would count it as something the
    // program left behind.
    fs::remove(out);
    return r;
}

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes that run side by side apart. The directory is
        // cleared first in case an earlier process with the same number left one.
        tmp_ = fs::temp_directory_path() / ("zorvel-program-" + std::to_string(getpid()));
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
    void TearDown() override { fs::remove_all(tmp_); }
    // The names are allowed, not required: an empty directory passes too. Only the top level is
    // looked at.
    bool tmpHoldsOnly(std::initializer_list<const char*> names) const {
        for (const auto& e : fs::directory_iterator(tmp_))
            if (std::none_of(names.begin(), names.end(),
                             [&](const char* n) { return e.path().filename() == n; }))
                return false;
        return true;
    }
    fs::path tmp_;
};

TEST_F(GameProgramTest, UnknownOptionsAndBadLevelsAreRefusedBeforeAnythingStarts) {
    for (const char* args :
         {"--levle 1,2", "--level 1,x", "--safe-area nan,nan", "--screen 100x200 --safe-area 0,150"}) {
        const ProgramRun r = runGame(std::string(args) + " --data-dir " + (tmp_ / "data").string(), tmp_);
        // Status 2 goes with the usage text for a command line that cannot be read. A well-formed
        // request for a level that is not there ends with 1 instead.
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << args;
        EXPECT_FALSE(fs::exists(tmp_ / "data")) << args << ": the data directory was made";
    }
    const ProgramRun help = runGame("--help", tmp_);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--level"), std::string::npos);
}

TEST_F(GameProgramTest, HeadlessRunLeavesNoTemporaryDirectoryAndTakesThePinnedClock) {
    std::ofstream(tmp_ / "script.txt") << "suspend\nreminders\n";
    // No data directory is given, so the program makes a temporary one, which TMPDIR places inside
    // tmp_. Only the script may be left once it ends.
    const ProgramRun r = runGame("--headless --script script.txt --level 1,2 --clock 1767225600", tmp_);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(tmpHoldsOnly({"script.txt"})) << "a temporary data directory was left";
    // Reminders are scheduled from the pinned clock: days after it, not after today.
    const auto at = r.output.find("\"fireAt\":");
    ASSERT_NE(at, std::string::npos) << r.output;
    // The searched text is 9 characters long, so the number starts right after it; std::stoll
    // skips leading blanks and stops at the first character that is not a digit.
    const long long fireAt = std::stoll(r.output.substr(at + 9));
    EXPECT_GT(fireAt, 1767225600);
    // The window is 60 days, or 5184000 seconds, after the pinned time. A reminder counted from
    // the machine's real clock would fall outside it on any later date.
    EXPECT_LT(fireAt, 1767225600 + 60LL * 24 * 3600);
}

TEST_F(GameProgramTest, PackWithoutRowsOnTheCommandLineIsRefusedNotACrash) {
    const fs::path data = tmp_ / "data";
    std::ofstream(tmp_ / "script.txt") << "expectScene current gameScene\n";
    // The first run creates the working database in the data directory and shows that the script
    // passes while the level is there. The later runs use the same directory and find the changed
    // rows.
    ASSERT_EQ(runGame("--headless --script script.txt --level 1,2 --data-dir " + data.string(), tmp_).status,
              0);
    {
        auto db = engine::Database::open(data / "zorvel.db", engine::Database::Mode::ReadWrite);
        ASSERT_TRUE(db);
        // The last pack played is set to the emptied one, so that "continue" leads to the same
        // missing pack as "2,1" does.
        ASSERT_TRUE(
            db->exec("DELETE FROM level WHERE pack = 2; DELETE FROM word WHERE pack = 2; "
                     "UPDATE settings SET value = 2 WHERE name = 'lastPackPlayed'"));
    }
    for (const char* which : {"2,1", "continue"}) {
        const ProgramRun r = runGame(
            std::string("--headless --script script.txt --level ") + which + " --data-dir " + data.string(),
            tmp_);
        EXPECT_EQ(r.status, 1) << which << "\n" << r.output;
        EXPECT_NE(r.output.find("there is no level"), std::string::npos) << which << "\n" << r.output;
    }
}

// A scene left alive at the end of the process (as a test that exits mid-level leaves it) must
// not take the process down on its way out.
TEST(Teardown, ProcessEndsCleanlyWithALevelOpen) {
    // The block runs in a child process, so the open level and the exit do not touch this one.
    // std::exit is needed because it runs the destructors of static objects while the scene is
    // still alive. The empty pattern accepts whatever the child prints.
    EXPECT_EXIT(
        {
            fuzz_support::bootHeadlessGame();
            run("goto gameScene {\"gameType\":\"standart\",\"pack\":1,\"level\":2,\"completed\":0}");
            engine::app().advance(500);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
