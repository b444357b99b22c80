#pragma once
// The game-services wrapper every caller goes through (`gn` of the game-wide values): Google Play
// game services on Android (`gpgs`), Game Center elsewhere (`gCenter`).

#include <string>

namespace zorvel {

class GameNetwork {
public:
    virtual ~GameNetwork() = default;
    virtual void init() = 0;
    virtual void login(bool userInitiated) = 0;
    virtual bool isConnected() const = 0;
    virtual void setHighScore(long long score) = 0;
    virtual void showLeaderboard() = 0;
    virtual void unlockAchievement(int number) = 0;  // 1 to 5
    virtual void showAchievements() = 0;
    virtual void changeValue(int delta) = 0;  // coins earned (positive) or spent (negative)

    // Set by callers so the screen opens right after a sign-in that they started.
    bool showLeaderboardAfterLogin = false;
    bool showAchievementsAfterLogin = false;
};

// The wrapper for a platform name: `gpgs` for "android", `gCenter` for everything else.
GameNetwork* gameNetworkFor(const std::string& platform);
// Puts the desktop's working SDKs behind the service seams, with the game's identifiers and its
// text table, with the house adverts only on "--ads house". The app's start-up handler calls it
// before the first system event.
void installDesktopServices();

// Starts both wrappers afresh (tests); pointers handed out before are gone, so ask again.
void resetGameNetworks();

}  // namespace zorvel
