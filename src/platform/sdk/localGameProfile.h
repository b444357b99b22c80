#pragma once
// The desktop's game-services account: one local player with a sign-in state, the best score of
// each leaderboard, the unlocked achievements and the counting events, kept in "gameProfile.json"
// of the documents directory. Both desktop game-services SDKs answer from it.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::sdk {

// An achievement the game registered with the service, and the text key of its title.
struct ProfileAchievement {
    std::string id;
    std::string titleKey;
};

class LocalGameProfile {
public:
    static constexpr const char* kFileName = "gameProfile.json";

    LocalGameProfile() = default;
    explicit LocalGameProfile(std::filesystem::path file) : file_(std::move(file)) {}

    // What the game registered: its achievements in order (the screens list them so).
    void setAchievements(std::vector<ProfileAchievement> achievements) {
        achievements_ = std::move(achievements);
    }
    const std::vector<ProfileAchievement>& achievements() const { return achievements_; }
    // The game's leaderboard, which a screen of all leaderboards opens on.
    std::string leaderboardId;

    // Whether a sign-in attempt succeeds (the driver and tests turn it off).
    bool signInWorks = true;
    bool signedIn();
    void setSignedIn(bool signedIn);

    // Keeps the best score; a signed-out player's submission is dropped, as the services do.
    bool submitScore(const std::string& leaderboardId, long long score);
    std::optional<long long> highScore(const std::string& leaderboardId);
    // True when the achievement was locked and is unlocked now.
    bool unlock(const std::string& achievementId);
    bool isUnlocked(const std::string& achievementId);
    void incrementEvent(const std::string& eventId, long long steps);
    long long eventCount(const std::string& eventId);

    std::filesystem::path file() const;
    // Forgets what was read, so the next question reads the file again.
    void reload() { loaded_ = false; }

private:
    void ensureLoaded();
    void save() const;

    std::optional<std::filesystem::path> file_;
    std::vector<ProfileAchievement> achievements_;
    bool loaded_ = false;
    bool signedIn_ = false;
    std::map<std::string, long long> scores_;
    std::set<std::string> unlocked_;
    std::map<std::string, long long> events_;
};

// The one local account of the desktop.
LocalGameProfile& localGameProfile();

}  // namespace engine::sdk
