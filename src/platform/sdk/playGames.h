#pragma once
// The Android game-services SDK seam: initialisation, sign-in, a leaderboard, achievements and
// counting events. The desktop build answers from the local game profile.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

struct PlayAchievement {
    std::string id;
    std::string state;  // "unlocked", "revealed" or "hidden"
};

class PlayGames {
public:
    virtual ~PlayGames() = default;
    virtual void init(std::function<void(bool isError)> onDone) = 0;
    virtual void login(bool userInitiated, std::function<void(bool isError)> onDone) = 0;
    virtual bool isConnected() const = 0;
    virtual void submitScore(const std::string& leaderboardId, long long score) = 0;
    // timeSpan: "all time", "weekly" or "daily".
    virtual void showLeaderboard(const std::string& leaderboardId, const std::string& timeSpan,
                                 bool friendsOnly) = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    virtual void loadAchievements(
        bool forceReload, std::function<void(bool isError, const std::vector<PlayAchievement>&)> onDone) = 0;
    virtual void showAchievements() = 0;
    virtual void incrementEvent(const std::string& eventId, int steps) = 0;
};

// The SDK in use: the one installed last, else the desktop's local profile.
PlayGames& playGames();
void setPlayGames(std::shared_ptr<PlayGames> sdk);

}  // namespace engine::sdk
