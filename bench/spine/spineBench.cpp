// Start-up spine benchmarks, each against a baseline measured in the same run:
// - one saved-state write (4 KB of JSON into loadData) through the db module against a bare
//   prepared UPDATE of the same bytes on the same connection;
// - the full upgrade of the shipped database against a plain durable copy of the same file.
// Prints the times and their ratios.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../tests/spine/gameDbFixture.h"
#include "platform/database.h"
#include "scripts/db.h"

namespace {

using Clock = std::chrono::steady_clock;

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

std::filesystem::path shippedDatabase(const zorvel::testing::TempDir& dir) {
    std::filesystem::path shipped = std::filesystem::path(ZORVEL_ASSETS_DIR) / "zorvel.db";
    if (std::filesystem::exists(shipped)) return shipped;
    std::printf("(no shipped database in the asset tree: using a fixture)\n");
    zorvel::testing::buildGameDb(dir / "fixture.db", {});
    return dir / "fixture.db";
}

}  // namespace

int main() {
    using namespace zorvel;
    testing::TempDir dir;
    // The benchmark measures the disk the game would use, not a memory file system.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("zorvel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const std::filesystem::path shipped = shippedDatabase(dir);
    const std::filesystem::path working = work / "zorvel.db";

    // ---- Saved-state write ----
    db().setPaths(shipped, working);
    db().openAllDB();
    const std::string json = "{\"cells\":\"" + std::string(4096 - 12, 'a') + "\"}";
    std::string variant = json;
    int n = 0;
    auto next = [&]() -> const std::string& {
        variant[10] = static_cast<char>('a' + (++n % 26));  // a different text each time
        return variant;
    };
    engine::Database& conn = *db().connection();
    const char* sql = "UPDATE level SET loadData = ? WHERE pack = ? AND level = ?";
    auto bare = [&] {
        engine::DbStatement* s = conn.prepare(sql);
        s->bindAll(next(), 1, 1);
        while (s->step()) {
        }
        s->reset();
    };
    auto module = [&] { db().setLoadData(1, 1, next()); };
    double bareUs = 0, moduleUs = 0;
    for (int pass = 0; pass < 3; ++pass) {  // interleaved, so drift hits both alike
        bareUs = medianMicros(15, 200, bare);
        moduleUs = medianMicros(15, 200, module);
    }
    std::printf(
        "saved-state write (4 KB into loadData): module %.1f us, bare update %.1f us, ratio %.3f (goal <= "
        "1.2)\n",
        moduleUs, bareUs, moduleUs / bareUs);
    resetDb();

    // ---- Full upgrade of the shipped database ----
    std::filesystem::copy_file(shipped, work / "old.db", std::filesystem::copy_options::overwrite_existing);
    {
        auto old = engine::Database::open(work / "old.db", engine::Database::Mode::ReadWrite);
        old->exec("UPDATE settings SET value = value - 2 WHERE name = 'versionDB'");
        old->exec("UPDATE level SET completed = 1 WHERE pack = 1");
        old->exec("UPDATE level SET loadData = '{\"x\":1}' WHERE pack = 2");
    }
    auto upgrade = [&] {
        engine::removeDatabaseFile(working);
        std::filesystem::copy_file(work / "old.db", working);
        resetDb();
        db().setPaths(shipped, working);
        db().openAllDB();
        resetDb();
    };
    auto reopenOnly = [&] {
        engine::removeDatabaseFile(working);
        std::filesystem::copy_file(work / "old.db", working);
        engine::copyFileDurably(shipped, work / "copy.db");
    };
    double copyUs = medianMicros(9, 3, reopenOnly);
    double upgradeUs = medianMicros(9, 3, upgrade);
    std::printf(
        "full upgrade of the shipped database: %.2f ms; a durable copy of the file alone: %.2f ms; ratio "
        "%.2f\n",
        upgradeUs / 1000, copyUs / 1000, upgradeUs / copyUs);
    std::filesystem::remove_all(work);
    return 0;
}
