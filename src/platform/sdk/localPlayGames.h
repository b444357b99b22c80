/*
 * Declares the PlayGames implementation that joins a profile, which holds the answers, to a
 * screens object, which displays them. Both come from outside, so the same logic runs on the
 * shared pair or on a pair the caller supplies.
 */
#pragma once
// The desktop's Android game-services SDK: answers from the local game profile and opens the
// local leaderboard and achievements screens.

#include "platform/sdk/playGames.h"

namespace engine::sdk {

// Forward declarations are enough because this header only holds references; code that calls into
// either class needs its full header.
class LocalGameProfile;
class GameServicesScreens;

class LocalPlayGames : public PlayGames {
public:
    LocalPlayGames();
    // Neither object is owned: both must outlive this one.
    LocalPlayGames(LocalGameProfile& profile, GameServicesScreens& screens)
        : profile_(profile), screens_(screens) {}

    void init(std::function<void(bool isError)> onDone) override;
    void login(bool userInitiated, std::function<void(bool isError)> onDone) override;
    bool isConnected() const override;
    void submitScore(const std::string& leaderboardId, long long score) override;
    void showLeaderboard(const std::string& leaderboardId, const std::string& timeSpan,
                         bool friendsOnly) override;
    void unlockAchievement(const std::string& achievementId) override;
    void loadAchievements(
        bool forceReload,
        std::function<void(bool isError, const std::vector<PlayAchievement>&)> onDone) override;
    void showAchievements() override;
    void incrementEvent(const std::string& eventId, int steps) override;

private:
    LocalGameProfile& profile_;
    GameServicesScreens& screens_;
};

}  // namespace engine::sdk
