/*
 * Counts found words in gv() and the settings table, and marks an achievement in memory, in its
 * table and at the game network when the count equals a threshold. One shared checker caches the
 * flags, so code that changes the table elsewhere must call reload.
 */
#include "scripts/game/achChecker.h"

#include <memory>

#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {
std::unique_ptr<AchChecker>& instance() {
    static std::unique_ptr<AchChecker> checker;
    return checker;
}
}  // namespace

AchChecker& achChecker() {
    auto& p = instance();
    if (!p) p = std::make_unique<AchChecker>();
    return *p;
}

void resetAchChecker() {
    instance().reset();
}

const std::vector<int>& AchChecker::flags() {
    // An empty table also counts as read, since the optional then holds an empty vector.
    if (!open_) open_ = db().readAllValueFromAchTable();
    return *open_;
}

void AchChecker::checkAch1to5(const std::string& gameType, int completed) {
    auto& values = gv();
    if (gameType != values.standartName || completed != 0) return;
    // Fills open_, which the loop dereferences.
    flags();
    values.guessedWords += 1;
    db().writeOneValueToSettingsTbl("guessedWords", values.guessedWords);
    // Only the exact count unlocks, so a counter restored past a threshold never catches up.
    for (size_t i = 0; i < values.ach1to5Max.size(); ++i) {
        if (values.ach1to5Max[i] != values.guessedWords) continue;
        if (i < open_->size() && (*open_)[i] != 0) continue;
        // Three stored flags and i = 4 grow the list to five, the new ones 0.
        if (i >= open_->size()) open_->resize(i + 1, 0);
        (*open_)[i] = 1;
        const int number = static_cast<int>(i) + 1;
        db().writeOneValueToAchTbl(number, 1);
        if (values.gn) values.gn->unlockAchievement(number);
        return;
    }
}

}  // namespace zorvel
