#pragma once
// The iOS game-services SDK seam: initialisation (whose answers also say whether the player is
// signed in), a leaderboard and achievements. The desktop build answers from the local profile.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdk {

// An answer to init: type "init" (data = signed in) or "showSignIn" (the SDK shows its sign-in).
struct GameCenterEvent {
    std::string type;
    bool data = false;
    bool isError = false;
};

struct GameCenterAchievement {
    std::string identifier;
    double percentComplete = 0;
    bool isCompleted = false;
};

class GameCenter {
public:
    virtual ~GameCenter() = default;
    // The listener may be called more than once (a sign-in screen, then the result).
    virtual void init(std::function<void(const GameCenterEvent&)> listener) = 0;
    virtual void submitScore(const std::string& category, long long value) = 0;
    virtual void showLeaderboards() = 0;
    virtual void unlockAchievement(const std::string& identifier, double percentComplete,
                                   bool showsCompletionBanner) = 0;
    virtual void loadAchievements(
        std::function<void(bool isError, const std::vector<GameCenterAchievement>&)> onDone) = 0;
    virtual void showAchievements() = 0;
};

// The SDK in use: the one installed last, else the desktop's local profile.
GameCenter& gameCenter();
void setGameCenter(std::shared_ptr<GameCenter> sdk);

}  // namespace engine::sdk
