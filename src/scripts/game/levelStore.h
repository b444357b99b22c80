#pragma once
// What a level in play writes to the database: its saved state, and each find with its credit
// (and, after the last word, the completion) in one transaction, so a kill at any moment keeps
// either the whole find or none of it.

#include <cstdint>
#include <string>

#include "scripts/game/levelModel.h"

namespace zorvel {

class LevelStore {
public:
    struct Fields {
        std::string gameType;
        bool standart = true;
        int pack = 0;
        int level = 0;
        int completed = 0;
        std::vector<int> levelsAtPack{};
    };
    // The player's totals after a find that was stored.
    struct Credit {
        std::int64_t scores = 0;
        std::int64_t coins = 0;
        int points = 0;  // what the find added
        int gained = 0;
    };

    explicit LevelStore(Fields fields) : f_(std::move(fields)) {}

    // Writes the state of a pack level played for the first time, outside the tutorial; true
    // when that is not asked for or the write landed.
    bool save(const LevelState& state, bool tutorial) const;
    // The find with the state after it and its credit from the totals given; after the last word
    // of a pack level the completion too. Nothing when it did not commit (all of it rolled back).
    std::optional<Credit> landFind(const FoundWord& found, const LevelState& after, bool tutorial,
                                   std::int64_t scores, std::int64_t coins) const;
    // The completion alone, for a state with every word found loaded from an earlier build.
    bool landCompletion() const;
    // A spend of `change` coins leaving `coins`.
    void writeCoins(std::int64_t coins, int change) const;
    // The totals as stored, after a find that was not.
    Credit reread() const;
    Completion completion() const { return planCompletion(f_.pack, f_.level, f_.levelsAtPack); }

private:
    void writeCompletion() const;
    Fields f_;
};

}  // namespace zorvel
