#pragma once
// The desktop's Game Center: answers from the local game profile, opens the local screens and
// shows the completion banner of an unlock.

#include "platform/sdk/gameCenter.h"

namespace engine::sdk {

class LocalGameProfile;
class GameServicesScreens;

class LocalGameCenter : public GameCenter {
public:
    LocalGameCenter();
    LocalGameCenter(LocalGameProfile& profile, GameServicesScreens& screens)
        : profile_(profile), screens_(screens) {}

    void init(std::function<void(const GameCenterEvent&)> listener) override;
    void submitScore(const std::string& category, long long value) override;
    void showLeaderboards() override;
    void unlockAchievement(const std::string& identifier, double percentComplete,
                           bool showsCompletionBanner) override;
    void loadAchievements(
        std::function<void(bool isError, const std::vector<GameCenterAchievement>&)> onDone) override;
    void showAchievements() override;

private:
    LocalGameProfile& profile_;
    GameServicesScreens& screens_;
};

}  // namespace engine::sdk
