/*
 * Answers the game-services interface from the local profile and the local screens. The profile
 * holds the state and decides whether a score or an unlock is accepted; this class turns the
 * results into listener calls, list rows and banners. init sets the signed-in state that the other
 * calls depend on. Listeners are called before the method returns, not later.
 */
#include "platform/sdk/localGameCenter.h"

#include "platform/sdk/gameServicesScreens.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/sdk/sdkLayer.h"

namespace engine::sdk {

LocalGameCenter::LocalGameCenter() : LocalGameCenter(localGameProfile(), gameServicesScreens()) {}

// Like Game Center: a player who cannot be signed in is told so by an "init" answer without a
// player, after the service's own sign-in prompt.
void LocalGameCenter::init(std::function<void(const GameCenterEvent&)> listener) {
    // Without a listener the profile is not touched either, so nobody is signed in.
    if (!listener) return;
    if (profile_.signInWorks) {
        profile_.setSignedIn(true);
        listener(GameCenterEvent{"init", true, false});
        return;
    }
    profile_.setSignedIn(false);
    listener(GameCenterEvent{"showSignIn", false, false});
    listener(GameCenterEvent{"init", false, false});
}

void LocalGameCenter::submitScore(const std::string& category, long long value) {
    profile_.submitScore(category, value);
}

void LocalGameCenter::showLeaderboards() {
    // Game Center opens on the game's leaderboards; the game registered one.
    if (profile_.signedIn()) screens_.showLeaderboard(profile_.highScore(profile_.leaderboardId));
}

void LocalGameCenter::unlockAchievement(const std::string& identifier, double percentComplete,
                                        bool showsCompletionBanner) {
    // Partial progress is not kept: 99.9 does nothing, 100 unlocks.
    if (percentComplete < 100) return;
    // The unlock is tried first, so it is stored even when no banner is wanted. It fails when
    // signed out or already unlocked, so repeats show no banner. An id absent from the
    // achievements list is stored without one.
    if (!profile_.unlock(identifier) || !showsCompletionBanner) return;
    for (const ProfileAchievement& a : profile_.achievements())
        if (a.id == identifier) screens_.showUnlockBanner(sdkText(a.titleKey));
}

void LocalGameCenter::loadAchievements(
    std::function<void(bool isError, const std::vector<GameCenterAchievement>&)> onDone) {
    if (!onDone) return;
    if (!profile_.signedIn()) {
        // Signed out is reported as an error with an empty list, which differs from a signed-in
        // player with nothing unlocked.
        onDone(true, {});
        return;
    }
    std::vector<GameCenterAchievement> list;
    for (const ProfileAchievement& a : profile_.achievements()) {
        const bool done = profile_.isUnlocked(a.id);
        list.push_back({a.id, done ? 100.0 : 0.0, done});
    }
    onDone(false, list);
}

void LocalGameCenter::showAchievements() {
    if (!profile_.signedIn()) return;
    std::vector<AchievementLine> lines;
    for (const ProfileAchievement& a : profile_.achievements())
        lines.push_back({sdkText(a.titleKey), profile_.isUnlocked(a.id)});
    screens_.showAchievements(lines);
}

}  // namespace engine::sdk
