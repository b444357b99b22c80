#pragma once
// `gpgs`: the game-services wrapper over Google Play game services (Android).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scripts/services/gameNetwork.h"

namespace zorvel {

class Gpgs : public GameNetwork {
public:
    // Identifiers the service issued for this game.
    static inline const std::string leaderboardId = "CgkI8e3Bz5cZEAIQBg";
    static inline const std::array<std::string, 5> achievementIds = {
        "CgkI8e3Bz5cZEAIQAQ", "CgkI8e3Bz5cZEAIQAg", "CgkI8e3Bz5cZEAIQAw", "CgkI8e3Bz5cZEAIQBA",
        "CgkI8e3Bz5cZEAIQBQ"};
    static inline const std::string coinsGainedEventId = "CgkI8e3Bz5cZEAIQBw";
    static inline const std::string coinsSpentEventId = "CgkI8e3Bz5cZEAIQCA";

    Gpgs();

    void init() override;
    void login(bool userInitiated) override;
    bool isConnected() const override;
    void setHighScore(long long score) override;
    void showLeaderboard() override;
    void unlockAchievement(int number) override;
    void showAchievements() override;
    void changeValue(int delta) override;

    // Where the locally unlocked achievements come from (the database unless a test says otherwise).
    std::function<std::vector<int>()> readLocalAchievements;

private:
    void afterLogin();

    // Nothing reaches the service before `init`, which the launch calls only after consent and age.
    bool started_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zorvel
