// The upgrade of the working copy to a newer shipped content version, keeping the player's
// progress. The new working copy is assembled beside the old one and renamed over it only once
// it is complete, so a crash at any moment leaves either the untouched old copy (and the upgrade
// runs again at the next start) or the finished new one.

#include <algorithm>
#include <functional>

#include "platform/database.h"
#include "scripts/data/db.h"

namespace zorvel {

namespace {

// Saved states that no longer fit levels whose content changed, by the old content version.
struct StaleStates {
    std::function<bool(std::int64_t)> appliesTo;
    int pack;
    std::vector<int> levels;
    std::int64_t changedIn = 0;  // the content version that changed them: a file older than that keeps them
};

// Levels `first` to 30, the last of every shipped pack.
std::vector<int> levelsFrom(int first) {
    std::vector<int> levels;
    for (int level = first; level <= 30; ++level) levels.push_back(level);
    return levels;
}

const std::vector<StaleStates>& staleStates() {
    static const std::vector<StaleStates> rules = {
        {[](std::int64_t o) { return o <= 6; }, 1, {8, 19}},
        {[](std::int64_t o) { return o <= 6; }, 2, {14, 27}},
        {[](std::int64_t o) { return o <= 8; }, 1, {4, 5, 6, 12, 16, 18, 19, 20, 22, 23, 25, 26, 27, 28, 30}},
        {[](std::int64_t o) { return o <= 8; },
         2,
         {4, 5, 7, 10, 11, 12, 14, 15, 17, 18, 20, 22, 23, 25, 26, 29, 30}},
        {[](std::int64_t o) { return o <= 8; }, 3, {3, 4, 6, 9, 10, 14, 17, 20, 29, 30}},
        {[](std::int64_t o) { return o <= 13; }, 1, {19}},
        {[](std::int64_t o) { return o <= 13; }, 2, {16}},
        {[](std::int64_t o) { return o <= 13; }, 3, {10}},
        {[](std::int64_t o) { return o <= 13; }, 4, {13}},
        {[](std::int64_t o) { return o < 20; }, 1, {1, 2, 3, 4, 5}},
        {[](std::int64_t o) { return o < 23; }, 3, {29}},
        {[](std::int64_t o) { return o < 23; }, 7, {3}},
        // Levels whose words were replaced (clashing pictures, names a child says otherwise); a level
        // whose words stayed keeps its state, whose tiles still spell them.
        {[](std::int64_t o) { return o < 27; }, 1, {6, 10, 18, 19}, 27},
        {[](std::int64_t o) { return o < 27; }, 3, {3, 6, 7, 9, 10, 12, 15, 18, 21, 24, 25, 27, 28, 30}, 27},
        {[](std::int64_t o) { return o < 27; }, 5, {7, 15, 19, 23}, 27},
        {[](std::int64_t o) { return o < 27; },
         6,
         {5, 8, 9, 12, 14, 15, 18, 19, 20, 21, 23, 24, 25, 26, 29},
         27},
        {[](std::int64_t o) { return o < 27; }, 7, {1, 7, 10, 13, 16, 19, 22, 25, 28}, 27},
        {[](std::int64_t o) { return o < 27; }, 8, {5, 7, 13, 27, 28}, 27},
        // Levels drawn again for variety, shorter words in pack 1 and captions that say what the
        // things share: pack 1 kept only its first three levels, pack 2 changed four, packs 3 to 8 all.
        {[](std::int64_t o) { return o < 28; }, 1, levelsFrom(4), 28},
        {[](std::int64_t o) { return o < 28; }, 2, {4, 7, 20, 23}, 28},
        {[](std::int64_t o) { return o < 28; }, 3, levelsFrom(1), 28},
        {[](std::int64_t o) { return o < 28; }, 4, levelsFrom(1), 28},
        {[](std::int64_t o) { return o < 28; }, 5, levelsFrom(1), 28},
        {[](std::int64_t o) { return o < 28; }, 6, levelsFrom(1), 28},
        {[](std::int64_t o) { return o < 28; }, 7, levelsFrom(1), 28},
        {[](std::int64_t o) { return o < 28; }, 8, levelsFrom(1), 28},
    };
    return rules;
}

}  // namespace

void Db::upgradeIfNeeded(engine::Database& shipped) {
    if (!conn_) return;
    const std::int64_t oldVersion = readDBVersion(*conn_);
    const std::int64_t newVersion = readDBVersion(shipped);
    engine::StorageFault fault = engine::StorageFault::none;
    if (oldVersion < newVersion)
        fault = upgrade(oldVersion, newVersion);
    else if (lacksShippedTable(shipped))
        fault = upgrade(oldVersion, std::max(oldVersion, newVersion), true);
    else
        return;
    // The old copy is still whole, but it does not fit this release's content: stop rather than
    // play on with it.
    if (fault != engine::StorageFault::none) stop(fault, "cannot upgrade the database");
    if (fault = openWorking(); fault != engine::StorageFault::none)
        stop(fault, "cannot open the upgraded database");
}

engine::StorageFault Db::upgrade(std::int64_t oldVersion, std::int64_t newVersion, bool always) {
    const std::filesystem::path working = workingPath();

    const Settings settings = readAllValueFromSettingsTable();
    const std::vector<int> achievements = readAllValueFromAchTable();
    const std::vector<PackRow> packs = readPackAllString();
    const std::vector<LevelRow> levels = readLevelAllString();
    std::optional<std::vector<ThemeRow>> themes;
    if (checkTableExists("themes")) themes = readAllValueFromThemesTable();

    // Assembled under a name of its own, so two starts can never write into each other's copy.
    const auto staged = engine::stageCopy(shippedPath(), working);
    if (!staged) return engine::lastFileFault();
    // Very old content versions start the player again from the shipped state.
    if (newVersion > 5 || always) {
        engine::StorageFault fault = engine::StorageFault::none;
        auto fresh = engine::Database::open(*staged, engine::Database::Mode::ReadWrite, &fault);
        // A rollback journal with full flushes: once the commit returns, the staged file is
        // complete on disk and has no side file that would have to travel with it.
        if (fresh && !fresh->useRollbackJournalFull()) fault = fresh->lastFault();
        if (!fresh || fault != engine::StorageFault::none) {
            fresh.reset();
            engine::removeDatabaseFile(*staged);
            return fault == engine::StorageFault::none ? engine::StorageFault::io : fault;
        }
        std::swap(conn_, fresh);  // the operations below write into the staged file
        bool ok = conn_->beginTransaction();
        if (ok) carryAndRepair(oldVersion, settings, achievements, packs, levels, themes);
        ok = ok && conn_->commit();
        if (!ok) {
            fault = conn_->commitFault();
            if (fault == engine::StorageFault::none) fault = conn_->lastFault();
            if (conn_->inTransaction()) conn_->rollback();
        }
        std::swap(conn_, fresh);
        fresh.reset();
        if (!ok) {
            engine::removeDatabaseFile(*staged);
            return fault == engine::StorageFault::none ? engine::StorageFault::io : fault;
        }
    }
    // Closing the last connection folds the write-ahead log into the old file and deletes it;
    // the wrapper refuses to install over a file whose log is still there.
    conn_.reset();
    if (!engine::installDatabaseFile(*staged, working)) {
        const engine::StorageFault fault = engine::lastFileFault();
        engine::removeDatabaseFile(*staged);
        return fault;
    }
    return engine::StorageFault::none;
}

void Db::carryAndRepair(std::int64_t oldVersion, const Settings& settings,
                        const std::vector<int>& achievements, const std::vector<PackRow>& packs,
                        const std::vector<LevelRow>& levels,
                        const std::optional<std::vector<ThemeRow>>& themes) {
    writeAllValueFromArrayToSettings(settings);
    writeAllValueFromArrayToAch(achievements);
    writeAllValueFromArrayToPack(packs);
    writeAllValueFromArrayToLevel(levels);
    if (themes) writeAllValueFromArrToThemes(*themes);

    // Re-open the next level where an older release left it closed after its predecessor was
    // completed.
    for (size_t i = 1; i < levels.size(); ++i) {
        const LevelRow& level = levels[i];
        if (level.completed || level.open || !levels[i - 1].completed) continue;
        openLevel(level.pack, level.level);
        auto carried =
            std::find_if(packs.begin(), packs.end(), [&](const PackRow& p) { return p.id == level.pack; });
        if (carried == packs.end() || !carried->open) {
            openPack(level.pack);
            if (level.pack > 1) completedPack(level.pack - 1);
        }
        break;
    }

    const std::int64_t newVersion = readDBVersion(*conn_);
    for (const StaleStates& rule : staleStates()) {
        if (!rule.appliesTo(oldVersion) || newVersion < rule.changedIn) continue;
        for (int level : rule.levels) setLoadData(rule.pack, level, "NULL");
    }

    // A player who had finished every old pack gets the first newly added one.
    const size_t oldPacks = packs.size();
    if (oldPacks > 0 && oldPacks < readPackAllString().size() && packs.back().completed) {
        const int next = static_cast<int>(oldPacks) + 1;
        writeOneValueToSettingsTbl("lastPackPlayed", next);
        writeOneValueToSettingsTbl("lastLevelPlayed", 1);
        openPack(next);
        openLevel(next, 1);
    }
}

}  // namespace zorvel
