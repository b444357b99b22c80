// Before the launch has settled consent and age it initialises nothing, and until then every
// service operation a screen might call must stay away from the SDKs.

#include <gtest/gtest.h>

#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

using zorvel::ads;
using zorvel::analyticsEvents;

// Nothing is added to the shared fixture, and no test here calls an init for adverts or analytics.
// The class only gives these tests a suite name of their own.
class BeforeInitTest : public ServicesTest {};

TEST_F(BeforeInitTest, NoServiceCallReachesAnSdkBeforeItsInit) {
    // Both platforms are run because the game network in use depends on the platform.
    for (const std::string platform : {"android", "ios"}) {
        useDevice({.platform = platform});
        // One counter serves all the callbacks below, so a single zero at the end shows that none
        // of them ran.
        int callbacks = 0;
        EXPECT_FALSE(ads().isLoadedRewarded());
        EXPECT_FALSE(ads().isLoadedBanner());
        EXPECT_FALSE(ads().canShowInterstitial(ads().placements.MainGameInterstitial));
        ads().showBanner("bottom", ads().placements.MainGameBanner);
        ads().showInterstitial([&] { ++callbacks; }, ads().placements.MainGameInterstitial);
        ads().showRewarded([&](const std::string&, double) { ++callbacks; }, [&] { ++callbacks; },
                           ads().placements.RewardedBananas);
        ads().hide();
        // Before init a banner request does not even set the shown mark. This differs from the
        // time between init and the SDK's report, when the mark is set.
        EXPECT_FALSE(ads().getBannerIsShow()) << platform;

        analyticsEvents().LVL_PASS("standart", 1);
        analyticsEvents().PACK_PASS("standart", 1);
        analyticsEvents().PACK_TIME_END("standart", 1, kT0);
        analyticsEvents().LVL_IMG_TOUCH("standart", 1);
        analyticsEvents().PROMO_CLK(1);
        analyticsEvents().PLAY_DAILY_PUZZLE();

        // Fetched after the device is set, so that it is the network of this pass's platform.
        zorvel::GameNetwork& gn = *zorvel::gv().gn;
        // This asks for the leaderboard to follow a sign-in, so a login that went ahead too early
        // would have even more to send.
        gn.showLeaderboardAfterLogin = true;
        gn.login(true);
        gn.setHighScore(10);
        gn.unlockAchievement(1);
        gn.showLeaderboard();
        gn.showAchievements();
        gn.changeValue(5);
        gn.changeValue(-25);
        EXPECT_FALSE(gn.isConnected()) << platform;

        EXPECT_EQ(callbacks, 0) << platform;
        EXPECT_TRUE(fakeAds->shows.empty()) << platform;
        // Neither count can fall below zero, so a sum of zero means that both are zero.
        EXPECT_EQ(fakeAds->hides + fakeAds->initCalls, 0) << platform;
        EXPECT_EQ(fakeAnalytics->startCalls, 0) << platform;
        EXPECT_TRUE(fakeAnalytics->events.empty()) << platform;
        // Both networks' fakes are checked on each platform, so a call that went to the other
        // platform's service would show up too.
        EXPECT_TRUE(fakePlayGames->calls.empty()) << platform;
        EXPECT_TRUE(fakeGameCenter->calls.empty()) << platform;
    }
}

}  // namespace
}  // namespace services_test
