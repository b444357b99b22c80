// The start under storage faults, each in a child process: a full disk (a file-size limit), a
// read-only data directory, a file locked by another process, a working copy that is not a file,
// and a second copy of the game. Only a damaged file may be set aside; every other fault stops
// the start with the directory and the cause and leaves every file as it was. Whole-file writes
// of the desktop services keep the old file when the disk is full.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>

#include "../startup/gameDbFixture.h"
#include "../support/childWait.h"
#include "holdingProcess.h"
#include "platform/database.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/sdk/localReminderService.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "scripts/data/db.h"

namespace zorvel {
namespace {

using engine::StorageFault;

// Runs `body` in a child process and returns what it wrote to its pipe.
std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string out = body();
        if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    const auto deadline = zorvel_test::childDeadline();
    std::string out = zorvel_test::readFromChild(fds[0], deadline);
    ::close(fds[0]);
    const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid, deadline);
    if (!end.succeeded()) out += " [" + end.describe() + "]";
    return out;
}

// A full disk as a process sees it: writes past `bytes` into any file fail. The signal starts at
// its default and is ignored the way the game's start ignores it.
void limitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_DFL);
    engine::ignoreFileSizeSignal();
    rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Permissions stop only processes without the right to ignore them.
bool dropPrivileges() {
    if (::geteuid() != 0) return true;
    return ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

std::string stopped(StorageFault f) {
    return std::string("stopped ") + engine::describeFault(f) + ": ";
}

class StorageFaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "res");
        std::filesystem::create_directories(dir / "docs");
        testing::buildGameDb(shipped(), {});
        resetDb();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir / "docs", std::filesystem::perms::owner_all, ec);
        resetDb();
    }
    std::filesystem::path shipped() const { return dir / "res" / "zorvel.db"; }
    std::filesystem::path working() const { return dir / "docs" / "zorvel.db"; }

    // Opens the database in a child after `prepare`: "opened", "stopped <fault>: <message>",
    // "running: <message>" for another copy, or another exception's text.
    std::string startInChild(const std::function<bool()>& prepare = [] { return true; }) {
        return inChild([&]() -> std::string {
            if (!prepare()) return "cannot prepare";
            try {
                resetDb();
                db().setPaths(shipped(), working());
                db().openAllDB();
                return "opened";
            } catch (const StorageError& e) {
                if (e.otherCopyRunning) return std::string("running: ") + e.what();
                return stopped(e.fault) + e.what();
            } catch (const std::exception& e) {
                return std::string("threw: ") + e.what();
            }
        });
    }
    // Every name in the data directory.
    std::vector<std::string> docs() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "docs"))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void placeWorkingCopy() {
        std::filesystem::copy_file(shipped(), working(), std::filesystem::copy_options::overwrite_existing);
    }

    testing::TempDir dir;
};

TEST_F(StorageFaults, FullDiskOnTheFirstStartStopsAndLeavesNothingHalfWritten) {
    const std::string out = startInChild([] {
        limitFileSize(2048);
        return true;
    });
    EXPECT_EQ(out.rfind(stopped(StorageFault::full), 0), 0u) << out;
    EXPECT_NE(out.find((dir / "docs").string()), std::string::npos) << "names the directory: " << out;
    EXPECT_NE(out.find("the disk is full"), std::string::npos) << out;
    EXPECT_EQ(docs(), std::vector<std::string>{"zorvel.lock"}) << "no copy, no staged leftovers";
}

// A healthy working copy meets a fault that says nothing about its data: it stays where it is,
// byte for byte, and the start stops naming the cause.
TEST_F(StorageFaults, TemporaryTroubleNeverSetsAHealthyCopyAside) {
    struct Case {
        const char* what;
        std::function<bool()> inChild;
        StorageFault expected;
    };
    const Case cases[] = {
        {"full disk",
         [] {
             limitFileSize(1024);
             return true;
         },
         StorageFault::full},
        {"read-only directory", [] { return dropPrivileges(); }, StorageFault::readOnly},
    };
    for (const Case& c : cases) {
        placeWorkingCopy();
        const bool readOnly = std::string(c.what) == "read-only directory";
        if (readOnly) {
            if (::geteuid() == 0) std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
            // With and without a lock file left by an earlier run: both stop on the directory.
            std::ofstream(dir / "docs" / "zorvel.lock").close();
            std::filesystem::permissions(dir / "docs" / "zorvel.lock", std::filesystem::perms::all);
            std::filesystem::permissions(
                dir / "docs", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                  std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                  std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        }
        const std::string bytes = testing::readFileBytes(working());
        const std::string out = startInChild(c.inChild);
        if (readOnly && out == "cannot prepare") {
            GTEST_SKIP() << "cannot drop the rights that ignore a read-only directory";
        }
        EXPECT_EQ(out.rfind(stopped(c.expected), 0), 0u) << c.what << ": " << out;
        EXPECT_NE(out.find((dir / "docs").string()), std::string::npos) << c.what << ": " << out;
        EXPECT_TRUE(testing::readFileBytes(working()) == bytes) << c.what << ": the file changed";
        EXPECT_FALSE(std::filesystem::exists(working().string() + ".broken-1")) << c.what;
        std::filesystem::permissions(dir / "docs", std::filesystem::perms::owner_all);
    }
}

// An upgrade that cannot stage its new copy keeps the old one as it was and stops, rather than
// playing the new release's pictures over the old release's words.
TEST_F(StorageFaults, FullDiskDuringAnUpgradeKeepsTheOldCopy) {
    testing::GameDbPlan old;
    old.version = 22;
    old.afterSql = {"UPDATE settings SET value = 777 WHERE name = 'coins'"};
    testing::buildGameDb(working(), old);
    const std::string rows = testing::dumpTables(working());
    const std::string out = startInChild([] {
        limitFileSize(8192);
        return true;
    });
    EXPECT_EQ(out.rfind(stopped(StorageFault::full), 0), 0u) << out;
    // The switch to the write-ahead log may have landed; every row is as it was.
    EXPECT_TRUE(testing::dumpTables(working()) == rows);
    for (const std::string& name : docs()) EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    EXPECT_EQ(startInChild(), "opened") << "with room again the upgrade runs";
    resetDb();
    db().setPaths(shipped(), working());
    db().openAllDB();
    EXPECT_EQ(db().readOneValueFromSettingsTbl("versionDB"), 24);
    EXPECT_EQ(db().readOneValueFromSettingsTbl("coins"), 777);
}

TEST_F(StorageFaults, ReadOnlyDirectoryOnTheFirstStartStops) {
    if (::geteuid() == 0) std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(
        dir / "docs", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const std::string out = startInChild([] { return dropPrivileges(); });
    if (out == "cannot prepare") GTEST_SKIP() << "cannot drop the rights that ignore a read-only directory";
    EXPECT_EQ(out.rfind(stopped(StorageFault::readOnly), 0), 0u) << out;
    std::filesystem::permissions(dir / "docs", std::filesystem::perms::owner_all);
    EXPECT_TRUE(docs().empty());
}

// Another process holds the file's lock longer than the start waits.
TEST_F(StorageFaults, ALockedFileIsWaitedForThenLeftAlone) {
    placeWorkingCopy();
    const std::string bytes = testing::readFileBytes(working());
    testing::HoldingProcess holder([this] {
        static std::unique_ptr<engine::Database> other;
        other = engine::Database::open(working(), engine::Database::Mode::ReadWrite);
        return other && other->exec("BEGIN EXCLUSIVE");
    });
    ASSERT_TRUE(holder.holds());
    const auto t0 = std::chrono::steady_clock::now();
    const std::string out = startInChild();
    const auto waited = std::chrono::steady_clock::now() - t0;
    holder.letGo();
    EXPECT_EQ(out.rfind(stopped(StorageFault::busy), 0), 0u) << out;
    EXPECT_GE(waited, std::chrono::milliseconds(engine::kBusyWaitMs / 2)) << "it waits before giving up";
    EXPECT_TRUE(testing::readFileBytes(working()) == bytes) << "the file changed";
    EXPECT_FALSE(std::filesystem::exists(working().string() + ".broken-1"));
    // Once the lock is gone the same copy opens as it was.
    EXPECT_EQ(startInChild(), "opened");
}

TEST_F(StorageFaults, AWorkingCopyThatIsNotAFileIsNotMoved) {
    std::filesystem::create_directories(working() / "inside");
    const std::string out = startInChild();
    EXPECT_EQ(out.rfind("stopped ", 0), 0u) << out;
    EXPECT_TRUE(std::filesystem::is_directory(working() / "inside"));
    EXPECT_FALSE(std::filesystem::exists(working().string() + ".broken-1"));
}

// A broken install is not the player's fault: a damaged shipped database stops the start with a
// message that says so, on the first start and on a later one alike, and the data directory is
// left as it was found (no copy, nothing set aside, start after start).
TEST_F(StorageFaults, ADamagedShippedDatabaseStopsWithoutTouchingThePlayersFiles) {
    const std::string whole = testing::readFileBytes(shipped());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string scribbled = whole;
    for (size_t at = 4096; at + 64 < scribbled.size(); at += 4096) scribbled.replace(at + 8, 64, 64, '\x5a');
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"pages overwritten", scribbled},
        {"not a database", std::string(8192, 'z')},
    };
    for (const Case& c : cases) {
        for (bool earlierStart : {false, true}) {
            std::filesystem::remove_all(dir / "docs");
            std::filesystem::create_directories(dir / "docs");
            if (earlierStart) placeWorkingCopy();
            const std::string progress = earlierStart ? testing::readFileBytes(working()) : "";
            std::ofstream(shipped(), std::ios::binary | std::ios::trunc) << c.bytes;
            const std::string where =
                std::string(c.what) + (earlierStart ? ", a later start" : ", the first start");
            for (int start = 0; start < 2; ++start) {
                const std::string out = startInChild();
                EXPECT_EQ(out.rfind("threw: ", 0), 0u) << where << ": " << out;
                EXPECT_NE(out.find("the game's own files are damaged"), std::string::npos)
                    << where << ": " << out;
                EXPECT_NE(out.find("reinstall"), std::string::npos) << where << ": " << out;
                EXPECT_EQ(out.find((dir / "docs").string()), std::string::npos)
                    << where << ": the player's directory is not blamed: " << out;
            }
            const std::vector<std::string> expected =
                earlierStart ? std::vector<std::string>{"zorvel.db"} : std::vector<std::string>{};
            std::vector<std::string> names = docs();
            std::erase(names, "zorvel.lock");
            EXPECT_EQ(names, expected) << where;
            if (earlierStart) {
                EXPECT_TRUE(testing::readFileBytes(working()) == progress) << where;
            }
        }
        std::ofstream(shipped(), std::ios::binary | std::ios::trunc) << whole;
    }
    EXPECT_EQ(startInChild(), "opened") << "a whole install starts again";
}

// The player's small files (the reminder schedule, the game profile) as something other than a
// small regular file: a pipe would block the start for ever, a device or a huge file would be
// read without end. Each is refused, set aside like a damaged file with one line saying so, and
// the service starts afresh; a child does the reading, so a hang fails here instead of stopping
// the run.
TEST_F(StorageFaults, PlayerFilesThatAreNotSmallRegularFilesAreSetAside) {
    struct Kind {
        const char* what;
        std::function<bool(const std::filesystem::path&)> make;
    };
    const Kind kinds[] = {
        {"a named pipe", [](const auto& f) { return ::mkfifo(f.c_str(), 0644) == 0; }},
        {"a link to a device", [](const auto& f) { return ::symlink("/dev/null", f.c_str()) == 0; }},
        {"a directory", [](const auto& f) { return std::filesystem::create_directory(f); }},
        {"a huge file",
         [](const auto& f) {
             std::ofstream(f) << "{}";
             return ::truncate(f.c_str(), 64 << 20) == 0;
         }},
    };
    struct File {
        const char* name;
        std::function<std::string(const std::filesystem::path&)> read;  // what a fresh service holds
    };
    const File files[] = {
        {"reminders.json",
         [](const auto& f) {
             engine::sdk::LocalReminderService service(f);
             return std::to_string(service.scheduled().size() + service.delivered().size());
         }},
        {"gameProfile.json",
         [](const auto& f) {
             engine::sdk::LocalGameProfile profile(f);
             return std::to_string(profile.signedIn() + profile.eventCount("ev"));
         }},
    };
    for (const File& file : files) {
        for (const Kind& kind : kinds) {
            const std::string where = std::string(file.name) + " as " + kind.what;
            std::filesystem::remove_all(dir / "docs");
            std::filesystem::create_directories(dir / "docs");
            const auto path = dir / "docs" / file.name;
            ASSERT_TRUE(kind.make(path)) << where;
            const auto log = dir / "stderr.txt";
            const std::string out = inChild([&] {
                const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0 || ::dup2(fd, 2) < 0) return std::string("no log");
                return file.read(path);
            });
            EXPECT_EQ(out, "0") << where << ": a fresh start";
            std::error_code ec;
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path, ec))) << where;
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::symlink_status(path.string() + ".broken-1", ec)))
                << where << ": set aside";
            const std::string said = testing::readFileBytes(log);
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << where << ": " << said;
            EXPECT_NE(said.find(file.name), std::string::npos) << where << ": " << said;
        }
    }
}

// Two processes, one data directory: the second leaves without touching the database.
TEST_F(StorageFaults, ASecondCopyOfTheGameLeavesTheDatabaseAlone) {
    placeWorkingCopy();
    testing::HoldingProcess first([this] {
        try {
            db().setPaths(shipped(), working());
            db().openAllDB();
            return true;
        } catch (...) {
            return false;
        }
    });
    ASSERT_TRUE(first.holds());
    const auto before = docs();
    const std::string bytes = testing::readFileBytes(working());
    const std::string out = startInChild();
    EXPECT_EQ(out.rfind("running: ", 0), 0u) << out;
    EXPECT_EQ(docs(), before) << "no file made, moved or removed";
    EXPECT_TRUE(testing::readFileBytes(working()) == bytes) << "the file changed";
    first.letGo();
    EXPECT_EQ(startInChild(), "opened") << "the directory is free once the first copy has gone";
}

TEST(StagedCopies, NamesAreNeverSharedAndLeftoversGo) {
    testing::TempDir dir;
    testing::buildGameDb(dir / "shipped.db", {});
    const auto target = dir / "zorvel.db";
    auto a = engine::stageCopy(dir / "shipped.db", target);
    auto b = engine::stageCopy(dir / "shipped.db", target);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(testing::readFileBytes(*a), testing::readFileBytes(dir / "shipped.db"));
    std::ofstream(dir / "zorvel.db.new").close();  // an earlier build's fixed name
    engine::removeStagedCopies(target);
    EXPECT_FALSE(std::filesystem::exists(*a));
    EXPECT_FALSE(std::filesystem::exists(*b));
    EXPECT_FALSE(std::filesystem::exists(dir / "zorvel.db.new"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shipped.db"));
}

// ---- Whole-file writes -------------------------------------------------------------------------

TEST(AtomicWrite, AFullDiskKeepsTheOldFile) {
    testing::TempDir dir;
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::function<void()> write;  // runs in the child, under a tiny file-size limit
    };
    const Case cases[] = {
        {"the helper", dir / "plain.json",
         [f = dir / "plain.json"] {
             std::string error;
             const bool ok = engine::writeFileAtomically(f, std::string(4096, 'x'), &error);
             if (ok || error.empty()) ::_exit(4);
         }},
        {"reminders", dir / "reminders.json",
         [f = dir / "reminders.json"] {
             engine::sdk::LocalReminderService service(f);
             service.schedule(60, {.alert = std::string(300, 'a'), .badge = 1, .sound = "x"});
         }},
        {"game profile", dir / "gameProfile.json",
         [f = dir / "gameProfile.json"] {
             engine::sdk::LocalGameProfile profile(f);
             profile.leaderboardId = std::string(300, 'b');
             profile.setSignedIn(true);
         }},
    };
    for (const Case& c : cases) {
        const std::string old = "{\"kept\": true}";
        std::ofstream(c.file, std::ios::binary) << old;
        const std::string out = inChild([&] {
            limitFileSize(32);
            c.write();
            return std::string("done");
        });
        EXPECT_EQ(out, "done") << c.what;
        EXPECT_EQ(testing::readFileBytes(c.file), old) << c.what << ": the old file stays";
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
        EXPECT_EQ(files, static_cast<int>(&c - cases) + 1) << c.what << ": no temporary file left";
    }
    // Without the limit the write lands whole.
    EXPECT_TRUE(engine::writeFileAtomically(dir / "plain.json", "new"));
    EXPECT_EQ(testing::readFileBytes(dir / "plain.json"), "new");
}

}  // namespace
}  // namespace zorvel
