/*
 * Answers every game-services call on the spot from the local profile, so the callbacks run before
 * the call returns. Scores, events and unlocks are passed on to the profile, while the screens
 * object is handed values already looked up there, such as finished achievement lines. The
 * leaderboard, the achievements screen and the achievement list need a signed-in profile.
 */
#include "platform/sdk/localPlayGames.h"

#include "platform/sdk/gameServicesScreens.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/sdk/sdkLayer.h"

namespace engine::sdk {

namespace {

std::vector<AchievementLine> linesOf(LocalGameProfile& profile) {
    std::vector<AchievementLine> lines;
    for (const ProfileAchievement& a : profile.achievements())
        lines.push_back({sdkText(a.titleKey), profile.isUnlocked(a.id)});
    return lines;
}

// An id that is not among the registered achievements gives an empty title.
std::string titleOf(LocalGameProfile& profile, const std::string& id) {
    for (const ProfileAchievement& a : profile.achievements())
        if (a.id == id) return sdkText(a.titleKey);
    return {};
}

}  // namespace

LocalPlayGames::LocalPlayGames() : LocalPlayGames(localGameProfile(), gameServicesScreens()) {}

void LocalPlayGames::init(std::function<void(bool isError)> onDone) {
    if (onDone) onDone(false);
}

// The callback's flag means error, hence the negation. A failed attempt leaves an earlier sign-in
// as it was.
void LocalPlayGames::login(bool /*userInitiated*/, std::function<void(bool isError)> onDone) {
    const bool ok = profile_.signInWorks;
    if (ok) profile_.setSignedIn(true);
    if (onDone) onDone(!ok);
}

bool LocalPlayGames::isConnected() const {
    return profile_.signedIn();
}

void LocalPlayGames::submitScore(const std::string& leaderboardId, long long score) {
    profile_.submitScore(leaderboardId, score);
}

// The time span and the friends filter have no effect, as the profile keeps one best score per
// leaderboard. A board without a score still opens, with an empty optional.
void LocalPlayGames::showLeaderboard(const std::string& leaderboardId, const std::string& /*timeSpan*/,
                                     bool /*friendsOnly*/) {
    if (profile_.signedIn()) screens_.showLeaderboard(profile_.highScore(leaderboardId));
}

// The unlock result gates the banner, so unlocking the same achievement again shows nothing.
void LocalPlayGames::unlockAchievement(const std::string& achievementId) {
    if (profile_.unlock(achievementId)) screens_.showUnlockBanner(titleOf(profile_, achievementId));
}

void LocalPlayGames::loadAchievements(
    bool /*forceReload*/, std::function<void(bool isError, const std::vector<PlayAchievement>&)> onDone) {
    if (!onDone) return;
    // Being signed out is reported as an error, which sets it apart from a game with no
    // achievements.
    if (!profile_.signedIn()) {
        onDone(true, {});
        return;
    }
    std::vector<PlayAchievement> list;
    for (const ProfileAchievement& a : profile_.achievements())
        list.push_back({a.id, profile_.isUnlocked(a.id) ? "unlocked" : "revealed"});
    onDone(false, list);
}

void LocalPlayGames::showAchievements() {
    if (profile_.signedIn()) screens_.showAchievements(linesOf(profile_));
}

void LocalPlayGames::incrementEvent(const std::string& eventId, int steps) {
    profile_.incrementEvent(eventId, steps);
}

}  // namespace engine::sdk
