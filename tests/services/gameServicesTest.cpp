// The game-services wrappers over controllable SDKs: the choice by platform, sign-in and the
// screens asked for before it, the repair of achievements after it, scores and coin events.

#include <gtest/gtest.h>

#include <algorithm>

#include "scripts/core/gv.h"
#include "scripts/services/gCenter.h"
#include "scripts/services/gameNetwork.h"
#include "scripts/services/gpgs.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

using engine::sdk::GameCenterEvent;
using zorvel::GameNetwork;
using zorvel::GCenter;
using zorvel::Gpgs;

// Matches whole strings only, so "loadAchievements" does not count a recorded "loadAchievements
// fresh".
int countOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Tests build a wrapper for one platform, drive it through the shared GameNetwork interface, and
// then compare the calls the matching fake SDK recorded. Both fakes live for the whole test, so
// their settings and recordings carry over from one wrapper to the next unless they are cleared.
class GameServicesTest : public ServicesTest {
protected:
    // The wrapper for a platform, reading its local achievements from `local`.
    GameNetwork& wrapper(const std::string& platform, std::vector<int> local = {0, 0, 0, 0, 0}) {
        // The wrapper is fetched only after this call, because useDevice resets the game networks
        // and rebuilds the game-wide values. A pointer taken earlier would belong to the previous
        // platform.
        useDevice({.platform = platform});
        GameNetwork* gn = zorvel::gv().gn;
        // The list is captured by value, since the wrapper keeps the reader after this function
        // has returned.
        auto reader = [local] { return local; };
        // The reader is a member of each concrete class and not of GameNetwork, hence the casts;
        // the one that does not match yields null and is skipped.
        if (auto* g = dynamic_cast<Gpgs*>(gn)) g->readLocalAchievements = reader;
        if (auto* g = dynamic_cast<GCenter*>(gn)) g->readLocalAchievements = reader;
        return *gn;
    }
    const std::vector<std::string>& callsOf(const std::string& platform) const {
        // Every platform other than android is looked up in the Game Center fake, which agrees
        // with the choice checked in WrapperFollowsThePlatform.
        return platform == "android" ? fakePlayGames->calls : fakeGameCenter->calls;
    }
    // What the SDK receives when achievement n is unlocked on `platform`.
    static std::string unlockCall(const std::string& platform, int n) {
        // Achievements are numbered from 1 and the id tables from 0, so n = 3 reads
        // achievementIds[2]. An n below 1 would read outside the table.
        return platform == "android" ? "unlock " + Gpgs::achievementIds[n - 1]
                                     : "unlock " + GCenter::achievementIds[n - 1] + " 100 banner";
    }
    // The wrapper after the launch's `init`, with the player left signed out, and no calls recorded.
    GameNetwork& started(const std::string& platform) {
        GameNetwork& gn = wrapper(platform);
        // Must precede init, which tries to sign in by itself; otherwise the player could already
        // be signed in when the test begins.
        setSignInWorks(false);
        gn.init();
        fakePlayGames->calls.clear();
        fakeGameCenter->calls.clear();
        return gn;
    }
    void setSignInWorks(bool works) {
        fakePlayGames->loginFails = !works;
        // The flags of an event are signed in, then error. This replaces the whole list of
        // answers, so a test with its own answers has to set them after calling this or started.
        fakeGameCenter->initAnswers = {GameCenterEvent{"init", works, false}};
    }
};

TEST_F(GameServicesTest, WrapperFollowsThePlatform) {
    struct Case {
        std::string platform;
        bool gpgs;
    };
    // The desktop platforms are expected to get the Game Center wrapper too, not a null one.
    for (const Case& c :
         {Case{"android", true}, Case{"ios", false}, Case{"linux", false}, Case{"macos", false}}) {
        useDevice({.platform = c.platform});
        GameNetwork* gn = zorvel::gv().gn;
        ASSERT_NE(gn, nullptr) << c.platform;
        EXPECT_EQ(dynamic_cast<Gpgs*>(gn) != nullptr, c.gpgs) << c.platform;
        EXPECT_EQ(dynamic_cast<GCenter*>(gn) != nullptr, !c.gpgs) << c.platform;
    }
}

// Achievement 3 was reached while signed out; 5 was unlocked on the service already; 1 is locked.
TEST_F(GameServicesTest, SignInRepairsAchievementsTheServiceMissed) {
    fakePlayGames->remote = {{Gpgs::achievementIds[0], "revealed"},
                             {Gpgs::achievementIds[2], "revealed"},
                             {Gpgs::achievementIds[2], "revealed"},  // listed twice: still one unlock
                             {Gpgs::achievementIds[4], "unlocked"}};
    // The same situation in Game Center terms: a progress of 40 without the completed flag still
    // counts as missed, while 100 with the flag does not.
    fakeGameCenter->remote = {{GCenter::achievementIds[0], 0, false},
                              {GCenter::achievementIds[2], 40, false},
                              {GCenter::achievementIds[2], 40, false},
                              {GCenter::achievementIds[4], 100, true}};
    for (const std::string platform : {"android", "ios"}) {
        // Entries are achievements 1 to 5. Number 3 is 1 here and not unlocked remotely, so it is
        // sent once; 5 is 1 on both sides and 1 is 0 here, so neither is sent.
        GameNetwork& gn = wrapper(platform, {0, 0, 1, 0, 1});
        gn.init();
        const auto& calls = callsOf(platform);
        EXPECT_EQ(countOf(calls, platform == "android" ? "loadAchievements fresh" : "loadAchievements"), 1)
            << platform;
        EXPECT_EQ(countOf(calls, unlockCall(platform, 3)), 1) << platform;
        EXPECT_EQ(countOf(calls, unlockCall(platform, 5)), 0) << platform << ": already unlocked there";
        EXPECT_EQ(countOf(calls, unlockCall(platform, 1)), 0) << platform << ": locked here";
        EXPECT_TRUE(gn.isConnected()) << platform;
    }
}

// Achievement 3 is reached here and not unlocked on the service, which is the very state the
// previous test sees repaired. The failed load is therefore what keeps the count at zero.
TEST_F(GameServicesTest, NoRepairWhenTheAchievementsDoNotArrive) {
    fakePlayGames->loadFails = true;
    fakeGameCenter->loadFails = true;
    fakePlayGames->remote = {{Gpgs::achievementIds[2], "revealed"}};
    fakeGameCenter->remote = {{GCenter::achievementIds[2], 0, false}};
    for (const std::string platform : {"android", "ios"}) {
        wrapper(platform, {0, 0, 1, 0, 0}).init();
        EXPECT_EQ(countOf(callsOf(platform), unlockCall(platform, 3)), 0) << platform;
    }
}

// Each case goes through four sign-ins: init fails, a login with the wish set fails, the next
// succeeds and opens the screen, and one more must not open it again. The expected counts are 0, 1
// and 1.
TEST_F(GameServicesTest, ScreenAskedForWhileSignedOutOpensOnceAfterTheNextSignIn) {
    struct Case {
        std::string platform;
        bool leaderboard;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"android", true, "showLeaderboard " + Gpgs::leaderboardId + " all time everyone"},
        {"android", false, "showAchievements"},
        {"ios", true, "showLeaderboards"},
        {"ios", false, "showAchievements"}};
    for (const Case& c : cases) {
        // The fakes are shared by all cases, so each case starts with empty recordings.
        fakePlayGames->calls.clear();
        fakeGameCenter->calls.clear();
        GameNetwork& gn = wrapper(c.platform);
        const std::string what = c.platform + (c.leaderboard ? " leaderboard" : " achievements");
        setSignInWorks(false);
        gn.init();
        ASSERT_FALSE(gn.isConnected()) << what;
        (c.leaderboard ? gn.showLeaderboardAfterLogin : gn.showAchievementsAfterLogin) = true;
        gn.login(true);  // fails: the wish stays for the next sign-in
        EXPECT_EQ(countOf(callsOf(c.platform), c.shown), 0) << what;
        setSignInWorks(true);
        gn.login(true);
        EXPECT_EQ(countOf(callsOf(c.platform), c.shown), 1) << what;
        // Whichever wish was set has to be cleared once it is served; a flag left true would open
        // the screen at every later sign-in.
        EXPECT_FALSE(gn.showLeaderboardAfterLogin || gn.showAchievementsAfterLogin) << what;
        gn.login(true);
        EXPECT_EQ(countOf(callsOf(c.platform), c.shown), 1) << what << ": opened again by a later sign-in";
    }
}

// The whole list is compared, so a login or a load after the failed init would show up as an extra
// entry.
TEST_F(GameServicesTest, AndroidDoesNotSignInWhenInitialisationFails) {
    fakePlayGames->initFails = true;
    wrapper("android").init();
    EXPECT_EQ(fakePlayGames->calls, (std::vector<std::string>{"init"}));
}

// Each list of answers is played once from signed out and once from signed in. The two starts
// differ only for the lone sign-in screen, which leaves the flag as it was; an init answer sets it
// either way, and an error counts as signed out even when its signed-in flag is true.
TEST_F(GameServicesTest, GameCenterAnswersSetTheSignedInFlag) {
    struct Case {
        std::string name;
        std::vector<GameCenterEvent> answers;
        bool signedIn;  // from signed out
        bool signedInAfterSignedIn;
    };
    const std::vector<Case> cases = {
        {"signed in", {{"init", true, false}}, true, true},
        {"not signed in", {{"init", false, false}}, false, false},
        {"error", {{"init", true, true}}, false, false},
        {"sign-in screen only", {{"showSignIn", false, false}}, false, true},
        {"sign-in screen, then signed in", {{"showSignIn", false, false}, {"init", true, false}}, true, true},
    };
    for (const Case& c : cases) {
        for (bool startSignedIn : {false, true}) {
            GameNetwork& gn = started("ios");
            if (startSignedIn) {
                // started left a refusing answer in place, so it is swapped for a successful one
                // to reach the signed-in state first.
                fakeGameCenter->initAnswers = {{"init", true, false}};
                gn.login(true);
                ASSERT_TRUE(gn.isConnected());
            }
            // The preparing login recorded its own init and loadAchievements, which would spoil
            // the counts below.
            fakeGameCenter->calls.clear();
            fakeGameCenter->initAnswers = c.answers;
            gn.login(true);
            EXPECT_EQ(countOf(fakeGameCenter->calls, "init"), 1) << c.name << ": login runs init again";
            EXPECT_EQ(gn.isConnected(), startSignedIn ? c.signedInAfterSignedIn : c.signedIn) << c.name;
            // Loading follows a successful init answer, not the flag. With the sign-in screen
            // only, a player who was signed in stays so, yet nothing is loaded.
            EXPECT_EQ(countOf(fakeGameCenter->calls, "loadAchievements"), c.signedIn ? 1 : 0) << c.name;
        }
    }
}

// The sign of the change picks the event and the amount is sent as a positive number: -25 becomes
// 25 coins spent. Zero sends nothing.
TEST_F(GameServicesTest, ChangeValueCountsCoinsOnAndroidOnly) {
    struct Case {
        int delta;
        std::vector<std::string> android;
    };
    const std::vector<Case> cases = {
        {-25, {"increment " + Gpgs::coinsSpentEventId + " 25"}},
        {0, {}},
        {1, {"increment " + Gpgs::coinsGainedEventId + " 1"}},
        {50, {"increment " + Gpgs::coinsGainedEventId + " 50"}},
    };
    for (const Case& c : cases) {
        // started clears the recordings, so the lists compared below hold just what changeValue
        // caused.
        started("android").changeValue(c.delta);
        EXPECT_EQ(fakePlayGames->calls, c.android) << c.delta;
        started("ios").changeValue(c.delta);
        EXPECT_TRUE(fakeGameCenter->calls.empty()) << c.delta;
    }
}

// Comparing complete lists proves both that valid calls arrive in order and that the numbers 0, 6
// and -1 leave no trace.
TEST_F(GameServicesTest, ScoresAndUnlocksReachTheService) {
    GameNetwork& android = started("android");
    android.setHighScore(1230);
    android.unlockAchievement(2);
    android.unlockAchievement(0);  // not an achievement: nothing, and no reading outside the table
    android.unlockAchievement(6);
    EXPECT_EQ(fakePlayGames->calls, (std::vector<std::string>{"submitScore " + Gpgs::leaderboardId + " 1230",
                                                              unlockCall("android", 2)}));
    // Switching the device resets the game networks, so the android reference must not be used
    // from here on.
    GameNetwork& ios = started("ios");
    ios.setHighScore(99);
    ios.unlockAchievement(5);
    ios.unlockAchievement(-1);
    EXPECT_EQ(
        fakeGameCenter->calls,
        (std::vector<std::string>{"submitScore " + GCenter::leaderboardId + " 99", unlockCall("ios", 5)}));
}

}  // namespace
}  // namespace services_test
