#include "scripts/services/gCenter.h"

#include "platform/sdk/gameCenter.h"
#include "scripts/data/db.h"

namespace zorvel {

using engine::sdk::gameCenter;
using engine::sdk::GameCenterAchievement;
using engine::sdk::GameCenterEvent;

GCenter::GCenter() : readLocalAchievements([] { return db().readAllValueFromAchTable(); }) {}

void GCenter::init() {
    started_ = true;
    std::weak_ptr<int> alive = alive_;
    gameCenter().init([this, alive](const GameCenterEvent& event) {
        if (!alive.expired()) onInitEvent(event);
    });
}

// Game Center answers init with whether the player is signed in; "showSignIn" only says that its
// own sign-in screen is up, and the real answer follows.
void GCenter::onInitEvent(const GameCenterEvent& event) {
    if (event.type != "init") return;
    if (event.isError || !event.data) {
        signedIn_ = false;
        return;
    }
    signedIn_ = true;
    afterLogin();
}

void GCenter::login(bool /*userInitiated*/) {
    if (started_) init();
}

// After a sign-in: open the screen the player asked for, and bring the service's achievements up
// to the local table, which is the source of truth (unlocks made while signed out were dropped).
void GCenter::afterLogin() {
    std::weak_ptr<int> alive = alive_;
    gameCenter().loadAchievements([this, alive](bool isError,
                                                const std::vector<GameCenterAchievement>& remote) {
        if (alive.expired() || isError) return;
        const std::vector<int> local = readLocalAchievements ? readLocalAchievements() : std::vector<int>{};
        for (size_t i = 0; i < local.size() && i < achievementIds.size(); ++i) {
            if (local[i] != 1) continue;
            for (const GameCenterAchievement& entry : remote) {
                if (entry.identifier != achievementIds[i]) continue;
                if (!entry.isCompleted) unlockAchievement(static_cast<int>(i) + 1);
                break;
            }
        }
    });
    if (showLeaderboardAfterLogin) {
        showLeaderboardAfterLogin = false;
        showLeaderboard();
    }
    if (showAchievementsAfterLogin) {
        showAchievementsAfterLogin = false;
        showAchievements();
    }
}

void GCenter::setHighScore(long long score) {
    if (started_) gameCenter().submitScore(leaderboardId, score);
}

void GCenter::showLeaderboard() {
    if (started_) gameCenter().showLeaderboards();
}

void GCenter::unlockAchievement(int number) {
    if (!started_ || number < 1 || number > static_cast<int>(achievementIds.size())) return;
    gameCenter().unlockAchievement(achievementIds[number - 1], 100, true);
}

void GCenter::showAchievements() {
    if (started_) gameCenter().showAchievements();
}

// Game Center has no counting events.
void GCenter::changeValue(int /*delta*/) {}

}  // namespace zorvel
