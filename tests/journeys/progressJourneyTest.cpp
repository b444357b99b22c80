// Journeys of players with progress behind them, prepared in the database before the start: one
// in the middle of pack 2 who comes back to the menu, the pack carousel on pack 2, the level list
// and the level left half done; one a level before the end of pack 1 who finishes it and goes on
// into pack 2.

#include <cmath>
#include <map>
#include <set>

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
                             "UPDATE pack SET open = 1, completed = 1 WHERE id < " +
                                 p +
                                 ";"
                                 "UPDATE pack SET open = 1 WHERE id = " +
                                 p +
                                 ";"
                                 "UPDATE level SET open = 1, completed = 1 WHERE pack < " +
                                 p + " OR (pack = " + p + " AND level < " + l +
                                 ");"
                                 "UPDATE level SET open = 1 WHERE pack = " +
                                 p + " AND level = " + l +
                                 ";"
                                 "UPDATE settings SET value = " +
                                 p +
                                 " WHERE name = 'lastPackPlayed';"
                                 "UPDATE settings SET value = " +
                                 l +
                                 " WHERE name = 'lastLevelPlayed';"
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

// The cover of a pack as a dump shows it: its 30 pieces by their frames.
struct Cover {
    std::set<long long> uncovered;  // taken away at once (see-through)
    std::set<long long> going;      // flying off (moved from their places)
    std::set<long long> covering;   // in their places
    bool found = false;
    std::string text() const {
        return std::to_string(uncovered.size()) + " uncovered, " + std::to_string(going.size()) + " going, " +
               std::to_string(covering.size()) + " covering";
    }
};

const nlohmann::json* findNode(const nlohmann::json& n, const std::string& name) {
    if (n.value("name", "") == name) return &n;
    if (n.contains("children"))
        for (const auto& c : n["children"])
            if (const auto* f = findNode(c, name)) return f;
    return nullptr;
}

// The pieces under the node named `cover` (packImage_<pack>); `home` holds each piece's place as
// first seen, so that a piece away from it is one on its way off.
Cover coverOf(const nlohmann::json& tree, const std::string& cover,
              std::map<long long, std::pair<double, double>>& home) {
    Cover c;
    const auto* group = findNode(tree, cover);
    if (!group || !group->contains("children")) return c;
    c.found = true;
    for (const auto& p : (*group)["children"]) {
        if (p.value("name", "") != "packPiece") continue;
        const long long frame = p.value("frame", -1LL);
        const std::pair<double, double> at{p.value("x", 0.0), p.value("y", 0.0)};
        const auto place = home.emplace(frame, at).first->second;
        if (p.value("alpha", 1.0) == 0)
            c.uncovered.insert(frame);
        else if (std::abs(at.first - place.first) > 1e-6 || std::abs(at.second - place.second) > 1e-6 ||
                 p.value("rotation", 0.0) != 0)
            c.going.insert(frame);
        else
            c.covering.insert(frame);
    }
    return c;
}

// Pack 1 from its first level past the tutorial's (4) to its end, one level after another through
// their level ends (about 30 s in the debug build): after each, the cover shows the pieces of the
// levels done before uncovered and the just finished level's piece flying off; the tick comes with
// the last level only. The end of the pack opens pack 2 and goes on into its first level, and pack
// selection then shows pack 1's picture whole.
TEST_F(Progressed, FinishingAPackOpensTheNextAndGoesOnIntoIt) {
    constexpr int kFirst = 4;
    const int levels =
        static_cast<int>(zorvel_test::queryInt(shippedDb(), "SELECT count(*) FROM level WHERE pack = 1"));
    ASSERT_EQ(levels, 30) << "one piece of the cover for each level";
    prepare(1, kFirst);
    const Progress before = progress();
    start();
    waitFor("mainScene", "", 4000);
    toLevelList();
    tapWhenShown("levelCell_" + std::to_string(kFirst));

    std::map<long long, std::pair<double, double>> home;
    std::set<long long> uncoveredSoFar;
    long long found = 0;
    for (int l = kFirst; l <= levels; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        // From the level end before, on through any advert and the loading screen.
        for (int i = 0; i < 120; ++i) {
            const auto s = look();
            if (s.current == "gameScene" && s.overlay.empty()) break;
            if (s.canTap("houseAdClose")) run("tapName houseAdClose");
            advance(300);
        }
        waitFor("gameScene", "", 8000);
        advance(1500);  // the tiles come up one after another
        ASSERT_TRUE(player->waitForGrid());
        EXPECT_EQ(setting("lastLevelPlayed"), l);
        const auto level = words(1, l);
        ASSERT_EQ(player->playLevel(level), static_cast<int>(level.size()));
        found += static_cast<long long>(level.size());
        advance(800);  // the last find settles before the level end comes
        auto s = waitFor("levelEnd", "*", 8000);
        EXPECT_EQ(progress().completed, before.completed + (l - kFirst + 1));

        // Just in: the pieces of the levels done before are off; none is flying yet.
        Cover c = coverOf(s.tree, "packImage_1", home);
        ASSERT_TRUE(c.found) << "the level end shows pack 1's cover";
        EXPECT_EQ(c.uncovered.size(), static_cast<size_t>(l - 1)) << c.text();
        if (l > kFirst) {
            EXPECT_EQ(c.uncovered, uncoveredSoFar) << "the same pieces as the level before, and its own";
        }
        // Under way: one piece, the just finished level's, flies off; the rest stay.
        advance(700);
        c = coverOf(look().tree, "packImage_1", home);
        EXPECT_EQ(c.uncovered.size(), static_cast<size_t>(l - 1)) << c.text();
        ASSERT_EQ(c.going.size(), 1u) << c.text();
        EXPECT_EQ(c.covering.size(), static_cast<size_t>(levels - l)) << c.text();
        EXPECT_FALSE(uncoveredSoFar.count(*c.going.begin())) << "a piece not taken before";
        uncoveredSoFar = c.uncovered;
        uncoveredSoFar.insert(*c.going.begin());
        // Gone, and the tick on the pack's last level only.
        advance(1600);
        s = look();
        c = coverOf(s.tree, "packImage_1", home);
        EXPECT_EQ(c.going.size(), 0u) << c.text();
        EXPECT_EQ(c.uncovered.size() + c.going.size() + c.covering.size(), static_cast<size_t>(levels - 1))
            << "the piece that flew is off the cover";
        EXPECT_EQ(s.has("check_mark"), l == levels);
        if (l == levels) break;
        // The present, a rating asked for some levels in (later), then on past the advert.
        for (int i = 0; i < 150; ++i) {
            s = look();
            if (s.current != "levelEnd") break;
            if (s.canTap("houseAdClose"))
                run("tapName houseAdClose");
            else if (s.overlay == "rate" && s.canTap("laterBtn"))
                run("tapName laterBtn");
            else if (s.overlay.empty() && s.canTap("continueBtn"))
                run("tapName continueBtn");
            else if (s.overlay.empty() && s.canTap("present"))
                run("tapName present");
            advance(300);
        }
    }

    const Progress done = progress();
    EXPECT_EQ(done.guessedWords, before.guessedWords + found);
    EXPECT_EQ(query("SELECT completed FROM pack WHERE id = 1"), 1);
    EXPECT_EQ(query("SELECT open FROM pack WHERE id = 2"), 1);
    EXPECT_EQ(query("SELECT open FROM level WHERE pack = 2 AND level = 1"), 1);
    EXPECT_EQ(done.lastPack, 2);
    EXPECT_EQ(done.lastLevel, 1);
    EXPECT_EQ(uncoveredSoFar.size(), static_cast<size_t>(levels)) << "every piece off by the last level";

    // On: wherever Continue leads, pack 2 level 1 follows.
    std::string seen;
    for (int i = 0; i < 200; ++i) {
        const auto s = look();
        if (s.current == "gameScene" && s.overlay.empty()) break;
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
    ASSERT_EQ(look().current, "gameScene")
        << "went through" << seen << "; touchable:" << look().touchable() << " overlay " << look().overlay;
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(player->remaining(words(2, 1)).size(), words(2, 1).size()) << "pack 2 level 1, fresh";
    EXPECT_EQ(progress().guessedWords, done.guessedWords) << "nothing credited twice on the way";
    std::printf("the end of pack 1 went through%s\n", seen.c_str());

    // Out to the packs, and back a page to pack 1: its picture is whole.
    run("back");
    waitFor("gameScene", "pause");
    run("tapName menuBtn");
    waitFor("mainScene", "");
    run("tapName playBtn");
    waitFor("selectPack");
    advance(800);
    tapWhenShown("leftArrow");
    advance(800);
    const auto s = look();
    std::map<long long, std::pair<double, double>> none;
    const Cover whole = coverOf(s.tree, "packImage_1", none);
    ASSERT_TRUE(whole.found);
    EXPECT_EQ(whole.going.size() + whole.covering.size(), 0u) << whole.text();
    EXPECT_TRUE(s.has("packPicture"));
    EXPECT_EQ(setting("lastPackPlayed"), 2) << "looking back at a pack does not move the player";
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
    start({"--clock", std::to_string(kDay1), "--ads", "house"});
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
        if (day == 0) {
            // A pause in the puzzle, and back to it.
            run("back");
            waitFor("gameScene", "pauseThemes");
            tapWhenShown("continueBtn");
            waitFor("gameScene", "");
            EXPECT_EQ(progress().text(), before.text()) << "a pause changes nothing";
        }
        EXPECT_GT(player->playDaily(zorvel_test::drawnThemeWords(db())), 0);
        waitFor("levelEndThemes", "*", 8000);
        advance(4600);
        tapWhenShown("okBtn");
        waitFor("mainScene", "", 6000);
        advance(2100);
        EXPECT_NEAR(alphaOf(look().tree, "clock"), 0.3, 1e-9) << "day " << day << ": dimmed until tomorrow";
        // The dimmed clock says when the next puzzle comes, and starts nothing.
        tapWhenShown("dailyPuzzle");
        waitFor("mainScene", "dailyPuzzleDisabled");
        tapWhenShown("okBtn");
        waitFor("mainScene", "");
        EXPECT_EQ(setting("dailyPuzzleTime"), now);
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
// The shipped publisher table has no store page, so the rate dialog that would follow on a phone
// is not offered.
TEST_F(LastLevel, TheLastLevelOfTheLastPackEndsWithAllLevelsCompleteAndNoRateWithoutAStorePage) {
    const int lastPack = static_cast<int>(zorvel_test::queryInt(shippedDb(), "SELECT max(pack) FROM level"));
    const int lastLevel = static_cast<int>(zorvel_test::queryInt(
        shippedDb(), "SELECT max(level) FROM level WHERE pack = " + std::to_string(lastPack)));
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
    int quiet = 0;
    for (int i = 0; i < 150; ++i) {
        const auto s = look();
        if (!s.overlay.empty() && (overlays.empty() || overlays.back() != s.overlay))
            overlays.push_back(s.overlay);
        if (s.overlay == "rate") break;
        // Back in the menu with the dialog answered: long enough for a follow-up to show.
        if (s.overlay.empty() && !overlays.empty() && s.current == "mainScene" && ++quiet > 5) break;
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
    EXPECT_EQ(overlays, std::vector<std::string>{"allLevelsComplete"}) << "overlays:" << seen;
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
    const long long shippedVersion =
        zorvel_test::queryInt(shippedDb(), "SELECT value FROM settings WHERE name = 'versionDB'");
    const long long lastPack = zorvel_test::queryInt(shippedDb(), "SELECT max(id) FROM pack");
    const std::string last = std::to_string(lastPack);
    zorvel_test::execSql(db(), "BEGIN; UPDATE settings SET value = " + std::to_string(shippedVersion - 1) +
                                   " WHERE name = 'versionDB'; DELETE FROM word WHERE pack = " + last +
                                   "; DELETE FROM level WHERE pack = " + last +
                                   "; DELETE FROM pack WHERE id = " + last + "; COMMIT;");
    const Progress before = progress();

    start();
    waitFor("mainScene", "", 4000);
    EXPECT_EQ(setting("versionDB"), shippedVersion) << "upgraded";
    EXPECT_EQ(query("SELECT count(*) FROM level WHERE pack = " + last),
              query("SELECT count(*) FROM level WHERE pack = 1"))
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

namespace journey_test {
namespace {

using MenuDialogs = Progressed;

// A player one level in goes round the menu's dialogs, as curious players do: the about box, the
// daily puzzle's clock before it is due, the game services with no network, the bananas for a
// video, the pack carousel past its last pack, and a level not open yet. Only the video's bananas
// change the progress.
TEST_F(MenuDialogs, EveryDialogOfTheMenusOpensAndClosesAndOnlyTheVideoPays) {
    prepare(1, 2);
    start({"--ads", "house"});
    waitFor("mainScene", "", 4000);
    const Progress before = progress();
    auto unchanged = [&](const char* where) {
        const Progress now = progress();
        EXPECT_EQ(now.text(), before.text()) << where;
    };

    tapWhenShown("iBtn");
    waitFor("mainScene", "about");
    EXPECT_TRUE(look().has("versionLine"));
    tapWhenShown("closeBtn");
    waitFor("mainScene", "");
    unchanged("after the about box");

    tapWhenShown("dailyPuzzle");
    waitFor("mainScene", "dailyPuzzleDisabled");
    tapWhenShown("okBtn");
    waitFor("mainScene", "");
    EXPECT_EQ(setting("dailyPuzzleTime"), 0) << "the puzzle not started by a look at its clock";
    unchanged("after the daily puzzle's clock");

    // Flight mode: the leaderboard and the achievements say there is no network.
    run("network down");
    for (const char* button : {"leadBtn", "achBtn"}) {
        SCOPED_TRACE(button);
        tapWhenShown(button);
        waitFor("mainScene", "noInternet");
        tapWhenShown("okBtn");
        waitFor("mainScene", "");
    }
    run("network real");
    unchanged("after the services with no network");

    // The bananas for a video, watched to its end.
    run("ads rewarded available");
    tapWhenShown("storeBtn");
    waitFor("mainScene", "addCoinsRewarded");
    tapWhenShown("videoBtn");
    run("ads rewarded watch");
    waitFor("mainScene", "addCoins");
    const long long reward = setting("coins") - before.coins;
    EXPECT_EQ(reward, 50) << "twice the hint's price, once";
    tapWhenShown("okBtn");
    waitFor("mainScene", "");
    advance(1000);
    EXPECT_EQ(setting("coins"), before.coins + reward) << "nothing more for closing the dialog";

    // Past the last pack the carousel's last page says more packs are coming; the maker's other
    // games are offered there only in builds that advertise them, and this one does not.
    run("tapName playBtn");
    waitFor("selectPack");
    advance(500);
    const long long packs = zorvel_test::queryInt(shippedDb(), "SELECT count(*) FROM pack");
    for (long long p = 0; p < packs; ++p) {
        tapWhenShown("rightArrow");
        advance(800);
    }
    auto s = look();
    EXPECT_TRUE(s.has("packPageSoon"));
    EXPECT_FALSE(s.has("rightArrow")) << "the last page";
    EXPECT_FALSE(s.has("playBtn")) << "no way on to the other games";
    EXPECT_EQ(setting("lastPackPlayed"), 1);

    // Back to the menu, and in again: the carousel rests on pack 1, whose level 3 is not open yet.
    tapWhenShown("backBtn");
    waitFor("mainScene", "");
    toLevelList();
    tapWhenShown("levelCell_3");
    waitFor("selectLevel", "levelClosed");
    tapWhenShown("okBtn");
    waitFor("selectLevel", "");
    EXPECT_EQ(query("SELECT open FROM level WHERE pack = 1 AND level = 3"), 0);
    EXPECT_EQ(setting("coins"), before.coins + reward);
    EXPECT_EQ(progress().completed, before.completed);
}

using LevelDialogs = Progressed;

// A player at level 3 of pack 1, with 30 bananas, meets the level's bubble, makes a word out of
// tiles of another (the working copy's level 3 has a second word «нанас», cut нан*ас, which the
// tiles на and нас of «ананас» spell too), runs out of bananas on a hint, earns more by a video,
// uses the hint up on its word, pauses, and plays the level out.
TEST_F(LevelDialogs, TheBubbleTheWrongTilesTheHintsAndTheVideoThenTheLevelsEnd) {
    prepare(1, 3);
    zorvel_test::execSql(db(),
                         "BEGIN;"
                         "UPDATE word SET word = 'нанас', slogs = 'нан*ас' WHERE pack = 1 AND level = 3 AND "
                         "word = 'киви';"
                         "UPDATE settings SET value = 30 WHERE name = 'coins';"
                         "COMMIT;");
    const auto level = zorvel_test::packLevelWords(db(), 1, 3);  // the working copy's words
    ASSERT_EQ(level.size(), 3u);
    start({"--ads", "house"});
    waitFor("mainScene", "", 4000);
    const Progress before = progress();
    ASSERT_EQ(before.coins, 30);
    toLevelList();
    tapWhenShown("levelCell_3");
    waitFor("gameScene", "help5", 8000);
    run("back");
    waitFor("gameScene", "");
    ASSERT_TRUE(player->waitForGrid());

    // «нанас» from the tiles of «ананас»: the game will not take it.
    ASSERT_TRUE(player->spell({"на", "нас"}));
    waitFor("gameScene", "wrongWord");
    EXPECT_EQ(progress().guessedWords, before.guessedWords) << "no word found by the wrong tiles";
    tapWhenShown("okBtn");
    waitFor("gameScene", "");

    // One hint leaves 5 bananas, too few for the next: the video's offer, and its 50.
    tapWhenShown("hintBtn");
    advance(500);
    EXPECT_EQ(setting("coins"), 5);
    run("ads rewarded available");
    tapWhenShown("hintBtn");
    waitFor("gameScene", "addCoinsRewarded");
    EXPECT_EQ(setting("coins"), 5) << "a hint not given is not paid";
    tapWhenShown("videoBtn");
    run("ads rewarded watch");
    waitFor("gameScene", "addCoins");
    EXPECT_EQ(setting("coins"), 55);
    tapWhenShown("okBtn");
    waitFor("gameScene", "");

    // More hints on the same word until every tile of it is shown; then the spent hint says so.
    long long coins = 55;
    for (int i = 0; i < 4 && !look().canTap("zorvel_button_used"); ++i) {
        tapWhenShown("hintBtn");
        advance(1500);
        coins -= 25;
        EXPECT_EQ(setting("coins"), coins) << "hint " << i + 2;
    }
    tapWhenShown("zorvel_button_used");
    waitFor("gameScene", "allCellsSelected");
    tapWhenShown("okBtn");
    waitFor("gameScene", "");
    EXPECT_EQ(setting("coins"), coins) << "the spent hint costs nothing";

    run("back");
    waitFor("gameScene", "pause");
    tapWhenShown("continueBtn");
    waitFor("gameScene", "");
    EXPECT_EQ(player->playLevel(level), 3);
    waitFor("levelEnd", "*", 8000);
    const Progress done = progress();
    EXPECT_EQ(done.guessedWords, before.guessedWords + 3);
    EXPECT_EQ(done.completed, before.completed + 1);
    EXPECT_EQ(query("SELECT open FROM level WHERE pack = 1 AND level = 4"), 1);
    EXPECT_GE(done.coins, coins + 3) << "a banana for each find";
}

}  // namespace
}  // namespace journey_test
