// The whole game killed at random moments: lanes of journeys from a player who has just finished
// the first level through the next levels of pack 1 (the level list, the bubble of level 3, the
// level ends, the adverts between levels), each run by the game binary and killed at a random
// moment of its run, then started again on what it left. After every kill the progress is at
// least what the game had acknowledged before (the steps whose marks it printed), nothing is
// credited past the words a player could have found, and the journey goes on to its end, every
// level played out by the test player, with every word of the finished levels credited once.
// ZORVEL_KILL_SEED changes the seed; the run prints it. A fault says where the kill was, what the
// database held before and after, the game's log and the last commands and screens, and leaves
// the data directory it was found on in place.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include "autopilot.h"
#include "journeyFixture.h"

namespace journey_test {
namespace {

constexpr int kLanes = 6;
constexpr int kKills = 204;
constexpr long long kGoal = 5;  // completed levels at the end of a lane's journey
// Kill moments: one start in kStartShare is killed within kStartWindowMs of its launch, the
// others within kCommandWindowUs after one of their first kCommandSpan commands.
constexpr int kStartShare = 6;
constexpr int kStartWindowMs = 1500;
constexpr int kCommandSpan = 100;
constexpr int kCommandWindowUs = 40'000;

struct Tally {
    long long words = 0, tiles = 0;
};

// Words and tiles of the first `levels` levels of pack 1, and the level after them.
Tally packOne(int levels) {
    Tally t;
    for (int l = 1; l <= levels; ++l)
        for (const auto& w : zorvel_test::packLevelWords(shippedDb(), 1, l)) {
            ++t.words;
            t.tiles += static_cast<long long>(w.size());
        }
    return t;
}

struct Seen {
    long long coins = 0, scores = 0, guessedWords = 0, completed = 0;
};

Seen read(const std::filesystem::path& db) {
    auto setting = [&](const char* key) {
        return zorvel_test::queryInt(db,
                                     std::string("SELECT value FROM settings WHERE name = '") + key + "'");
    };
    return {setting("coins"), setting("scores"), setting("guessedWords"),
            zorvel_test::queryInt(db, "SELECT count(*) FROM level WHERE completed = 1")};
}

// The player's progress as rows, for fault messages: the settings the journey credits and the
// rows of pack 1's levels that carry anything (open, completed or a stored state).
std::string dbText(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return "(no database)";
    }
    sqlite3_busy_timeout(h, 5000);
    auto rows = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
            out += std::string("\n    (") + sqlite3_errmsg(h) + ")";
            return;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            out += "\n    ";
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* t = sqlite3_column_text(s, c);
                out += std::string(c ? " " : "") + sqlite3_column_name(s, c) + "=" +
                       (t ? reinterpret_cast<const char*>(t) : "NULL");
            }
        }
        if (rc != SQLITE_DONE) out += std::string("\n    (") + sqlite3_errmsg(h) + ")";
        sqlite3_finalize(s);
    };
    rows(
        "SELECT name, value FROM settings WHERE name IN ('coins', 'scores', 'guessedWords', "
        "'lastPackPlayed', "
        "'lastLevelPlayed') ORDER BY name");
    rows(
        "SELECT level, open, completed, loadData FROM level WHERE pack = 1 AND (open = 1 OR completed = 1 OR "
        "loadData IS NOT NULL) ORDER BY level");
    sqlite3_close(h);
    return out;
}

// The commands a start ran and the screens it looked at, the last ones kept, so a fault says
// what the game showed on the way to it. Screens are read only when a fault is told.
class Trace {
public:
    void add(std::string line) {
        lines_.push_back({std::move(line), false});
        if (lines_.size() > 80) lines_.pop_front();
    }
    // Runs a command on the game and notes it (a dump as the screen it shows).
    std::string run(zorvel_test::GameProcess& game, const std::string& line) {
        if (line != "dump") add("> " + line);
        std::string out = game.run(line);
        if (line == "dump") {
            lines_.push_back({out, true});
            if (lines_.size() > 80) lines_.pop_front();
        }
        return out;
    }
    std::string text() const {
        std::string out;
        for (const auto& [text, dump] : lines_) out += "\n    " + (dump ? "  " + screenLine(text) : text);
        return out;
    }

private:
    static std::string screenLine(const std::string& dump) {
        try {
            const zorvel_test::Screen s = zorvel_test::readScreen(dump);
            std::string out = "dump: " + s.current + " / " + s.overlay + ", tiles";
            for (const auto& t : s.tiles) {
                if (!t.free) continue;
                out += " " + std::to_string(t.index) + ":" + t.text;
                if (t.selected) out += "*";
                if (t.dim) out += "~";
                if (!t.touchable) out += "!";
            }
            return out + "; touchable:" + s.touchable();
        } catch (const std::exception& e) {
            return std::string("dump unread: ") + e.what();
        }
    }
    std::deque<std::pair<std::string, bool>> lines_;
};

// Where a start is killed: `command` driver commands into its run, `delay` after that command
// went to the game (inside its work or in the test's own between commands), or with command 0
// `delay` after the game was started, inside its start-up and its first screens. Counting
// commands rather than time puts the kills at the same places of a journey however loaded the
// machine is; the delay scatters them within the work of a command.
struct KillMoment {
    int command = 0;
    std::chrono::microseconds delay{0};
    std::string text() const {
        return command == 0 ? std::to_string(delay.count() / 1000) + " ms after the start"
                            : std::to_string(delay.count()) + " us after command " + std::to_string(command);
    }
};

// Kills a child at its kill moment unless told the run is over first.
class Killer {
public:
    Killer(zorvel_test::GameProcess& game, KillMoment at)
        : at_(at), armed_(at.command == 0), thread_([this, &game] {
              std::unique_lock lock(m_);
              cv_.wait(lock, [this] { return done_ || armed_; });
              if (!cv_.wait_for(lock, at_.delay, [this] { return done_; })) {
                  firedDuring = sent_;
                  fired = true;
                  game.kill();
              }
          }) {}
    ~Killer() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    // Called as each command goes to the game.
    void sending() {
        std::lock_guard lock(m_);
        ++sent_;
        if (sent_ == at_.command) {
            armed_ = true;
            cv_.notify_all();
        }
    }
    std::atomic<bool> fired{false};
    int firedDuring = 0;  // commands sent when the kill came (read once the killer is gone)

private:
    const KillMoment at_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false, armed_ = false;
    int sent_ = 0;
    std::thread thread_;
};

struct LaneResult {
    int kills = 0, rounds = 0, starts = 0;
    std::vector<std::string> faults;
    std::filesystem::path kept;  // the data directory a fault was found on, left for a look
};

// Plays from `dir` as it stands until `completed` levels are done, and closes the game cleanly.
void playUntil(const std::filesystem::path& dir, long long completed) {
    zorvel_test::GameProcess game(ZORVEL_GAME_BINARY, dir);
    Autopilot pilot([&game](const std::string& line) { return game.run(line); }, dir);
    for (int steps = 0; steps < 600 && pilot.completed() < completed; ++steps) pilot.step();
    ASSERT_EQ(pilot.completed(), completed);
    pilot.step();  // on to the level end's Continue
    EXPECT_EQ(game.finish(), 0);
}

void runLane(int lane, unsigned seed, int quota, const std::filesystem::path& root,
             const std::filesystem::path& start, LaneResult& result) {
    std::mt19937 random(seed + static_cast<unsigned>(lane) * 7919u);
    auto draw = [&random] {
        KillMoment at;
        if (std::uniform_int_distribution<int>(1, kStartShare)(random) == 1) {
            at.delay = std::chrono::microseconds(
                std::uniform_int_distribution<int>(0, kStartWindowMs * 1000)(random));
        } else {
            at.command = std::uniform_int_distribution<int>(1, kCommandSpan)(random);
            at.delay =
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, kCommandWindowUs)(random));
        }
        return at;
    };
    const Tally goal = packOne(static_cast<int>(kGoal));
    while (result.kills < quota && result.faults.empty()) {
        const int round = result.rounds++;
        const auto dir = root / ("lane" + std::to_string(lane) + "-round" + std::to_string(round));
        std::filesystem::copy(start, dir, std::filesystem::copy_options::recursive);
        Seen acked = read(dir / "zorvel.db");
        std::string ackedRows = dbText(dir / "zorvel.db");
        bool reached = false;
        std::string history;
        // Everything a fault needs to be understood without running it again.
        auto fault = [&](int attempt, const std::string& what, const std::string& context) {
            result.faults.push_back("lane " + std::to_string(lane) + " (seed " + std::to_string(seed) +
                                    "), round " + std::to_string(round) + ", start " +
                                    std::to_string(attempt) + ": " + what +
                                    "\n  kills before this start:" + (history.empty() ? " none" : history) +
                                    "\n  the database acknowledged before:" + ackedRows +
                                    "\n  the database now:" + dbText(dir / "zorvel.db") + context);
            result.kept = dir;
        };
        for (int attempt = 0; !reached && result.faults.empty(); ++attempt) {
            if (attempt > 400) {
                fault(attempt, "the journey made no way in 400 starts", "");
                break;
            }
            zorvel_test::GameProcess game(ZORVEL_GAME_BINARY, dir);
            ++result.starts;
            const bool willKill = result.kills < quota;
            const KillMoment at = willKill ? draw() : KillMoment{.command = -1};
            std::string lastStep = "the start", failure;
            Trace trace;
            bool killed = false;
            int firedDuring = 0;
            {
                Killer killer(game, at);
                Autopilot pilot(
                    [&game, &trace, &killer](const std::string& line) {
                        killer.sending();
                        return trace.run(game, line);
                    },
                    dir);
                try {
                    for (int steps = 0; steps < 600; ++steps) {
                        lastStep = pilot.step();
                        trace.add("step: " + lastStep);
                        // The step's mark came back: what the database holds now is acknowledged.
                        const Seen now = read(dir / "zorvel.db");
                        if (now.completed >= kGoal) {
                            reached = true;
                            break;
                        }
                        acked = now;
                        ackedRows = dbText(dir / "zorvel.db");
                    }
                    if (!reached) failure = "600 steps without reaching the goal, last: " + lastStep;
                } catch (const zorvel_test::DriverStopped& e) {
                    if (!killer.fired)
                        failure = "the game stopped unkilled after " + lastStep + ": " + e.what();
                } catch (const std::exception& e) {
                    if (!killer.fired) failure = "after " + lastStep + ": " + e.what();
                }
                killed = killer.fired;
                firedDuring = killer.firedDuring;
            }
            game.kill();
            const int status = game.finish();
            const std::string where =
                (killed ? "killed " + at.text() + " (in command " + std::to_string(firedDuring) + "), after "
                        : std::string(willKill ? "not killed (" + at.text() + "), after "
                                               : "ran unkilled after ")) +
                lastStep;
            const std::string context = "\n  this start " + where + ", exit status " +
                                        std::to_string(status) + "\n  the game's log:\n" + game.stderrText() +
                                        "\n  the start's last commands and screens:" + trace.text();
            if (!failure.empty()) {
                fault(attempt, failure, context);
                break;
            }
            if (killed) ++result.kills;
            if (reached && !killed) break;
            // What the next start will find.
            const Seen now = read(dir / "zorvel.db");
            if (now.coins < acked.coins || now.scores < acked.scores ||
                now.guessedWords < acked.guessedWords || now.completed < acked.completed)
                fault(attempt, where + ": progress went back", context);
            const Tally bound = packOne(static_cast<int>(now.completed) + 1);
            if (now.guessedWords > bound.words || now.scores > 10 * bound.tiles)
                fault(attempt, where + ": more credited than the words there are to find", context);
            history += "\n    " + where + ": words " + std::to_string(now.guessedWords) + ", scores " +
                       std::to_string(now.scores) + ", completed " + std::to_string(now.completed);
            acked = now;
            ackedRows = dbText(dir / "zorvel.db");
        }
        if (!result.faults.empty()) break;
        // At the end every word of the finished levels is credited exactly once.
        const Seen end = read(dir / "zorvel.db");
        if (end.guessedWords != goal.words)
            fault(0,
                  "round end: " + std::to_string(end.guessedWords) + " words credited for " +
                      std::to_string(goal.words),
                  "");
        if (end.scores != 10 * goal.tiles)
            fault(0,
                  "round end: scores " + std::to_string(end.scores) + " for " + std::to_string(goal.tiles) +
                      " tiles",
                  "");
        if (!result.faults.empty()) break;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

TEST(GameKill, JourneysKilledAtRandomMomentsLoseNothingAndCanAlwaysGoOn) {
    unsigned seed = 20261223;
    if (const char* s = std::getenv("ZORVEL_KILL_SEED"))
        seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::printf("kill seed %u (ZORVEL_KILL_SEED to change it)\n", seed);
    const auto root = std::filesystem::temp_directory_path() / ("zorvel-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);

    // A player past the tutorial: the first start and level 1 played through without a kill.
    const auto start = root / "start";
    playUntil(start, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    std::vector<LaneResult> results(kLanes);
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane)
        lanes.emplace_back(runLane, lane, seed, (kKills + kLanes - 1) / kLanes, root, start,
                           std::ref(results[static_cast<size_t>(lane)]));
    for (auto& t : lanes) t.join();

    int kills = 0, rounds = 0, starts = 0;
    bool kept = false;
    for (const auto& r : results) {
        kills += r.kills;
        rounds += r.rounds;
        starts += r.starts;
        for (const auto& f : r.faults)
            ADD_FAILURE() << f << "\n  its data directory is kept: " << r.kept.string();
        kept = kept || !r.faults.empty();
    }
    std::printf("%d kills over %d journeys (%d starts of the game)\n", kills, rounds, starts);
    EXPECT_GE(kills, 200);
    std::error_code ec;
    if (!kept) std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace journey_test

namespace journey_test {
namespace {

using KilledMidWord = JourneyTest;

// The place of a fault the kill test found: a kill between the taps of a word on level 3 leaves
// the word half spelt, and the next start shows level 3's bubble over it. The player closes the
// bubble first, then takes the word back and plays the level out.
TEST_F(KilledMidWord, OnLevelThreeTheNextStartsBubbleComesFirstAndTheLevelPlaysOut) {
    start();
    acceptAndGiveAge();
    EXPECT_THROW(run("back"), zorvel_test::DriverStopped);
    ASSERT_EQ(game->finish(), 0);
    zorvel_test::execSql(db(),
                         "BEGIN;"
                         "UPDATE level SET open = 1, completed = 1 WHERE pack = 1 AND level < 3;"
                         "UPDATE level SET open = 1 WHERE pack = 1 AND level = 3;"
                         "UPDATE settings SET value = 3 WHERE name = 'lastLevelPlayed';"
                         "COMMIT;");

    start();
    Autopilot pilot([this](const std::string& line) { return run(line); }, dir);
    zorvel_test::Screen s = look();
    for (int steps = 0;
         steps < 40 && !(s.current == "gameScene" && s.overlay.empty() && s.canTap("wordCell1")); ++steps) {
        // A screen still appearing is looked at again, not played on.
        if (s.appearing)
            advance(100);
        else
            pilot.step();
        s = look();
    }
    ASSERT_TRUE(s.canTap("wordCell1")) << s.current << " / " << s.overlay;
    const auto level = words(1, 3);
    ASSERT_FALSE(level.empty());
    int first = 0;
    for (const auto& t : s.tiles)
        if (!first && t.free && t.text == level.front().front()) first = t.index;
    ASSERT_NE(first, 0);
    run("tapName wordCell" + std::to_string(first));
    ASSERT_NE(query("SELECT instr(loadData, '\"isSelection\":true') FROM level WHERE pack = 1 AND level = 3"),
              0)
        << "the half-spelt word is stored";
    game->kill();
    game->finish();

    start();
    Autopilot again([this](const std::string& line) { return run(line); }, dir);
    bool bubble = false;
    for (int steps = 0; steps < 60 && again.completed() < 3; ++steps) {
        bubble = bubble || look().overlay == "help5";
        ASSERT_NO_THROW(again.step());
    }
    EXPECT_TRUE(bubble) << "level 3's bubble came up over the half-spelt word";
    EXPECT_EQ(again.completed(), 3);
    EXPECT_EQ(setting("guessedWords"), static_cast<long long>(level.size()));
}

}  // namespace
}  // namespace journey_test
