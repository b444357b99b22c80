// Journeys of players with progress behind them, prepared in the database before the start: one
// in the middle of pack 2 who comes back to the menu, the pack carousel on pack 2, the level list
// and the level left half done; one a level before the end of pack 1 who finishes it and goes on
// into pack 2.

#include "journeyFixture.h"

namespace journey_test {
namespace {

class Progressed : public JourneyTest {
protected:
    // A first start up to the menu and out, then the progress written over the working copy:
    // packs before `pack` completed, its levels before `level` completed, `level` open.
    void prepare(int pack, int level) {
        start();
        acceptAndGiveAge();
        EXPECT_THROW(run("back"), zorvel_test::DriverStopped);
        ASSERT_EQ(game->finish(), 0);
        const std::string p = std::to_string(pack), l = std::to_string(level);
        zorvel_test::execSql(db(),
                             "BEGIN;"
                             "UPDATE pack SET open = 1, completed = 1 WHERE id < " + p + ";"
                             "UPDATE pack SET open = 1 WHERE id = " + p + ";"
                             "UPDATE level SET open = 1, completed = 1 WHERE pack < " + p +
                                 " OR (pack = " + p + " AND level < " + l + ");"
                             "UPDATE level SET open = 1 WHERE pack = " + p + " AND level = " + l + ";"
                             "UPDATE settings SET value = " + p + " WHERE name = 'lastPackPlayed';"
                             "UPDATE settings SET value = " + l + " WHERE name = 'lastLevelPlayed';"
                             "COMMIT;");
    }
    // From the level list into `level`, one find of `word`, then out through the pause and the menu.
    void oneFindThenQuit(int level, const zorvel_test::Spelling& word) {
        tapWhenShown("levelCell_" + std::to_string(level));
        waitFor("gameScene", "", 8000);
        ASSERT_TRUE(player->waitForGrid());
        ASSERT_TRUE(player->spell(word));
        run("back");
        waitFor("gameScene", "pause");
        run("tapName menuBtn");
        waitFor("mainScene", "");
        EXPECT_THROW(run("back"), zorvel_test::DriverStopped);
        ASSERT_EQ(game->finish(), 0);
    }
    // From the menu through the packs to the level list of the pack the carousel rests on.
    zorvel_test::Screen toLevelList() {
        run("tapName playBtn");
        waitFor("selectPack");
        advance(500);
        run("tapName playBtn");
        waitFor("selectLevel");
        advance(600);  // the list scrolls to the level in play
        return look();
    }
};

TEST_F(Progressed, AReturningPlayerComesBackToTheLevelLeftHalfDone) {
    prepare(2, 12);
    const Progress before = progress();
    const auto level = words(2, 12);
    ASSERT_GE(level.size(), 2u);

    // The first session: into level 12 of pack 2 from the carousel, one find, out by the menu.
    start();
    waitFor("mainScene", "", 4000);
    toLevelList();
    EXPECT_EQ(setting("lastPackPlayed"), 2) << "the carousel rests on the last pack played";
    oneFindThenQuit(12, level[0]);
    const Progress oneFind = progress();
    EXPECT_EQ(oneFind.guessedWords, before.guessedWords + 1);
    EXPECT_EQ(oneFind.coins, before.coins + 1);

    // Back the next day: no consent, the same pack, the level as it was left.
    start();
    waitFor("mainScene", "", 4000);
    EXPECT_EQ(progress().guessedWords, oneFind.guessedWords);
    toLevelList();
    tapWhenShown("levelCell_12");
    waitFor("gameScene", "", 8000);
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(player->remaining(level).size(), level.size() - 1) << "the find is kept";
    EXPECT_EQ(player->playLevel(level), static_cast<int>(level.size()) - 1);
    waitFor("levelEnd", "*", 8000);
    const Progress done = progress();
    EXPECT_EQ(done.guessedWords, before.guessedWords + static_cast<long long>(level.size()));
    EXPECT_EQ(done.completed, before.completed + 1);
    EXPECT_EQ(query("SELECT open FROM level WHERE pack = 2 AND level = 13"), 1);
    EXPECT_EQ(done.lastLevel, 13);
}

TEST_F(Progressed, FinishingAPackOpensTheNextAndGoesOnIntoIt) {
    prepare(1, 30);
    const Progress before = progress();
    const auto level = words(1, 30);
    start();
    waitFor("mainScene", "", 4000);
    toLevelList();
    tapWhenShown("levelCell_30");
    waitFor("gameScene", "", 8000);
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(player->playLevel(level), static_cast<int>(level.size()));
    auto s = waitFor("levelEnd", "*", 8000);
    const Progress done = progress();
    EXPECT_EQ(done.guessedWords, before.guessedWords + static_cast<long long>(level.size()));
    EXPECT_EQ(query("SELECT completed FROM pack WHERE id = 1"), 1);
    EXPECT_EQ(query("SELECT open FROM pack WHERE id = 2"), 1);
    EXPECT_EQ(query("SELECT open FROM level WHERE pack = 2 AND level = 1"), 1);
    EXPECT_EQ(done.lastPack, 2);
    EXPECT_EQ(done.lastLevel, 1);
    // The cover's last piece and the tick, then on: wherever Continue leads, pack 2 level 1 follows.
    std::string seen;
    for (int i = 0; i < 200 && !(look().current == "gameScene" && look().overlay.empty()); ++i) {
        s = look();
        if (seen.find(s.current) == std::string::npos) seen += " " + s.current;
        if (s.canTap("houseAdClose"))
            run("tapName houseAdClose");
        else if (s.canTap("continueBtn"))
            run("tapName continueBtn");
        else if (s.canTap("present"))
            run("tapName present");
        else if (s.current == "selectPack" && s.canTap("playBtn"))
            run("tapName playBtn");
        else if (s.current == "selectLevel" && s.canTap("levelCell_1"))
            run("tapName levelCell_1");
        advance(200);
    }
    ASSERT_EQ(look().current, "gameScene") << "went through" << seen << "; touchable:" << look().touchable() << " overlay " << look().overlay;
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(player->remaining(words(2, 1)).size(), words(2, 1).size()) << "pack 2 level 1, fresh";
    EXPECT_EQ(progress().guessedWords, done.guessedWords) << "nothing credited twice on the way";
    std::printf("the end of pack 1 went through%s\n", seen.c_str());
}

}  // namespace
}  // namespace journey_test

namespace journey_test {
namespace {

double alphaOf(const nlohmann::json& n, const std::string& name, double above = 1) {
    const double here = above * n.value("alpha", 1.0);
    if (n.value("name", "") == name) return here;
    if (n.contains("children"))
        for (const auto& c : n["children"]) {
            const double a = alphaOf(c, name, here);
            if (a >= 0) return a;
        }
    return -1;
}

using DailyJourney = Progressed;

// Two days of the daily puzzle for a player three levels in, the wall clock pinned from the start.
TEST_F(DailyJourney, TwoDaysOfTheDailyPuzzleFromTheMenusClock) {
    prepare(1, 4);
    constexpr long long kDay1 = 1'700'000'000;
    start({"--clock", std::to_string(kDay1)});
    waitFor("mainScene", "", 4000);
    advance(2100);
    std::vector<long long> themes;
    for (int day = 0; day < 2; ++day) {
        const long long now = kDay1 + day * 86401;
        if (day > 0) {
            run("clock " + std::to_string(now));
            advance(2100);
        }
        EXPECT_DOUBLE_EQ(alphaOf(look().tree, "clock"), 1) << "day " << day << ": the clock is live";
        const Progress before = progress();
        tapWhenShown("dailyPuzzle");
        waitFor("selectTheme");
        tapWhenShown("playBtn");
        run("ads rewarded watch");
        advance(720);
        EXPECT_EQ(setting("dailyPuzzleTime"), now);
        tapWhenShown("stopBtn");
        waitFor("gameScene", "", 30000);
        ASSERT_TRUE(player->waitForGrid());
        EXPECT_GT(player->playDaily(zorvel_test::drawnThemeWords(db())), 0);
        waitFor("levelEndThemes", "*", 8000);
        advance(4600);
        tapWhenShown("okBtn");
        waitFor("mainScene", "", 6000);
        advance(2100);
        EXPECT_NEAR(alphaOf(look().tree, "clock"), 0.3, 1e-9) << "day " << day << ": dimmed until tomorrow";
        const Progress after = progress();
        EXPECT_GT(after.coins, before.coins) << "the puzzle's reward";
        EXPECT_EQ(after.completed, before.completed) << "no pack level credited";
        themes.push_back(query("SELECT count(*) FROM themes WHERE used = 1"));
    }
    EXPECT_EQ(themes, (std::vector<long long>{1, 2})) << "a different theme on the second day";
}

}  // namespace
}  // namespace journey_test

namespace journey_test {
namespace {

using LastLevel = Progressed;

// The last level of the last pack: the game says every level is done, then asks for a rating.
TEST_F(LastLevel, TheLastLevelOfTheLastPackEndsWithAllLevelsCompleteThenRate) {
    const int lastPack = static_cast<int>(zorvel_test::queryInt(shippedDb(), "SELECT max(pack) FROM level"));
    const int lastLevel = static_cast<int>(
        zorvel_test::queryInt(shippedDb(), "SELECT max(level) FROM level WHERE pack = " + std::to_string(lastPack)));
    prepare(lastPack, lastLevel);
    const Progress before = progress();
    start();
    waitFor("mainScene", "", 4000);
    run("tapName playBtn");
    waitFor("selectPack");
    advance(500);
    run("tapName playBtn");
    waitFor("selectLevel");
    advance(600);
    tapWhenShown("levelCell_" + std::to_string(lastLevel));
    waitFor("gameScene", "", 8000);
    ASSERT_TRUE(player->waitForGrid());
    const auto level = words(lastPack, lastLevel);
    EXPECT_EQ(player->playLevel(level), static_cast<int>(level.size()));
    waitFor("levelEnd", "*", 8000);
    const Progress done = progress();
    EXPECT_EQ(done.completed, before.completed + 1);
    EXPECT_EQ(query("SELECT count(*) FROM level WHERE completed = 0"), 0);
    EXPECT_EQ(query("SELECT count(*) FROM pack WHERE completed = 0"), 0);

    std::vector<std::string> overlays;
    for (int i = 0; i < 150; ++i) {
        const auto s = look();
        if (!s.overlay.empty() && (overlays.empty() || overlays.back() != s.overlay)) overlays.push_back(s.overlay);
        if (s.overlay == "rate") break;
        if (s.canTap("houseAdClose"))
            run("tapName houseAdClose");
        else if (s.overlay == "allLevelsComplete" && s.canTap("returnGameBtn"))
            run("tapName returnGameBtn");
        else if (s.canTap("continueBtn"))
            run("tapName continueBtn");
        else if (s.canTap("okBtn"))
            run("tapName okBtn");
        else if (s.canTap("present"))
            run("tapName present");
        advance(200);
    }
    std::string seen;
    for (const auto& o : overlays) seen += " " + o;
    ASSERT_GE(overlays.size(), 2u) << "overlays:" << seen;
    EXPECT_EQ(overlays.front(), "allLevelsComplete") << "overlays:" << seen;
    EXPECT_EQ(overlays.back(), "rate") << "overlays:" << seen;
    EXPECT_EQ(progress().guessedWords, done.guessedWords) << "nothing credited twice on the way";
}

}  // namespace
}  // namespace journey_test

namespace journey_test {
namespace {

using OlderCopy = Progressed;

// A player in the middle of pack 2 whose working copy comes from the content version before this
// one (without its last pack): the start upgrades it, the progress is carried, the level left
// half done goes on, and the new pack is there.
TEST_F(OlderCopy, AStartOnAnOlderVersionsCopyCarriesTheProgressAndTheJourneyGoesOn) {
    prepare(2, 5);
    const auto level = words(2, 5);
    ASSERT_GE(level.size(), 2u);
    start();
    waitFor("mainScene", "", 4000);
    toLevelList();
    oneFindThenQuit(5, level[0]);

    // The same progress as an older release left it: one content version back, no last pack.
    const long long shippedVersion = zorvel_test::queryInt(shippedDb(), "SELECT value FROM settings WHERE name = 'versionDB'");
    const long long lastPack = zorvel_test::queryInt(shippedDb(), "SELECT max(id) FROM pack");
    const std::string last = std::to_string(lastPack);
    zorvel_test::execSql(db(), "BEGIN; UPDATE settings SET value = " + std::to_string(shippedVersion - 1) +
                                   " WHERE name = 'versionDB'; DELETE FROM word WHERE pack = " + last +
                                   "; DELETE FROM level WHERE pack = " + last + "; DELETE FROM pack WHERE id = " +
                                   last + "; COMMIT;");
    const Progress before = progress();

    start();
    waitFor("mainScene", "", 4000);
    EXPECT_EQ(setting("versionDB"), shippedVersion) << "upgraded";
    EXPECT_EQ(query("SELECT count(*) FROM level WHERE pack = " + last), query("SELECT count(*) FROM level WHERE pack = 1"))
        << "the new pack is there";
    const Progress carried = progress();
    EXPECT_EQ(carried.coins, before.coins);
    EXPECT_EQ(carried.scores, before.scores);
    EXPECT_EQ(carried.guessedWords, before.guessedWords);
    EXPECT_EQ(carried.completed, before.completed);
    EXPECT_EQ(carried.lastPack, 2);
    EXPECT_EQ(carried.lastLevel, 5);

    toLevelList();
    tapWhenShown("levelCell_5");
    waitFor("gameScene", "", 8000);
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(player->remaining(level).size(), level.size() - 1) << "the half-done level is carried";
    player->playLevel(level);
    waitFor("levelEnd", "*", 8000);
    const Progress done = progress();
    EXPECT_EQ(done.guessedWords, before.guessedWords + static_cast<long long>(level.size()) - 1)
        << "every word credited once";
    EXPECT_EQ(done.completed, before.completed + 1);
}

}  // namespace
}  // namespace journey_test
