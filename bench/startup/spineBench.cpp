// Start-up spine benchmarks, each against a baseline measured in the same run, interleaved:
// - a real save of a level in play (`saveGame` of the level play object: the word panel's and the
//   grid's state and the remaining words gathered, encoded as JSON and written into the level's
//   row) against a bare write of exactly the bytes that save stored, into the same row with the
//   same statement and the same transaction discipline (one autocommitted UPDATE on the same
//   connection); on a level of the median size and on the largest, one word found and a syllable
//   of the next selected; goal at most 1.2x;
// - a start that upgrades an older copy of the shipped database against a start on a copy of the
//   current version holding the same progress plus a durable copy of the shipped file (the file
//   the upgrade assembles the new copy in); both copy their starting file into place first. What
//   is left to the upgrade: reading the progress, writing it into the new copy in one durable
//   commit, installing it and opening it again; goal at most 3x.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/startup/gameDbFixture.h"
#include "benchReport.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/display.h"
#include "platform/globals.h"
#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/registry.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/levelState.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSaveGoal = 1.2;
constexpr double kUpgradeGoal = 3.0;

// Median of `rounds` timings of `body`, each repeated `inner` times, in microseconds per call.
double medianMicros(int rounds, int inner, const std::function<void()>& body) {
    std::vector<double> t;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < inner; ++i) body();
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / inner);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Compared {
    double measured = 0, baseline = 0, lo = 0, hi = 0;  // medians, and the spread of the passes' ratios
};

// Passes of the measured side and its baseline one after the other, so drift hits both alike.
Compared interleaved(int passes, int rounds, int inner, const std::function<void()>& measured,
                     const std::function<void()>& baseline) {
    std::vector<double> m, b, r;
    for (int pass = 0; pass < passes; ++pass) {
        b.push_back(medianMicros(rounds, inner, baseline));
        m.push_back(medianMicros(rounds, inner, measured));
        r.push_back(m.back() / b.back());
    }
    auto mid = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {mid(m), mid(b), *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end())};
}

std::filesystem::path shippedDatabase(const zorvel::testing::TempDir& dir) {
    fs::path shipped = fs::path(ZORVEL_ASSETS_DIR) / "zorvel.db";
    if (fs::exists(shipped)) return shipped;
    std::printf("(no shipped database in the asset tree: using a fixture)\n");
    zorvel::testing::buildGameDb(dir / "fixture.db", {});
    return dir / "fixture.db";
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "spine bench: %s\n", why.c_str());
    std::exit(1);
}

// Taps the tiles of word `w` of the level in play, syllable by syllable.
void tapWord(zorvel::game& g, int w, int syllables) {
    for (int k = 1; k <= syllables; ++k)
        for (const auto& c : g.grid().getCells())
            if (c->getWordIndex() == w && c->getSlogAtWordInx() == k && !c->getIsGuess()) {
                const auto p = c->getImgGroup()->localToContent({0, 0});
                engine::app().runCommand("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
                break;
            }
}

int syllablesOf(zorvel::game& g, int w) {
    int n = 0;
    for (const auto& c : g.grid().getCells())
        if (c->getWordIndex() == w) n = std::max(n, c->getSlogAtWordInx());
    return n;
}

// A level in play with one word found and the first syllable of the next one selected, saved by
// the game itself, against writing the bytes it stored.
void saveOf(int pack, int level, const char* which) {
    using namespace zorvel;
    engine::scenes().gotoScene(
        "gameScene",
        {.params = {{"gameType", "standart"}, {"pack", pack}, {"level", level}, {"completed", 0}}});
    engine::app().advance(4000);  // until the grid has come in and the tiles take taps
    auto* scene = dynamic_cast<gameScene*>(engine::scenes().findScene("gameScene"));
    if (!scene || !scene->getGame()) fail("the level did not open");
    game& g = *scene->getGame();
    if (!g.isStandart() || g.helpMode()) fail("the level is not a plain level");
    tapWord(g, 1, syllablesOf(g, 1));
    engine::app().advance(2500);
    tapWord(g, 2, 1);
    engine::app().advance(500);
    if (g.remainingWords().empty() || g.remainingWords()[0]) fail("the first word was not found");

    engine::Database& conn = *db().connection();
    auto stored = [&] {
        engine::DbStatement* s = conn.prepare("SELECT loadData FROM level WHERE pack = ? AND level = ?");
        s->bindAll(pack, level);
        std::string text = s->step() ? s->columnText(0) : "";
        s->reset();
        return text;
    };
    conn.run("UPDATE level SET loadData = 'NULL' WHERE pack = ? AND level = ?", pack, level);
    g.saveGame();
    const std::string bytes = stored();
    const std::string gathered =
        encodeLevelState({g.panel().getState(), g.grid().getState(), g.remainingWords()});
    if (bytes != gathered) fail("the save did not store the level's state");

    // The statement the save runs, bound and stepped without the module's checks around it.
    const char* sql = "UPDATE level SET loadData = ? WHERE pack = ? AND level = ?";
    auto bare = [&] {
        engine::DbStatement* s = conn.prepare(sql);
        s->bindAll(bytes, pack, level);
        while (s->step()) {
        }
        s->reset();
    };
    auto save = [&] { g.saveGame(); };
    const Compared c = interleaved(5, 15, 100, save, bare);
    std::printf(
        "a save of %s (pack %d level %d, %zu tiles, %zu bytes of JSON): %.1f us; a bare write of the same "
        "bytes: "
        "%.1f us; ratio %.3f (passes %.3f to %.3f), goal at most %.1f\n",
        which, pack, level, g.grid().getCells().size(), bytes.size(), c.measured, c.baseline,
        c.measured / c.baseline, c.lo, c.hi, kSaveGoal);
    bench_report::ratio(std::string("save of ") + which + " / bare write of its bytes", c.measured,
                        c.baseline, kSaveGoal);
    // The same bytes through the database module alone: what its checks around the write cost.
    auto module = [&] { db().setLoadData(pack, level, bytes); };
    const Compared m = interleaved(5, 15, 100, module, bare);
    std::printf(
        "  the database module's write of those bytes: %.1f us against %.1f us; ratio %.3f (passes %.3f to "
        "%.3f), goal at most %.1f\n",
        m.measured, m.baseline, m.measured / m.baseline, m.lo, m.hi, kSaveGoal);
    bench_report::ratio(std::string("module write of ") + which + " / bare write", m.measured, m.baseline,
                        kSaveGoal);
    engine::scenes().gotoScene("parked");
    engine::scenes().removeScene("gameScene");
}

void savedState(const fs::path& data) {
    using namespace zorvel;
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 5;
    engine::app().startHeadless(o);
    engine::globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
    registerAllScenes();
    rebuildGv();
    countStartAndReadFlags();  // the database opened as a start opens it
    db().writeOneValueToSettingsTbl("firstPlay", 1);
    engine::scenes().registerScene("parked", [] { return std::make_unique<engine::Scene>(); });
    // A level of the median size among the shipped ones, and the largest.
    saveOf(3, 28, "a median level");
    saveOf(8, 29, "the largest level");
    engine::scenes().removeAll();
    resetDb();
    engine::app().shutdown();
}

void upgrade(const fs::path& work) {
    using namespace zorvel;
    testing::TempDir dir;
    const fs::path shipped = shippedDatabase(dir);
    const fs::path working = work / "zorvel.db";
    // The same progress in an older copy and in one of the current version.
    auto progressed = [&](const fs::path& file, bool older) {
        fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
        auto old = engine::Database::open(file, engine::Database::Mode::ReadWrite);
        if (older) old->exec("UPDATE settings SET value = value - 2 WHERE name = 'versionDB'");
        old->exec("UPDATE level SET completed = 1 WHERE pack = 1");
        old->exec("UPDATE level SET loadData = '{\"x\":1}' WHERE pack = 2");
    };
    progressed(work / "old.db", true);
    progressed(work / "current.db", false);
    auto start = [&](const fs::path& from) {
        engine::removeDatabaseFile(working);
        fs::copy_file(from, working);
        resetDb();
        db().setPaths(shipped, working);
        db().openAllDB();
        resetDb();
    };
    auto upgrading = [&] { start(work / "old.db"); };
    auto plain = [&] {
        start(work / "current.db");
        if (!engine::copyFileDurably(shipped, work / "copy.db")) fail("cannot copy the shipped database");
    };
    // The upgrade did run: the copy it leaves has the current version and the progress.
    upgrading();
    {
        auto after = engine::Database::open(working, engine::Database::Mode::ReadOnly);
        auto shippedDb = engine::Database::open(shipped, engine::Database::Mode::ReadOnly);
        const char* version = "SELECT value FROM settings WHERE name = 'versionDB'";
        if (after->queryInt(version) != shippedDb->queryInt(version) ||
            after->queryInt("SELECT COUNT(*) FROM level WHERE pack = 1 AND completed = 0") != 0)
            fail("the upgrade did not carry the progress into the current version");
    }
    const Compared c = interleaved(3, 5, 3, upgrading, plain);
    std::printf(
        "a start upgrading the database: %.2f ms; a start on a current copy plus a durable copy of the "
        "shipped "
        "file: %.2f ms; ratio %.2f (passes %.2f to %.2f), goal at most %.1f\n",
        c.measured / 1000, c.baseline / 1000, c.measured / c.baseline, c.lo, c.hi, kUpgradeGoal);
    bench_report::ratio("start with the upgrade / start on a current copy + durable copy", c.measured,
                        c.baseline, kUpgradeGoal);
}

}  // namespace

int main() {
    // The benchmark measures the disk the game would use, not a memory file system.
    const fs::path work = fs::temp_directory_path() / ("zorvel-bench-" + std::to_string(::getpid()));
    fs::create_directories(work / "play");
    fs::create_directories(work / "upgrade");
    savedState(work / "play");
    upgrade(work / "upgrade");
    fs::remove_all(work);
    return 0;
}
