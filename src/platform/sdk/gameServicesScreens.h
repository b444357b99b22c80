#pragma once
// The desktop game services' own screens, drawn on the SDK layer over the game: the leaderboard,
// the achievements list (each closed by its button) and the banner that announces an unlock.

#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/timeline.h"

namespace engine::sdk {

struct AchievementLine {
    std::string title;
    bool unlocked = false;
};

class GameServicesScreens {
public:
    static constexpr double kBannerMs = 3000;

    ~GameServicesScreens();

    void showLeaderboard(std::optional<long long> best);
    void showAchievements(const std::vector<AchievementLine>& lines);
    void showUnlockBanner(const std::string& title);
    void close();

    // "leaderboard", "achievements" or "" when no screen is open.
    const std::string& openScreen() const { return open_; }
    bool bannerShown() const { return banner_ != nullptr; }

private:
    Group& newScreen(const std::string& name, const std::string& titleKey);

    GroupPtr screen_;
    std::string open_;
    GroupPtr banner_;
    Lifetime bannerTime_;
};

// The screens of the desktop's game services.
GameServicesScreens& gameServicesScreens();

}  // namespace engine::sdk
