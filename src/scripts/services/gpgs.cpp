/*
 * Passes the game's calls on to the Play Games SDK, and drops them until `init` has set
 * `started_`. A successful `init` leads to `login`, and a successful `login` to `afterLogin`,
 * which evens out the achievements and opens a requested screen. The SDK answers through callbacks
 * that may outlive the wrapper, so each holds a weak reference to `alive_` and checks it before
 * touching `this`.
 */
#include "scripts/services/gpgs.h"

#include "platform/sdk/playGames.h"
#include "scripts/data/db.h"

namespace zorvel {

using engine::sdk::PlayAchievement;
using engine::sdk::playGames;

Gpgs::Gpgs() : readLocalAchievements([] { return db().readAllValueFromAchTable(); }) {}

void Gpgs::init() {
    // Set before the SDK call, because `login` returns at once while this is false, even when
    // called from the callback below.
    started_ = true;
    std::weak_ptr<int> alive = alive_;
    playGames().init([this, alive](bool isError) {
        if (!alive.expired() && !isError) login(true);
    });
}

void Gpgs::login(bool userInitiated) {
    if (!started_) return;
    std::weak_ptr<int> alive = alive_;
    playGames().login(userInitiated, [this, alive](bool isError) {
        if (!alive.expired() && !isError) afterLogin();
    });
}

// After a sign-in: open the screen the player asked for, and bring the service's achievements up
// to the local table, which is the source of truth (unlocks made while signed out were dropped).
void Gpgs::afterLogin() {
    std::weak_ptr<int> alive = alive_;
    playGames().loadAchievements(true, [this, alive](bool isError,
                                                     const std::vector<PlayAchievement>& remote) {
        if (alive.expired() || isError) return;
        const std::vector<int> local = readLocalAchievements ? readLocalAchievements() : std::vector<int>{};
        // Bounded by both lists, so a shorter or longer local table is harmless; only the value 1
        // counts as unlocked.
        for (size_t i = 0; i < local.size() && i < achievementIds.size(); ++i) {
            if (local[i] != 1) continue;
            for (const PlayAchievement& entry : remote) {
                if (entry.id != achievementIds[i]) continue;
                // With local {1, 0, 1} and only the first unlocked remotely, just number 3 is
                // sent. An id the service did not list is skipped.
                if (entry.state != "unlocked") unlockAchievement(static_cast<int>(i) + 1);
                break;
            }
        }
    });
    if (showLeaderboardAfterLogin) {
        // Cleared first, so one request opens the screen once and not again after the next
        // sign-in.
        showLeaderboardAfterLogin = false;
        showLeaderboard();
    }
    if (showAchievementsAfterLogin) {
        showAchievementsAfterLogin = false;
        showAchievements();
    }
}

bool Gpgs::isConnected() const {
    return started_ && playGames().isConnected();
}

void Gpgs::setHighScore(long long score) {
    if (started_) playGames().submitScore(leaderboardId, score);
}

void Gpgs::showLeaderboard() {
    if (started_) playGames().showLeaderboard(leaderboardId, "all time", false);
}

void Gpgs::unlockAchievement(int number) {
    if (!started_ || number < 1 || number > static_cast<int>(achievementIds.size())) return;
    playGames().unlockAchievement(achievementIds[number - 1]);
}

void Gpgs::showAchievements() {
    if (started_) playGames().showAchievements();
}

void Gpgs::changeValue(int delta) {
    if (!started_) return;
    // Both counters receive positive amounts: a delta of -30 adds 30 to the spent event, and 0
    // sends nothing.
    if (delta > 0)
        playGames().incrementEvent(coinsGainedEventId, delta);
    else if (delta < 0)
        playGames().incrementEvent(coinsSpentEventId, -delta);
}

}  // namespace zorvel
