// Crash safety: a child process runs the upgrade or a stream of play writes and is killed after
// every single statement and file operation in turn, and at random moments; the next start must
// find the old copy or the finished new one, never lose committed progress, and pass the
// database's integrity check.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "../support/childWait.h"
#include "gameDbFixture.h"
#include "platform/database.h"
#include "scripts/data/db.h"

namespace zorvel {
namespace {

using testing::GameDbPlan;

struct ChildResult {
    bool finished = false;  // ran to its end before the kill
    int lastAck = 0;        // the last step the child reported as done
};

// Runs `work` in a child process. The child dies by SIGKILL right after the `killAt`-th probe
// (0: never), or when `killAfter` has passed (zero: never). `work` reports finished steps by
// writing them to the descriptor it is given.
ChildResult runChild(int killAt, std::chrono::microseconds killAfter,
                     const std::function<void(int ackFd)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int calls = 0;
        engine::setDatabaseProbe([&](const char*) {
            if (++calls == killAt) ::raise(SIGKILL);
        });
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    const auto deadline = zorvel_test::childDeadline();
    if (killAfter.count() > 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(pid, SIGKILL);
    }
    ChildResult result;
    result.lastAck = zorvel_test::lastIntFrom(zorvel_test::readFromChild(fds[0], deadline));
    ::close(fds[0]);
    const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid, deadline);
    if (!end.inTime) ADD_FAILURE() << end.describe();
    result.finished = end.succeeded();
    return result;
}

void ack(int fd, int step) {
    if (::write(fd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
}

class DbCrashTest : public ::testing::Test {
protected:
    void SetUp() override { resetDb(); }
    void TearDown() override { resetDb(); }

    std::filesystem::path shipped() const { return dir / "res" / "zorvel.db"; }
    std::filesystem::path working() const { return dir / "docs" / "zorvel.db"; }
    void startGame() {
        resetDb();
        db().setPaths(shipped(), working());
        db().openAllDB();
    }
    void freshDocs(const std::filesystem::path& workingTemplate) {
        std::filesystem::remove_all(dir / "docs");
        std::filesystem::create_directories(dir / "docs");
        std::filesystem::copy_file(workingTemplate, working());
    }

    testing::TempDir dir;
};

// ---- The upgrade -------------------------------------------------------------------------------

GameDbPlan oldRelease() {
    GameDbPlan plan;
    plan.version = 22;
    plan.packs = 3;
    plan.levelsPerPack = 5;
    plan.afterSql = {"UPDATE settings SET value = 777 WHERE name = 'coins'",
                     "UPDATE pack SET completed = 1 WHERE id = 1",
                     "UPDATE pack SET open = 1 WHERE id = 2",
                     "UPDATE level SET completed = 1 WHERE pack = 1 OR (pack = 2 AND level = 1)",
                     "UPDATE level SET open = 1, loadData = '{\"saved\":1}' WHERE pack = 2 AND level = 2",
                     "UPDATE achievements SET open = 1 WHERE id = 1"};
    return plan;
}

GameDbPlan newRelease() {
    GameDbPlan plan;
    plan.version = 24;
    plan.packs = 4;
    plan.levelsPerPack = 5;
    plan.settings["coins"] = 5;
    return plan;
}

// The player's progress as the old release left it, in whichever copy holds it.
void expectProgress(Db& d, const std::string& where) {
    EXPECT_EQ(d.readOneValueFromSettingsTbl("coins"), 777) << where;
    EXPECT_EQ(d.readPackAllString().at(0).completed, 1) << where;
    EXPECT_EQ(d.readPackAllString().at(1).open, 1) << where;
    EXPECT_EQ(d.readLevelAllStringWherePack(2).at(0).completed, 1) << where;
    EXPECT_EQ(d.getLoadData(2, 2), "{\"saved\":1}") << where;
    EXPECT_EQ(d.readAllValueFromAchTable().at(0), 1) << where;
}

// What a kill left on disk: the old copy (22) or the new one (24), whole either way.
std::int64_t inspectAfterKill(const std::filesystem::path& working, const std::string& where) {
    auto raw = engine::Database::open(working, engine::Database::Mode::ReadWrite);
    if (!raw) {
        ADD_FAILURE() << where << ": no working copy";
        return 0;
    }
    EXPECT_TRUE(raw->checkIntegrity(true)) << where;
    std::int64_t version = Db::readDBVersion(*raw);
    EXPECT_TRUE(version == 22 || version == 24) << where << ": version " << version;
    EXPECT_EQ(raw->queryInt("SELECT value FROM settings WHERE name = 'coins'"), 777) << where;
    return version;
}

TEST_F(DbCrashTest, UpgradeKilledAfterEveryStepLosesNothing) {
    std::filesystem::create_directories(dir / "res");
    testing::buildGameDb(dir / "old.db", oldRelease());
    testing::buildGameDb(shipped(), newRelease());

    bool sawOld = false, sawNew = false;
    for (int killAt = 1;; ++killAt) {
        freshDocs(dir / "old.db");
        ChildResult r = runChild(killAt, {}, [&](int) { startGame(); });
        const std::string where = "killed at step " + std::to_string(killAt);
        if (!r.finished) {
            std::int64_t v = inspectAfterKill(working(), where);
            sawOld = sawOld || v == 22;
            sawNew = sawNew || v == 24;
        }
        startGame();
        EXPECT_EQ(db().readOneValueFromSettingsTbl("versionDB"), 24)
            << where << ": the next start completes it";
        expectProgress(db(), where);
        EXPECT_TRUE(db().connection()->checkIntegrity(true)) << where;
        resetDb();
        if (r.finished || ::testing::Test::HasFailure()) break;
    }
    EXPECT_TRUE(sawOld) << "some kills must hit before the new copy is in place";
    EXPECT_TRUE(sawNew) << "some kills must hit after it";
}

TEST_F(DbCrashTest, UpgradeKilledAtRandomMomentsLosesNothing) {
    std::filesystem::create_directories(dir / "res");
    testing::buildGameDb(dir / "old.db", oldRelease());
    testing::buildGameDb(shipped(), newRelease());

    freshDocs(dir / "old.db");
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(runChild(0, {}, [&](int) { startGame(); }).finished);
    const auto full =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(1, std::max<long>(2, full.count()));
    for (int run = 0; run < 25 && !::testing::Test::HasFailure(); ++run) {
        freshDocs(dir / "old.db");
        const std::chrono::microseconds after(delay(random));
        ChildResult r = runChild(0, after, [&](int) { startGame(); });
        const std::string where = "killed after " + std::to_string(after.count()) + " us";
        if (!r.finished) inspectAfterKill(working(), where);
        startGame();
        EXPECT_EQ(db().readOneValueFromSettingsTbl("versionDB"), 24) << where;
        expectProgress(db(), where);
        resetDb();
    }
}

// ---- Ordinary play -----------------------------------------------------------------------------

// Odd steps are single writes, even steps the several writes of a level completion in one
// transaction, with a saved state of about 4 KB.
void play(int ackFd, int steps) {
    for (int i = 1; i <= steps; ++i) {
        if (i % 2) {
            db().writeOneValueToSettingsTbl("coins", i);
        } else {
            db().beginTransaction();
            db().writeOneValueToSettingsTbl("coins", i);
            db().writeOneValueToSettingsTbl("scores", i);
            db().setLoadData(
                1, 1, "{\"step\":" + std::to_string(i) + ",\"pad\":\"" + std::string(4000, 'x') + "\"}");
            db().commit();
        }
        ack(ackFd, i);
    }
}

// After a kill: every acknowledged step is there, at most the one in flight besides, and the
// transaction of a completion landed whole or not at all.
void expectPlayState(int lastAck, const std::string& where) {
    const std::int64_t coins = db().readOneValueFromSettingsTbl("coins");
    const std::int64_t scores = db().readOneValueFromSettingsTbl("scores");
    EXPECT_GE(coins, lastAck) << where << ": an acknowledged write was lost";
    EXPECT_LE(coins, lastAck + 1) << where;
    EXPECT_EQ(scores, coins - coins % 2) << where << ": half a transaction";
    if (scores > 0) {
        auto state = db().getLoadData(1, 1);
        ASSERT_TRUE(state.has_value()) << where;
        EXPECT_EQ(state->rfind("{\"step\":" + std::to_string(scores) + ",", 0), 0u) << where;
    }
    EXPECT_TRUE(db().connection()->checkIntegrity(true)) << where;
}

class PlayCrashTest : public DbCrashTest {
protected:
    void SetUp() override {
        DbCrashTest::SetUp();
        std::filesystem::create_directories(dir / "res");
        GameDbPlan plan;
        plan.packs = 2;
        plan.levelsPerPack = 3;
        plan.afterSql = {"UPDATE settings SET value = 0 WHERE name IN ('coins', 'scores')"};
        testing::buildGameDb(shipped(), plan);
        // The template is a working copy that has been through a first start.
        startGame();
        resetDb();
        std::filesystem::copy_file(working(), dir / "started.db");
    }
};

TEST_F(PlayCrashTest, KilledAfterEveryStatement) {
    constexpr int kSteps = 16;
    for (int killAt = 1;; ++killAt) {
        freshDocs(dir / "started.db");
        ChildResult r = runChild(killAt, {}, [&](int fd) {
            startGame();
            play(fd, kSteps);
        });
        const std::string where = "killed at statement " + std::to_string(killAt);
        startGame();
        expectPlayState(r.lastAck, where);
        resetDb();
        if (r.finished || ::testing::Test::HasFailure()) {
            EXPECT_TRUE(!r.finished || r.lastAck == kSteps);
            break;
        }
    }
}

TEST_F(PlayCrashTest, KilledAtRandomMoments) {
    std::mt19937 random(777);
    std::uniform_int_distribution<int> delay(2000, 40000);
    for (int run = 0; run < 20 && !::testing::Test::HasFailure(); ++run) {
        freshDocs(dir / "started.db");
        const std::chrono::microseconds after(delay(random));
        ChildResult r = runChild(0, after, [&](int fd) {
            startGame();
            play(fd, 1000000);
        });
        const std::string where = "killed after " + std::to_string(after.count()) + " us";
        startGame();
        expectPlayState(r.lastAck, where);
        resetDb();
    }
}

}  // namespace
}  // namespace zorvel
