#pragma once
// `gCenter`: the game-services wrapper over Game Center (iOS, and every platform but Android).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scripts/services/gameNetwork.h"

namespace engine::sdk {
struct GameCenterEvent;
}

namespace zorvel {

class GCenter : public GameNetwork {
public:
    // Identifiers registered for this game.
    static inline const std::string leaderboardId = "zorvel.leaderboard.points";
    static inline const std::array<std::string, 5> achievementIds = {
        "zorvel.achievement.words10", "zorvel.achievement.words50", "zorvel.achievement.words100",
        "zorvel.achievement.words500", "zorvel.achievement.words1000"};

    GCenter();

    void init() override;
    void login(bool userInitiated) override;
    bool isConnected() const override { return signedIn_; }
    void setHighScore(long long score) override;
    void showLeaderboard() override;
    void unlockAchievement(int number) override;
    void showAchievements() override;
    void changeValue(int delta) override;

    std::function<std::vector<int>()> readLocalAchievements;

private:
    void onInitEvent(const engine::sdk::GameCenterEvent& event);
    void afterLogin();

    bool signedIn_ = false;
    // Nothing reaches the service before `init`, which the launch calls only after consent and age.
    bool started_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zorvel
