// The tutorial's first word and its credit. The tutorial stores nothing of pack 1 level 1 before
// its free hint, so a player who leaves (or whose game is killed) before the hint meets the
// tutorial and its first word again: that word is credited once per first play, however often
// it is found, and a kill at any moment of its find leaves it credited exactly once or not at
// all. Replays of the finished level run the tutorial too and keep their points.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "../support/childWait.h"
#include "platform/database.h"
#include "playFixture.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"

namespace play_test {
namespace {

struct Credit {
    std::int64_t coins = 0, scores = 0, guessedWords = 0, marked = 0;
};

class TutorialCredit : public PlayTest {
protected:
    Credit credit() {
        return {setting("coins"), setting("scores"), setting("guessedWords"), setting("helpWordCredited")};
    }
    // Into pack 1 level 1 and under help2, as Continue on help1 leads there.
    void toHelp2(int completed = 0) {
        startLevel(packLevel(1, 1, completed));
        ASSERT_TRUE(play().helpMode());
        ASSERT_EQ(overlayName(), "help1");
        engine::scenes().hideOverlay();
        engine::scenes().showOverlay("help2", {.isModal = false});
    }
    int wordCount() {
        return static_cast<int>(zorvel::db().readWordsForLevel(1, 1, "standart", 0).words.size());
    }
    std::string scoreShown() { return play().tools().scoreText()->text(); }
    std::string coinsShown() { return play().tools().coinText()->text(); }
};

TEST_F(TutorialCredit, TheFirstWordOfAFirstPlayIsCreditedOnceHoweverOftenTheTutorialStartsAgain) {
    setSetting("coins", 100);
    setSetting("scores", 0);
    toHelp2();
    const int tiles1 = static_cast<int>(tilesOfWord(1).size());
    spellWord(1);
    const Credit once = credit();
    EXPECT_EQ(once.coins, 101);
    EXPECT_EQ(once.scores, 10 * tiles1);
    EXPECT_EQ(once.guessedWords, 1);
    EXPECT_EQ(once.marked, 1) << "marked with the credit";
    advance(1000);
    EXPECT_EQ(scoreShown(), std::to_string(10 * tiles1)) << "the points count up at the find";
    EXPECT_EQ(coinsShown(), "101");
    leave();
    EXPECT_FALSE(loadData(1, 1)) << "nothing of the level is stored before the hint";

    // Twice more from help1, as after leaving and after a kill: no credit, and none pretended.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        network.calls.clear();
        toHelp2();
        EXPECT_EQ(scoreShown(), std::to_string(once.scores));
        spellWord(1);
        for (int step = 0; step < 10; ++step) {
            advance(100);
            EXPECT_EQ(scoreShown(), std::to_string(once.scores)) << "no count-up of points not credited";
            EXPECT_EQ(coinsShown(), std::to_string(once.coins));
        }
        EXPECT_FALSE(play().remainingWords()[0]) << "the word is found all the same";
        const Credit again = credit();
        EXPECT_EQ(again.coins, once.coins);
        EXPECT_EQ(again.scores, once.scores);
        EXPECT_EQ(again.guessedWords, once.guessedWords);
        EXPECT_EQ(zorvel::gv().guessedWords, once.guessedWords);
        EXPECT_TRUE(network.calls.empty()) << "no banana announced: " << network.calls.front();
        leave();
    }

    // The tutorial to its end this time, and the level played out: every word credited once.
    toHelp2();
    findWord(1);
    run("tapName hintBtn");
    ASSERT_FALSE(play().helpMode());
    ASSERT_TRUE(loadData(1, 1));
    advance(1100);
    engine::scenes().hideOverlay();
    int tiles = tiles1;
    for (int w = 2; w <= wordCount(); ++w) {
        tiles += static_cast<int>(tilesOfWord(w).size());
        findWord(w);
    }
    advance(2500);
    EXPECT_EQ(levelColumn(1, 1, "completed"), 1);
    const Credit end = credit();
    EXPECT_EQ(end.coins, 100 + wordCount());
    EXPECT_EQ(end.scores, 10 * tiles);
    EXPECT_EQ(end.guessedWords, wordCount());
}

// Replays run the tutorial again and credit its first word's points every time, as every replay
// credits points; coins and the word count stay with first plays. The first play's mark changes
// none of that.
TEST_F(TutorialCredit, ReplaysCreditTheTutorialWordsPointsEveryTime) {
    sql("UPDATE level SET completed = 1 WHERE pack = 1 AND level = 1");
    for (int marked : {0, 1}) {
        SCOPED_TRACE(marked);
        setSetting("helpWordCredited", marked);
        for (int replay = 0; replay < 2; ++replay) {
            const Credit before = credit();
            toHelp2(1);
            const int tiles1 = static_cast<int>(tilesOfWord(1).size());
            spellWord(1);
            const Credit after = credit();
            EXPECT_EQ(after.scores, before.scores + 10 * tiles1);
            EXPECT_EQ(after.coins, before.coins);
            EXPECT_EQ(after.guessedWords, before.guessedWords);
            EXPECT_EQ(after.marked, marked);
            advance(1000);
            EXPECT_EQ(scoreShown(), std::to_string(after.scores));
            leave();
        }
    }
}

// The mark is written in the find's transaction: a find that does not commit is credited and
// marked not at all, and the word found again is credited then.
TEST_F(TutorialCredit, AFindThatDoesNotCommitIsNeitherCreditedNorMarked) {
    const Credit before = credit();
    toHelp2();
    sql("CREATE TRIGGER refuseMark BEFORE UPDATE ON settings WHEN NEW.name = 'helpWordCredited' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    spellWord(1);
    EXPECT_TRUE(play().remainingWords()[0]) << "the word stays to find";
    const Credit refused = credit();
    EXPECT_EQ(refused.coins, before.coins);
    EXPECT_EQ(refused.scores, before.scores);
    EXPECT_EQ(refused.guessedWords, before.guessedWords);
    EXPECT_EQ(refused.marked, 0);
    EXPECT_EQ(zorvel::gv().guessedWords, before.guessedWords);

    sql("DROP TRIGGER refuseMark");
    spellWord(1);
    EXPECT_FALSE(play().remainingWords()[0]);
    const Credit taken = credit();
    EXPECT_EQ(taken.coins, before.coins + 1);
    EXPECT_EQ(taken.guessedWords, before.guessedWords + 1);
    EXPECT_EQ(taken.marked, 1);
}

// A game killed right after each database step of the tutorial's first find in turn: the next
// start finds the word credited and marked, or neither, and finding it again there leaves it
// credited exactly once.
class TutorialKill : public TutorialCredit {
protected:
    // Every phase boots its own app over the data directory it is given.
    void SetUp() override {}
    void TearDown() override {}
};

TEST_F(TutorialKill, KilledAtEveryStepOfTheFirstFindItIsCreditedOnce) {
    const auto root =
        std::filesystem::temp_directory_path() / ("zorvel-tutorial-kill-" + std::to_string(::getpid()));
    const auto fresh = root / "fresh", dir = root / "data";
    std::filesystem::remove_all(root);
    bootOn(fresh);
    const Credit before = credit();
    toHelp2();
    const int tiles1 = static_cast<int>(tilesOfWord(1).size());
    leave();
    shutDown();

    int kills = 0;
    for (int killAt = 1; killAt < 500; ++killAt) {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(fresh, dir, std::filesystem::copy_options::recursive);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bootOn(dir);
            toHelp2();
            int calls = 0;
            engine::setDatabaseProbe([&](const char*) {
                if (++calls == killAt) ::raise(SIGKILL);
            });
            spellWord(1);
            advance(1600);
            engine::setDatabaseProbe({});
            ::_exit(::testing::Test::HasFailure() ? 2 : 0);
        }
        const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid);
        ASSERT_TRUE(end.inTime) << "killed at step " << killAt << " of the find: " << end.describe();
        const int status = end.status;
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const std::string where = "killed at step " + std::to_string(killAt) + " of the find";
        if (killed) {
            ++kills;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where << ": the child failed";
        }

        bootOn(dir);
        const Credit now = credit();
        const int n = static_cast<int>(now.marked);
        EXPECT_TRUE(n == 0 || n == 1) << where;
        EXPECT_EQ(now.coins, before.coins + n) << where << ": the credit and its mark land together";
        EXPECT_EQ(now.scores, before.scores + 10 * tiles1 * n) << where;
        EXPECT_EQ(now.guessedWords, before.guessedWords + n) << where;
        EXPECT_FALSE(loadData(1, 1)) << where;
        // The next start teaches again; the word found there is credited once in all.
        toHelp2();
        spellWord(1);
        advance(1600);
        const Credit after = credit();
        EXPECT_EQ(after.coins, before.coins + 1) << where;
        EXPECT_EQ(after.scores, before.scores + 10 * tiles1) << where;
        EXPECT_EQ(after.guessedWords, before.guessedWords + 1) << where;
        EXPECT_EQ(after.marked, 1) << where;
        leave();
        shutDown();
        if (!killed || ::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(kills, 2) << "the kills must reach into the find";
    std::printf("the tutorial's first find was killed after each of its %d database steps in turn\n", kills);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace play_test
