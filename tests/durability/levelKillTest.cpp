// A whole level played by the headless driver in a child process that is killed right after
// each database statement, transaction step and file operation in turn, from the first tap to
// the level's completion. After every kill the next start must hold every find the child had
// acknowledged, credit no word twice, and let the level be finished.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "../play/playFixture.h"
#include "../startup/gameDbFixture.h"
#include "../support/childWait.h"
#include "platform/database.h"
#include "scripts/data/db.h"
#include "scripts/game/levelState.h"

namespace play_test {
namespace {

constexpr int kPack = 1;
constexpr int kLevel = 2;

struct Counters {
    std::int64_t coins = 0, scores = 0, guessedWords = 0;
};

class LevelKill : public PlayTest {
protected:
    // Every phase boots its own app over the shared data directory.
    void SetUp() override {}
    void TearDown() override {}

    int wordCount() {
        return static_cast<int>(zorvel::db().readWordsForLevel(kPack, kLevel, "standart", 0).words.size());
    }
    Counters counters() { return {setting("coins"), setting("scores"), setting("guessedWords")}; }
    // Tiles per word, by the grid the level builds.
    std::vector<int> tilesPerWord() {
        std::vector<int> tiles(static_cast<size_t>(wordCount()), 0);
        for (const auto& c : play().grid().getCells())
            if (c->getWordIndex() >= 1 && c->getWordIndex() <= static_cast<int>(tiles.size()))
                ++tiles[static_cast<size_t>(c->getWordIndex() - 1)];
        return tiles;
    }
    std::vector<bool> storedFound() {
        std::vector<bool> found(static_cast<size_t>(wordCount()), false);
        auto state = savedState(kPack, kLevel);
        if (!state) return found;
        for (size_t w = 0; w < found.size(); ++w)
            found[w] = w >= state->wordsIndicArr.size() || !state->wordsIndicArr[w];
        return found;
    }

    // The child: plays the level to its end, reporting each find once its tap has returned, and
    // dies right after the `killAt`-th storage step counted from the first tap.
    [[noreturn]] void playInChild(const std::filesystem::path& dir, int killAt, int ackFd) {
        bootOn(dir);
        startLevel(packLevel(kPack, kLevel, levelColumn(kPack, kLevel, "completed")));
        int calls = 0;
        engine::setDatabaseProbe([&](const char*) {
            if (++calls == killAt) ::raise(SIGKILL);
        });
        const int words = wordCount();
        for (int w = 1; w <= words; ++w) {
            if (!play().remainingWords()[static_cast<size_t>(w - 1)]) continue;
            spellWord(w);
            ack(ackFd, w);
            advance(2600);
        }
        advance(2500);
        if (lastAsked("levelEnd")) ack(ackFd, words + 1);
        engine::setDatabaseProbe({});
        ::_exit(::testing::Test::HasFailure() ? 2 : 0);
    }

    static void ack(int fd, int step) {
        if (::write(fd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
    }
};

TEST_F(LevelKill, KilledAtEveryStorageStepOfALevelLosesNothingAndCreditsNothingTwice) {
    zorvel::testing::TempDir root;
    const std::filesystem::path dir = root / "data", fresh = root / "fresh";

    // The player's data before the level: a first start's working copy.
    bootOn(fresh);
    const Counters before = counters();
    const int words = wordCount();
    ASSERT_GT(words, 1);
    startLevel(packLevel(kPack, kLevel));
    const std::vector<int> tiles = tilesPerWord();
    leave();
    shutDown();
    // What the level's first start stored (the dealt grid) belongs to the fresh copy.
    ASSERT_TRUE(std::filesystem::exists(fresh / "zorvel.db"));

    int kills = 0;
    for (int killAt = 1; killAt < 2000; ++killAt) {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(fresh, dir, std::filesystem::copy_options::recursive);

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            playInChild(dir, killAt, fds[1]);
        }
        ::close(fds[1]);
        const auto deadline = zorvel_test::childDeadline();
        const int lastAck = zorvel_test::lastIntFrom(zorvel_test::readFromChild(fds[0], deadline));
        ::close(fds[0]);
        const zorvel_test::ChildEnd child = zorvel_test::waitForChild(pid, deadline);
        ASSERT_TRUE(child.inTime) << "killed at storage step " << killAt << ": " << child.describe();
        const int status = child.status;
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const std::string where = "killed at storage step " + std::to_string(killAt) +
                                  " (last find reported: " + std::to_string(lastAck) + ")";
        if (!killed) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where << ": the child failed";
            EXPECT_EQ(lastAck, words + 1) << "an unkilled child finishes the level";
        } else {
            ++kills;
        }

        // The next start.
        bootOn(dir);
        EXPECT_TRUE(zorvel::db().connection()->checkIntegrity(true)) << where;
        const int completed = levelColumn(kPack, kLevel, "completed");
        const std::vector<bool> found = storedFound();
        for (int w = 1; w <= std::min(lastAck, words); ++w)
            EXPECT_TRUE(found[static_cast<size_t>(w - 1)])
                << where << ": reported find of word " << w << " lost";
        if (completed) {
            EXPECT_EQ(std::count(found.begin(), found.end(), true), words) << where;
        }
        int foundWords = 0, foundTiles = 0;
        for (int w = 1; w <= words; ++w)
            if (found[static_cast<size_t>(w - 1)])
                ++foundWords, foundTiles += tiles[static_cast<size_t>(w - 1)];
        const Counters now = counters();
        EXPECT_EQ(now.coins, before.coins + foundWords) << where << ": one coin per stored find";
        EXPECT_EQ(now.scores, before.scores + 10 * foundTiles) << where;
        EXPECT_EQ(now.guessedWords, before.guessedWords + foundWords) << where;

        // The level can always be finished from here, and it ends with every word credited once.
        if (!completed) {
            asked().clear();
            startLevel(packLevel(kPack, kLevel));
            // A kill between taps leaves a half-spelt word in the panel: take it back first.
            const auto& cells = play().grid().getCells();
            for (size_t k = 0; k < cells.size(); ++k)
                if (cells[k]->getIsSelection()) tapTile(static_cast<int>(k) + 1);
            for (int w = 1; w <= words; ++w)
                if (play().remainingWords()[static_cast<size_t>(w - 1)]) findWord(w);
            advance(2500);
            EXPECT_TRUE(lastAsked("levelEnd")) << where << ": the level could not be finished";
        }
        EXPECT_EQ(levelColumn(kPack, kLevel, "completed"), 1) << where;
        EXPECT_EQ(levelColumn(kPack, kLevel + 1, "open"), 1) << where;
        const Counters end = counters();
        EXPECT_EQ(end.coins, before.coins + words) << where;
        EXPECT_EQ(end.scores, before.scores + 10 * std::accumulate(tiles.begin(), tiles.end(), 0)) << where;
        EXPECT_EQ(end.guessedWords, before.guessedWords + words) << where;
        leave();
        shutDown();
        if (!killed || ::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(kills, words) << "the kills must reach into every find";
    std::printf("the level was killed after each of its %d storage steps in turn\n", kills);
}

}  // namespace
}  // namespace play_test
