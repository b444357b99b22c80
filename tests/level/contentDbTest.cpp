// Random play on levels of the built game database, when the content build has made one.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/database.h"
#include "playProperty.h"

namespace zorvel {
namespace {

// Rows are gathered into levels first, then 80 plays each pick a level at random, so one level may
// come up more than once.
TEST(PlayProperty, ShippedDatabaseLevels) {
    const std::filesystem::path file = std::filesystem::path(ZORVEL_ASSETS_DIR) / "zorvel.db";
    if (!engine::databaseFileExists(file))
        GTEST_SKIP() << file << " is not built yet (the content build makes it)";
    auto db = engine::Database::open(file, engine::Database::Mode::ReadOnly);
    ASSERT_TRUE(db) << file;
    // Rows come in rowid order, which fixes the order of the words within a level. Each row adds
    // one word and one slogs value, so equal indexes belong together.
    auto* rows = db->prepare("SELECT pack, level, word, slogs FROM word ORDER BY rowid");
    ASSERT_NE(rows, nullptr) << "no word table in " << file;
    std::map<std::pair<int64_t, int64_t>, test::LevelWords> byLevel;
    while (rows->step()) {
        auto& level = byLevel[{rows->columnInt(0), rows->columnInt(1)}];
        level.name =
            "pack " + std::to_string(rows->columnInt(0)) + " level " + std::to_string(rows->columnInt(1));
        level.words.push_back(rows->columnText(2));
        level.slogs.push_back(rows->columnText(3));
    }
    rows->reset();
    // The pick below draws from 0 to size() - 1, which would wrap around on an empty list.
    ASSERT_FALSE(byLevel.empty());
    std::vector<test::LevelWords> levels;
    for (auto& [key, level] : byLevel) levels.push_back(std::move(level));

    // The seed is new on each run. The trace prints it with a failure, and putting that number
    // here repeats the same picks.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("sample seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int play = 0; play < 80; ++play) {
        const auto& level = levels[std::uniform_int_distribution<size_t>(0, levels.size() - 1)(rng)];
        test::playLevelProperty(level, rng());
        // A fatal assertion inside playLevelProperty only returns from that function, so the loop
        // has to stop itself.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace zorvel
