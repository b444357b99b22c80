#include "scripts/game/levelStore.h"

#include <cstdio>

#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/achChecker.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {
// Set once the first play's tutorial word has been credited.
const std::string kHelpWordCredited = "helpWordCredited";
}  // namespace

bool LevelStore::save(const LevelState& state, bool tutorial) const {
    if (!f_.standart || tutorial || f_.completed != 0) return true;
    return db().setLoadData(f_.pack, f_.level, encodeLevelState(state));
}

std::optional<LevelStore::Credit> LevelStore::landFind(const FoundWord& found, const LevelState& after,
                                                       bool tutorial, std::int64_t scores,
                                                       std::int64_t coins) const {
    auto& d = db();
    const bool began = d.beginTransaction();
    // The tutorial stores nothing of the level before its hint, so a player who leaves (or is
    // killed) before the hint meets the tutorial and its first word again. That word earns its
    // credit once per first play: the mark lands in the same transaction as the credit, so
    // neither can be kept without the other. Replays run the tutorial too and keep their
    // points, which no mark holds back.
    const bool firstPlayTutorial = tutorial && f_.standart && f_.completed == 0;
    const bool credit = !firstPlayTutorial || d.readOneValueFromSettingsTbl(kHelpWordCredited) == 0;
    Credit c{.scores = scores, .coins = coins};
    if (credit) {
        achChecker().checkAch1to5(f_.gameType, f_.completed);
        c.points = found.points;
        c.scores += found.points;
        d.writeOneValueToSettingsTbl("scores", c.scores);
        // Coins are earned on a first play of a pack level and in the daily puzzle.
        if (found.coins > 0 && (!f_.standart || f_.completed == 0)) {
            c.gained = found.coins;
            c.coins += found.coins;
            d.writeOneValueToSettingsTbl("coins", c.coins);
            if (gv().gn) gv().gn->changeValue(c.gained);
        }
        if (firstPlayTutorial) d.writeOneValueToSettingsTbl(kHelpWordCredited, 1);
    }
    save(after, tutorial);
    if (found.lastWord && f_.standart) writeCompletion();
    if (began && d.commit()) return c;
    d.rollback();
    std::fprintf(stderr, "zorvel: the find of word %d was not stored and stays to find\n", found.word);
    return std::nullopt;
}

bool LevelStore::landCompletion() const {
    auto& d = db();
    const bool began = d.beginTransaction();
    writeCompletion();
    if (began && d.commit()) return true;
    d.rollback();
    return false;
}

void LevelStore::writeCoins(std::int64_t coins, int change) const {
    db().writeOneValueToSettingsTbl("coins", coins);
    if (gv().gn) gv().gn->changeValue(change);
}

LevelStore::Credit LevelStore::reread() const {
    auto& d = db();
    gv().guessedWords = static_cast<int>(d.readOneValueFromSettingsTbl("guessedWords"));
    achChecker().reload();
    return {.scores = d.readOneValueFromSettingsTbl("scores"),
            .coins = d.readOneValueFromSettingsTbl("coins")};
}

// The completion's writes, inside the caller's transaction.
void LevelStore::writeCompletion() const {
    const Completion c = completion();
    auto& d = db();
    d.completeLevel(f_.pack, f_.level);
    if (f_.completed != 0) return;
    if (c.packDone) {
        d.completedPack(f_.pack);
        if (!c.allDone) {
            d.openPack(c.nextPack);
            d.openLevel(c.nextPack, 1);
            d.writeOneValueToSettingsTbl("lastPackPlayed", c.nextPack);
            d.writeOneValueToSettingsTbl("lastLevelPlayed", 1);
        }
    } else {
        d.openLevel(f_.pack, c.nextLevel);
        d.writeOneValueToSettingsTbl("lastLevelPlayed", c.nextLevel);
    }
}

}  // namespace zorvel
