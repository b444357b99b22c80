// The game itself, started as a real process: without a working database it stops with a
// message naming the data directory and the cause and a failure status, instead of playing on
// with nothing saved; and of two copies started together on one data directory, one plays and
// the other says the game is already running, while the player's progress stays whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "../startup/gameDbFixture.h"
#include "../support/childWait.h"
#include "holdingProcess.h"
#include "platform/database.h"
#include "platform/storage.h"

namespace {

// The child's status when the unprivileged user cannot reach the game or its assets.
constexpr int kTreeOutOfReach = 93;

struct GameRun {
    int status = -1;  // exit status, or -1 when the process did not exit by itself
    std::string err;  // what it wrote to stderr
};

class GameStops : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data());
        std::ofstream(dir / "script.txt") << "advance 100\n";
    }
    std::filesystem::path data() const { return dir / "data"; }

    // Starts the game headless on pack 1 level 2; `inChild` runs after the fork, before exec.
    pid_t start(
        const std::filesystem::path& errFile, const std::function<bool()>& inChild = [] { return true; }) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(90);
            ::close(fd);
            if (!inChild()) ::_exit(91);
            const std::string script = (dir / "script.txt").string(), dataDir = data().string();
            ::execl(ZORVEL_GAME_BINARY, ZORVEL_GAME_BINARY, "--headless", "--script", script.c_str(),
                    "--data-dir", dataDir.c_str(), "--resources", ZORVEL_ASSETS_DIR, "--level", "1,2",
                    static_cast<char*>(nullptr));
            ::_exit(92);
        }
        return pid;
    }
    static GameRun wait(pid_t pid, const std::filesystem::path& errFile) {
        const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid);
        if (!end.inTime) ADD_FAILURE() << "the game: " << end.describe();
        GameRun r;
        r.status = end.inTime && WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        r.err = text.str();
        return r;
    }
    GameRun runGame(const std::function<bool()>& inChild = [] { return true; }) {
        const auto errFile = dir / "stderr.txt";
        return wait(start(errFile, inChild), errFile);
    }

    zorvel::testing::TempDir dir;
};

TEST_F(GameStops, PlaysWhenTheDirectoryIsWritable) {
    const GameRun r = runGame();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(data() / "zorvel.db"));
}

TEST_F(GameStops, WithoutAWorkingDatabaseTheGameStopsAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<bool()> inChild;
        const char* cause;
    };
    const Case cases[] = {
        {"full disk",
         [] {
             // As a player's shell leaves it: a write past the limit kills unless the game minds.
             ::signal(SIGXFSZ, SIG_DFL);
             rlimit limit{4096, 4096};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         "the disk is full"},
        {"read-only directory",
         [] {
             if (::geteuid() != 0) return true;
             if (::setgid(65534) != 0 || ::setuid(65534) != 0) return false;
             // Root's run plays the case as nobody, who may not reach a tree kept under /root.
             if (::access(ZORVEL_GAME_BINARY, X_OK) != 0 || ::access(ZORVEL_ASSETS_DIR, R_OK | X_OK) != 0)
                 ::_exit(kTreeOutOfReach);
             return true;
         },
         "the directory cannot be written"},
    };
    bool treeOutOfReach = false;
    for (const Case& c : cases) {
        std::filesystem::remove_all(data());
        std::filesystem::create_directories(data());
        const bool readOnly = std::string(c.what) == "read-only directory";
        if (readOnly) {
            std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
            std::filesystem::permissions(dir / "script.txt", std::filesystem::perms::all);
            std::filesystem::permissions(
                data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                            std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        }
        const GameRun r = runGame(c.inChild);
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all);
        if (r.status == 91) {
            ADD_FAILURE() << c.what << ": the child could not be prepared";
            continue;
        }
        if (r.status == kTreeOutOfReach) {
            treeOutOfReach = true;
            continue;
        }
        EXPECT_GT(r.status, 0) << c.what << ": stops by itself, never killed by a signal: " << r.err;
        EXPECT_NE(r.err.find(data().string()), std::string::npos)
            << c.what << ": names the directory: " << r.err;
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find("there is no level"), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(data() / "zorvel.db")) << c.what;
    }
    if (treeOutOfReach)
        GTEST_SKIP() << "read-only directory: run as root, and nobody cannot reach " << ZORVEL_GAME_BINARY
                     << "; run the tests as a normal user, or from a tree others can read";
}

// Another process holds the data directory: the game says so and writes nothing at all there.
TEST_F(GameStops, ASecondCopyLeavesBeforeItWritesAnything) {
    zorvel::testing::HoldingProcess first(
        [this] { return engine::lockDirectory(data() / "zorvel.lock") == engine::LockResult::held; });
    ASSERT_TRUE(first.holds());
    const GameRun r = runGame();
    first.letGo();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"zorvel.lock"});
}

// Two real copies of the game started at the same moment, again and again: each either plays
// its start or says the game is already running; every start that played is counted, so no copy
// ever replaced another's progress, and nothing is ever set aside as broken.
TEST_F(GameStops, TwoCopiesStartedTogetherNeverShareTheData) {
    int played = 0, refused = 0;
    for (int round = 0; round < 6; ++round) {
        const auto errA = dir / "a.txt", errB = dir / "b.txt";
        const pid_t a = start(errA), b = start(errB);
        for (const GameRun& r : {wait(a, errA), wait(b, errB)}) {
            if (r.status == 0) {
                ++played;
            } else {
                ++refused;
                EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
            }
        }
    }
    EXPECT_GT(played, 0);
    for (const auto& e : std::filesystem::directory_iterator(data()))
        EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
    auto working = engine::Database::open(data() / "zorvel.db", engine::Database::Mode::ReadOnly);
    ASSERT_TRUE(working);
    EXPECT_TRUE(working->checkIntegrity(true));
    EXPECT_EQ(working->queryInt("SELECT value FROM settings WHERE name = 'starts'"), played)
        << "every start that played is counted once (" << refused << " refused)";
}

}  // namespace
