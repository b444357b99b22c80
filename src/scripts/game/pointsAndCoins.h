#pragma once
// The player's points and coins as a level in play shows them on its tool bar: a credit counts
// up by one at a time over about 0.9 s, a spend shows at once. The totals are the ones last
// written to the settings; the level store writes them.

#include <cstdint>

#include "platform/timeline.h"
#include "scripts/game/toolBar.h"

namespace zorvel {

class PointsAndCoins {
public:
    PointsAndCoins(toolBar& bar, std::int64_t coins, std::int64_t scores);
    ~PointsAndCoins();
    PointsAndCoins(const PointsAndCoins&) = delete;
    PointsAndCoins& operator=(const PointsAndCoins&) = delete;

    void show();
    // New totals after a credit of `points` and `coins`, counted up from the old ones.
    void credit(std::int64_t scores, int points, std::int64_t coins, int gained);
    // Totals that show at once (a spend, a balance read back).
    void setCoins(std::int64_t coins);
    void set(std::int64_t coins, std::int64_t scores);
    std::int64_t coins() const { return coins_; }
    std::int64_t scores() const { return scores_; }
    void deleteSelf();

private:
    void countUp(engine::TimerId& timer, std::int64_t from, int steps, void (toolBar::*show)(long long));

    toolBar& bar_;
    std::int64_t coins_ = 0, scores_ = 0;
    engine::TimerId pointsTimer_ = 0, coinsTimer_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace zorvel
