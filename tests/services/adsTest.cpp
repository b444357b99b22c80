// The advertising layer over a controllable ad SDK: initialisation by age and platform, the
// adverts-allowed switch, the rewarded and interstitial callbacks, and the banner's height.

#include <gtest/gtest.h>

#include <algorithm>

#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

using engine::sdk::AdType;
using zorvel::ads;

// The launch's record for a platform and an age, with the fixture's keys.
zorvel::AdsInitRecord record(const std::string& platform, int age = 20) {
    // Fields left unset here keep the record's defaults; a test that needs another value, such as
    // testMode, sets it on the returned copy before passing it to init.
    zorvel::AdsInitRecord r;
    r.platform = platform;
    r.playerAge = age;
    r.keyAndroid = "key-a";
    r.keyIOS = "key-i";
    return r;
}

// Tests drive the layer from both sides: they call it as a screen would, then play the SDK's part
// by sending a phase name and an advert type through fakeAds. What reached the SDK is read back
// from the fake's counters and its list of shows.
class AdsTest : public ServicesTest {
protected:
    // Initialises the layer the way the launch does and lets the SDK report that it is ready.
    void initAds(int adsShow = 1, const std::string& platform = "android", int age = 20) {
        // The init call must come before the "init" event, as it would with a real SDK. Without
        // that event the layer does not count as started: init would run again and hide would do
        // nothing.
        ads().init({.smartBanners = false,
                    .platform = platform,
                    .adsShow = adsShow,
                    .keyAndroid = "key-a",
                    .keyIOS = "key-i",
                    .testMode = false,
                    .playerAge = age});
        fakeAds->send("init", AdType::Banner);
    }
    int showsOf(AdType type) const {
        // The fake records each show request whatever its type, so one list serves for banners,
        // interstitials and videos. The cast turns count_if's wider signed result into the int the
        // expectations compare with.
        return static_cast<int>(std::count_if(fakeAds->shows.begin(), fakeAds->shows.end(),
                                              [type](const FakeAds::Show& s) { return s.type == type; }));
    }
};

TEST_F(AdsTest, DisabledNetworksFollowTheAgeAndConsentIsNeverGiven) {
    struct Case {
        int age;
        size_t networks;
    };
    // The ages 13 and 14 stand on either side of the boundary. Age 0 falls on the child's side and
    // gets the longer list of 31, while 40 gets the same 21 as 14.
    for (const Case& c : {Case{13, 31}, Case{14, 21}, Case{0, 31}, Case{40, 21}}) {
        // Each age starts from a fresh layer and a zeroed counter, so the options read below come
        // from this case's init and not from an earlier one.
        zorvel::resetAds();
        fakeAds->initCalls = 0;
        ads().init(record("android", c.age));
        EXPECT_EQ(fakeAds->initOptions.disabledNetworks.size(), c.networks) << "age " << c.age;
        EXPECT_FALSE(fakeAds->initOptions.hasUserConsent) << "age " << c.age;
    }
    // The sizes alone would also fit two unrelated lists. This shows that the child's list is the
    // older player's list with more added: 21 shared identifiers and, with none repeated, 10
    // further ones.
    const auto& older = zorvel::Ads::disabledNetworksFor(14);
    const auto& younger = zorvel::Ads::disabledNetworksFor(13);
    for (const std::string& id : older)
        EXPECT_NE(std::find(younger.begin(), younger.end(), id), younger.end())
            << id << " missing for a child";
    // The list is returned by const reference, so a copy is sorted. Sorting brings equal
    // identifiers together, which adjacent_find needs because it compares neighbours only; a
    // repeated one would let the count of 31 hide a missing network.
    std::vector<std::string> sorted = younger;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "an identifier is listed twice";
}

TEST_F(AdsTest, ApplicationKeyFollowsThePlatform) {
    struct Case {
        std::string platform;
        std::string key;
    };
    for (const Case& c : {Case{"android", "key-a"}, Case{"ios", "key-i"}, Case{"linux", ""}}) {
        zorvel::resetAds();
        zorvel::AdsInitRecord r = record(c.platform);
        // Test mode is switched on for each platform to show that the flag reaches the SDK's
        // options whichever key is chosen.
        r.testMode = true;
        ads().init(r);
        EXPECT_EQ(fakeAds->initOptions.appKey, c.key) << c.platform;
        EXPECT_TRUE(fakeAds->initOptions.testMode);
    }
}

TEST_F(AdsTest, InitRunsOnlyUntilTheSdkHasReportedItsStart) {
    ads().init(record("android"));
    ads().init(record("android"));  // the SDK has not answered yet: try again
    // Both calls got through because calling init does not by itself mark the layer as started.
    // Only the SDK's report does, so the third call below leaves the count at 2.
    EXPECT_EQ(fakeAds->initCalls, 2);
    fakeAds->send("init", AdType::Banner);
    ads().init(record("android"));
    EXPECT_EQ(fakeAds->initCalls, 2);
}

TEST_F(AdsTest, AdvertsSwitchedOffStopBannersAndInterstitialsButNotVideos) {
    useDevice({.platform = "android", .pixelHeight = 960, .dpi = 320});
    initAds(/*adsShow=*/0);
    EXPECT_EQ(ads().getAdsShow(), 0);
    // On an Android device a loaded banner normally gives the layer a height, so the zero below is
    // the work of the switch and not of a missing event.
    fakeAds->send("loaded", AdType::Banner, 50.0);
    EXPECT_EQ(ads().getAdsHeight(), 0);

    bool interstitialClosed = false;
    ads().showBanner("bottom", ads().placements.MainGameBanner);
    ads().showInterstitial([&] { interstitialClosed = true; }, ads().placements.MainGameInterstitial);
    EXPECT_FALSE(ads().getBannerIsShow());
    EXPECT_EQ(showsOf(AdType::Banner), 0);
    EXPECT_EQ(showsOf(AdType::Interstitial), 0);
    // A refused interstitial must not leave its callback behind. If it did, this event would run
    // it for an advert the player never saw.
    fakeAds->send("closed", AdType::Interstitial);
    EXPECT_FALSE(interstitialClosed);

    int completed = 0;
    // The switch does not cover rewarded videos: the request reaches the SDK, and the end of
    // playback still pays out once.
    ads().showRewarded([&](const std::string&, double) { ++completed; }, [] {},
                       ads().placements.RewardedBananas);
    ASSERT_EQ(showsOf(AdType::Rewarded), 1);
    EXPECT_EQ(fakeAds->shows.back().placement, "RewardedBananas");
    fakeAds->send("playbackEnded", AdType::Rewarded);
    EXPECT_EQ(completed, 1);
}

TEST_F(AdsTest, BannerIsShownOnceUntilHidden) {
    initAds();
    ads().showBanner("bottom", ads().placements.DailyGameBanner);
    // The second request is dropped because the layer already counts the banner as shown, so the
    // fake records one show and not two.
    ads().showBanner("bottom", ads().placements.DailyGameBanner);
    EXPECT_TRUE(ads().getBannerIsShow());
    ASSERT_EQ(showsOf(AdType::Banner), 1);
    EXPECT_EQ(fakeAds->shows[0].yAlign, "bottom");
    EXPECT_EQ(fakeAds->shows[0].placement, "DailyGameBanner");
    // Hiding clears the shown mark, which is what lets the next request through. The total then
    // becomes 2, even though that request names another placement.
    ads().hide();
    EXPECT_FALSE(ads().getBannerIsShow());
    ads().showBanner("bottom", ads().placements.MainGameBanner);
    EXPECT_EQ(showsOf(AdType::Banner), 2);
}

TEST_F(AdsTest, HideBeforeInitialisationDoesNothing) {
    ads().init(record("android"));  // the SDK has not reported "init" yet
    // The shown mark is set although the SDK has not reported its start. The hide that follows is
    // refused and must leave the mark alone, or the layer would believe a banner gone that it
    // never asked the SDK to remove.
    ads().showBanner("bottom", ads().placements.MainGameBanner);
    ads().hide();
    EXPECT_EQ(fakeAds->hides, 0);
    EXPECT_TRUE(ads().getBannerIsShow());
    fakeAds->send("init", AdType::Banner);
    // The same call now gets through: the SDK sees its first hide, and the mark is cleared with
    // it.
    ads().hide();
    EXPECT_EQ(fakeAds->hides, 1);
    EXPECT_FALSE(ads().getBannerIsShow());
}

// A rewarded video's events in the order the SDK sends them, and what the screen's callbacks see.
TEST_F(AdsTest, RewardedCallbacksRunOnceAndClosedOnlyWithoutTheReward) {
    struct Case {
        std::string name;
        std::vector<std::string> events;
        int completed;
        int closed;
    };
    // The reward hangs on "playbackEnded" and is given once per video, so a second one adds
    // nothing. "closed" runs the closed callback only if no reward came first: after "displayed"
    // alone it counts 1, after "playbackEnded" it counts 0. The SDK's own "reward" event pays
    // nothing, and "hidden" and "failed" run neither callback.
    const std::vector<Case> cases = {
        {"watched then closed", {"displayed", "playbackEnded", "closed"}, 1, 0},
        {"closed early", {"displayed", "closed"}, 0, 1},
        {"playbackEnded twice", {"playbackEnded", "playbackEnded", "closed"}, 1, 0},
        {"reward and clicks ignored", {"reward", "clicked", "hidden", "failed"}, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh layer drops the callbacks and the reward mark of the case before, so each
        // sequence is judged alone.
        zorvel::resetAds();
        initAds();
        int completed = 0, closed = 0;
        std::string rewardName;
        double rewardAmount = 0;
        // The callbacks write to this pass's local variables by reference, so all the events must
        // be sent before the pass ends.
        ads().showRewarded(
            [&](const std::string& name, double amount) {
                ++completed;
                rewardName = name;
                rewardAmount = amount;
            },
            [&] { ++closed; }, ads().placements.RewardedHint);
        for (const std::string& phase : c.events) fakeAds->send(phase, AdType::Rewarded);
        EXPECT_EQ(completed, c.completed) << c.name;
        EXPECT_EQ(closed, c.closed) << c.name;
        // Without a reward the name and amount still hold their starting values, so they are
        // compared only after a completed video.
        if (completed) {
            EXPECT_EQ(rewardName, "coins") << c.name;
            EXPECT_EQ(rewardAmount, 7) << c.name;
        }
    }
}

TEST_F(AdsTest, NextVideoGetsFreshCallbacksAfterARewardedOne) {
    initAds();
    int firstCompleted = 0, secondCompleted = 0, secondClosed = 0;
    ads().showRewarded([&](const std::string&, double) { ++firstCompleted; }, [] {}, "RewardedBananas");
    fakeAds->send("playbackEnded", AdType::Rewarded);
    // The first video runs through to its close, so the second request finds both a used reward
    // mark and old callbacks. The layer has to replace them both: the first counter stays at 1
    // while the second one rises.
    fakeAds->send("closed", AdType::Rewarded);
    ads().showRewarded([&](const std::string&, double) { ++secondCompleted; }, [&] { ++secondClosed; },
                       "RewardedBananaX2");
    fakeAds->send("playbackEnded", AdType::Rewarded);
    EXPECT_EQ(firstCompleted, 1);
    EXPECT_EQ(secondCompleted, 1) << "the reward mark of the first video must not hold back the second";
    // The second video was rewarded too, so its close must stay silent just as the first one's
    // did.
    fakeAds->send("closed", AdType::Rewarded);
    EXPECT_EQ(secondClosed, 0);
}

TEST_F(AdsTest, InterstitialClosedRunsItsCallbackAndNotTheVideos) {
    initAds();
    int interstitialClosed = 0, videoClosed = 0;
    // The video is left open on purpose, so its closed callback is still waiting when the
    // interstitial closes. Both types use the phase name "closed", and only the advert type tells
    // the layer which callback to run.
    ads().showRewarded([](const std::string&, double) {}, [&] { ++videoClosed; }, "RewardedBananas");
    ads().showInterstitial([&] { ++interstitialClosed; }, ads().placements.MainGameInterstitial);
    fakeAds->send("closed", AdType::Interstitial);
    EXPECT_EQ(interstitialClosed, 1);
    EXPECT_EQ(videoClosed, 0);
}

TEST_F(AdsTest, BannerHeightByPlatformAndModel) {
    struct Case {
        std::string name;
        Device device;
        double sdkHeight;
        double expected;
    };
    // On Android the SDK's height is scaled by dpi / 160 to pixels, then divided by the pixels per
    // content unit. At 480 dpi, 50 becomes 150 pixels and 44.44 units; at 540 dpi both factors are
    // 3.375 and 50 stays 50. On iOS the model decides instead: iPhone heights of 90 and 32 both
    // give 42.67, which at 750 / 320 pixels per unit is 100 pixels. A simulator must match its
    // device, and an unlisted iOS model or the desktop reserves nothing.
    const std::vector<Case> cases = {
        // 150 pixels on a screen drawn at 3.375 pixels per content unit (taller than 2:3, so the
        // content is 568.9 units high, not 480).
        {"android xxhdpi",
         {.platform = "android", .pixelWidth = 1080, .pixelHeight = 1920, .dpi = 480},
         50,
         150 / 3.375},
        {"android at the content's own density",
         {.platform = "android", .pixelWidth = 1080, .pixelHeight = 1920, .dpi = 540},
         50,
         50},
        {"android xhdpi", {.platform = "android", .pixelWidth = 640, .pixelHeight = 960, .dpi = 320}, 50, 50},
        {"iPhone ignores the SDK",
         {.platform = "ios", .model = "iPhone", .pixelWidth = 750, .pixelHeight = 1334},
         90,
         42.666666666666664},
        {"iPhone with a notch",
         {.platform = "ios",
          .model = "iPhone",
          .pixelWidth = 1125,
          .pixelHeight = 2436,
          .safeTopPixels = 132},
         50,
         47.21777777777777},
        {"iPhone Simulator",
         {.platform = "ios", .model = "iPhone Simulator", .pixelWidth = 750, .pixelHeight = 1334},
         32,
         42.666666666666664},
        {"iPad", {.platform = "ios", .model = "iPad", .pixelWidth = 1536, .pixelHeight = 2048}, 90, 38.4},
        {"iPad Simulator",
         {.platform = "ios", .model = "iPad Simulator", .pixelWidth = 1536, .pixelHeight = 2048},
         50,
         38.4},
        {"other iOS device",
         {.platform = "ios", .model = "iPod touch", .pixelWidth = 640, .pixelHeight = 1136},
         50,
         0},
        {"desktop", {.platform = "linux", .pixelWidth = 640, .pixelHeight = 960}, 50, 0},
    };
    for (const Case& c : cases) {
        // The device is put in place before the layer is reset and started, so no height or
        // platform can carry over from the case before.
        useDevice(c.device);
        zorvel::resetAds();
        initAds(1, c.device.platform);
        fakeAds->send("loaded", AdType::Interstitial, 50.0);  // only a banner's height counts
        EXPECT_EQ(ads().getAdsHeight(), 0) << c.name;
        // A banner event without a height leaves the reserved height at zero. Sending it before
        // the real one shows that the value checked last comes from the third event alone.
        fakeAds->send("loaded", AdType::Banner);  // no height carried
        EXPECT_EQ(ads().getAdsHeight(), 0) << c.name;
        fakeAds->send("loaded", AdType::Banner, c.sdkHeight);
        EXPECT_NEAR(ads().getAdsHeight(), c.expected, 1e-9) << c.name;
    }
}

TEST_F(AdsTest, ChecksAskTheSdk) {
    initAds();
    // The fake's flag changes with no event sent. The answers can follow it only if the layer asks
    // the SDK at each call and keeps no copy of its own.
    fakeAds->loaded = false;
    EXPECT_FALSE(ads().isLoadedRewarded());
    EXPECT_FALSE(ads().canShowRewarded(ads().placements.RewardedHint));
    fakeAds->loaded = true;
    EXPECT_TRUE(ads().isLoadedBanner());
    EXPECT_TRUE(ads().isLoadedInterstitial());
    EXPECT_TRUE(ads().canShowInterstitial(ads().placements.MainGameInterstitial));
    EXPECT_TRUE(ads().canShowBanner(ads().placements.MainGameBanner));
}

}  // namespace
}  // namespace services_test
