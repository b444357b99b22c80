// The desktop's own SDKs on a headless app, driven as a player and the script driver would: the
// house adverts' clip and close button, the local game-services account and its screens, and the
// analytics file.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/scenes.h"
#include "platform/sdk/analyticsFileSink.h"
#include "platform/sdk/desktopSdks.h"
#include "platform/sdk/gameServicesScreens.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"
#include "scripts/services/gpgs.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

using zorvel::ads;

// Unlike the other service tests, this fixture runs the desktop SDKs themselves. Tests act through
// the layers, through driver commands and by moving the app's clock, then look at the nodes on the
// stage or the files in the data folder.
class DesktopSdksTest : public ServicesTest {
protected:
    // A headless app posing as `platform`, with the desktop SDKs installed as the game does.
    void startApp(const std::string& platform = "android", const std::string& adsOption = "house") {
        engine::AppOptions o;
        o.headless = true;
        o.platform = platform;
        o.screenWidth = 640;
        o.screenHeight = 960;
        o.resourceDir = (root() / "resources").string();
        o.dataDir = (root() / "documents").string();
        // An empty option leaves the key out altogether, which is how the game starts when no ads
        // option is given.
        if (!adsOption.empty()) o.extra["ads"] = adsOption;
        engine::app().startHeadless(o);
        // A fixed clock lets a test compare the time written in the analytics file with kT0
        // exactly.
        engine::sys().setWallClock(kT0);
        // The networks are dropped before the globals are rebuilt, so that the globals pick up the
        // one belonging to this app's platform.
        zorvel::resetGameNetworks();
        zorvel::rebuildGv();
        // The account is shared by the whole process. Reloading replaces what an earlier app left
        // in memory with what this data folder holds, and signInWorks is set back because a test
        // may have told sign-in to fail.
        engine::sdk::localGameProfile().reload();
        engine::sdk::localGameProfile().signInWorks = true;
        engine::sdk::gameServicesScreens().close();
        zorvel::installDesktopServices();
    }
    void TearDown() override {
        // The screens are closed while the app still runs, since their nodes stand on its stage;
        // the shared fixture is taken down last.
        engine::sdk::gameServicesScreens().close();
        engine::sdk::localGameProfile().reload();
        engine::sdk::setSdkTexts(nullptr);
        engine::app().shutdown();
        ServicesTest::TearDown();
    }
    void initAds() {
        zorvel::AdsInitRecord r;
        r.platform = zorvel::gv().platform;
        r.playerAge = 20;
        ads().init(r);
    }
    static engine::Node* node(const std::string& name) {
        return engine::findByName(engine::app().stage(), name);
    }
    static std::string textOf(const std::string& name) {
        auto* n = node(name);
        // The kind is checked before the cast because a name may belong to a node that holds no
        // text. The marker makes a missing node fail with a readable message instead of a crash.
        return n && n->kind() == engine::NodeKind::Text ? static_cast<engine::Text*>(n)->text() : "<none>";
    }
    static void run(const std::string& command) {
        // A failed command returns a message, which the check prints. ASSERT leaves only this
        // helper, so the calling test carries on after a failure.
        ASSERT_EQ(engine::app().runCommand(command), "") << command;
    }

    // The counts add up over all the videos a test shows, so later expectations include the
    // earlier videos.
    int completed = 0, closed = 0;
    void showVideo() {
        ads().showRewarded([this](const std::string&, double) { ++completed; }, [this] { ++closed; },
                           ads().placements.RewardedBananas);
    }
};

TEST_F(DesktopSdksTest, RewardedClipCountsDownAndClosingEarlyReportsOnlyClosed) {
    startApp();
    initAds();
    ASSERT_TRUE(ads().isLoadedRewarded());
    ASSERT_TRUE(ads().canShowRewarded(ads().placements.RewardedBananas));
    showVideo();
    ASSERT_NE(node("houseAdRewarded"), nullptr);
    EXPECT_EQ(textOf("houseAdCountdown"), "5");
    EXPECT_EQ(textOf("houseAdCloseText"), "Закрыть");
    // A house clip is used up as soon as it appears; the next one counts as loaded only after this
    // one has closed.
    EXPECT_FALSE(ads().isLoadedRewarded()) << "the clip on screen is used up";
    // Two whole seconds are gone from five, which leaves 3. The extra 50 ms make sure the frame
    // that crosses the second mark has run.
    engine::app().advance(2050);  // a few frames past two seconds
    EXPECT_EQ(textOf("houseAdCountdown"), "3");
    run("tapName houseAdClose");
    EXPECT_EQ(node("houseAdRewarded"), nullptr);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(closed, 1);
    // Nearly three seconds of the clip were left, so 5000 ms would reach its end if its timer were
    // still running.
    engine::app().advance(5000);
    EXPECT_EQ(completed, 0) << "the closed clip's clock ran on";
    EXPECT_TRUE(ads().isLoadedRewarded()) << "the next clip loads when one closes";
}

TEST_F(DesktopSdksTest, RewardedClipWatchedToTheEndCompletesOnceAndThenCloses) {
    startApp();
    initAds();
    showVideo();
    // The clip lasts 5000 ms. At 4900 the reward is still due, and 200 ms later, at 5100, it has
    // been given.
    engine::app().advance(4900);
    EXPECT_EQ(completed, 0);
    engine::app().advance(200);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(textOf("houseAdCountdown"), "0");
    ASSERT_NE(node("houseAdRewarded"), nullptr) << "the player closes the finished clip";
    run("tapName houseAdClose");
    EXPECT_EQ(node("houseAdRewarded"), nullptr);
    EXPECT_EQ(completed, 1);
    // The finished clip was closed by hand, but the reward had already been given, so the closed
    // callback stays silent.
    EXPECT_EQ(closed, 0);
}

TEST_F(DesktopSdksTest, DriverDecidesAvailabilityAndOutcomes) {
    startApp();
    initAds();
    run("ads rewarded unavailable");
    EXPECT_FALSE(ads().isLoadedRewarded());
    EXPECT_FALSE(ads().canShowRewarded(ads().placements.RewardedHint));
    EXPECT_TRUE(ads().isLoadedInterstitial()) << "only the named kind";
    run("ads rewarded available");
    EXPECT_TRUE(ads().isLoadedRewarded());

    // Given with no clip up, the order is kept for the next one, which then completes and goes
    // away within a single short advance.
    run("ads rewarded watch");  // no clip yet: the next one is watched through
    showVideo();
    engine::app().advance(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(node("houseAdRewarded"), nullptr);

    // The earlier watch order was spent on one clip. This one stays up until the command closes
    // it, which raises closed to 1 and leaves completed at 1.
    showVideo();
    run("ads rewarded close");  // the clip on screen
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(completed, 1);

    showVideo();
    // With a clip on screen the order works at once: completed reaches 2 without the clock being
    // moved.
    run("ads rewarded watch");
    EXPECT_EQ(completed, 2);

    int interstitialClosed = 0;
    ads().showInterstitial([&] { ++interstitialClosed; }, ads().placements.MainGameInterstitial);
    ASSERT_NE(node("houseAdInterstitial"), nullptr);
    run("ads interstitial close");
    EXPECT_EQ(interstitialClosed, 1);
    EXPECT_EQ(node("houseAdInterstitial"), nullptr);

    // Called directly because the helper would take the error for a failure. Closing when no
    // advert is up, or naming an unknown kind, has to be answered with a message.
    EXPECT_NE(engine::app().runCommand("ads interstitial close"), "") << "nothing is shown";
    EXPECT_NE(engine::app().runCommand("ads popup available"), "");
    std::string state;
    run("ads state");
    ASSERT_EQ(engine::app().runCommand("ads state", &state), "");
    EXPECT_EQ(nlohmann::json::parse(state)["available"]["rewarded"], true);
}

// A scene that only counts what the back key does to it.
class BackCountingScene : public engine::Scene {
public:
    // The count lives in the test and not in the scene, so it can be read without finding the
    // scene. The variable must therefore outlive the scene.
    explicit BackCountingScene(int& presses) : presses_(presses) {}
    bool backBtnFunc() override {
        ++presses_;
        return true;
    }

private:
    int& presses_;
};

TEST_F(DesktopSdksTest, BackKeyClosesTheSdksOwnScreenInsteadOfReachingTheGame) {
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* nodeName;
        int closedCallbacks;
    };
    // The two game-services screens were opened without a callback, so their closing must leave
    // the count at 0. The two adverts each report one close, since neither was rewarded.
    const std::vector<Case> cases = {
        {"leaderboard", [] { engine::sdk::gameServicesScreens().showLeaderboard(7); },
         "gameServicesLeaderboard", 0},
        {"achievements", [] { engine::sdk::gameServicesScreens().showAchievements({}); },
         "gameServicesAchievements", 0},
        {"rewarded clip", [this] { showVideo(); }, "houseAdRewarded", 1},
        {"interstitial",
         [this] { ads().showInterstitial([this] { ++closed; }, ads().placements.MainGameInterstitial); },
         "houseAdInterstitial", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startApp("android");
        // The last step below shows that the key does reach the scene, so a count of 0 after the
        // first press cannot come from a missing route.
        engine::app().routeBackKeyToScenes();
        int presses = 0;
        engine::scenes().registerScene("backCounter",
                                       [&presses] { return std::make_unique<BackCountingScene>(presses); });
        engine::scenes().gotoScene("backCounter");
        // Each case runs in a new app with newly installed SDKs. Without the reset, the layer
        // would still count itself as started from the case before and would skip its init.
        zorvel::resetAds();
        initAds();
        completed = closed = 0;
        c.open();
        ASSERT_NE(node(c.nodeName), nullptr);

        run("back");
        EXPECT_EQ(node(c.nodeName), nullptr) << "the back key leaves the screen up";
        EXPECT_EQ(presses, 0) << "the back key went through to the scene beneath";
        EXPECT_EQ(closed, c.closedCallbacks);
        EXPECT_EQ(completed, 0);

        run("back");  // with nothing of the SDK's up, the key is the game's again
        EXPECT_EQ(presses, 1);
        // The app is stopped before presses goes out of scope, because the scene and its factory
        // hold references to it.
        engine::app().shutdown();
    }
}

// The desktop as shipped (no option, or "--ads off") has no advertising network: nothing loads
// or shows, the game is told there are no adverts at all, and the house adverts' commands say how
// to get them.
TEST_F(DesktopSdksTest, WithoutTheHouseOptionThereAreNoAdvertsAtAll) {
    for (const std::string option : {"", "off"}) {
        SCOPED_TRACE("--ads " + option);
        startApp("android", option);
        initAds();
        EXPECT_FALSE(ads().offersAdverts());
        EXPECT_FALSE(ads().isLoadedBanner());
        EXPECT_FALSE(ads().isLoadedInterstitial());
        EXPECT_FALSE(ads().isLoadedRewarded());
        EXPECT_EQ(ads().getAdsHeight(), 0);
        ads().showBanner("bottom", ads().placements.MainGameBanner);
        showVideo();
        // Longer than a whole house clip, so a video running unseen would have completed by now
        // and raised the count.
        engine::app().advance(6000);
        EXPECT_EQ(node("houseAdRewarded"), nullptr);
        EXPECT_EQ(node("houseAdBanner"), nullptr);
        EXPECT_EQ(completed + closed, 0);
        std::string out;
        EXPECT_NE(engine::app().runCommand("ads rewarded available", &out), "");
        engine::app().shutdown();
    }
    // The same question with the house option on gets the opposite answer, so the refusals above
    // come from the option and not from the set-up.
    startApp("android", "house");
    initAds();
    EXPECT_TRUE(ads().offersAdverts());
}

TEST_F(DesktopSdksTest, BannerStripTakesTheHeightTheLayerReserves) {
    startApp("android");
    initAds();
    // Read before the banner is shown: the height is known once the banner has loaded, so a screen
    // can leave room for it in advance.
    const double reserved = ads().getAdsHeight();
    EXPECT_GT(reserved, 0);
    ads().showBanner("bottom", ads().placements.MainGameBanner);
    auto* banner = node("houseAdBanner");
    ASSERT_NE(banner, nullptr);
    const engine::Rect box = static_cast<engine::Group*>(banner)->contentBounds();
    EXPECT_NEAR(box.height, reserved, 0.5);
    // The banner's y is its middle, so half its height is added to reach the lower edge, which
    // must meet the bottom of the content.
    EXPECT_NEAR(banner->y + box.height / 2, engine::sys().screen().contentHeight, 0.5) << "at the bottom";
    ads().hide();
    EXPECT_EQ(node("houseAdBanner"), nullptr);
}

TEST_F(DesktopSdksTest, LocalAccountRepairsAnUnlockMadeWhileSignedOut) {
    startApp("android");
    // The cast to a reference throws if Android was given another network, which fails the test at
    // once.
    auto& gpgs = dynamic_cast<zorvel::Gpgs&>(*zorvel::gv().gn);
    std::vector<int> local = {0, 0, 0, 0, 0};
    // The list is captured by reference, so a change made to it later is what the network reads at
    // its next sign-in.
    gpgs.readLocalAchievements = [&local] { return local; };
    // Achievements are numbered from 1 and the arrays from 0, so number 3 has index 2 both here
    // and in the local list.
    const std::string id3 = zorvel::Gpgs::achievementIds[2];

    run("gameservices signout");
    // The game's own record now has the unlock while the account does not. This is the difference
    // that the next sign-in must find and repair.
    local[2] = 1;
    gpgs.unlockAchievement(3);  // dropped by the service while signed out
    EXPECT_FALSE(engine::sdk::localGameProfile().isUnlocked(id3));
    EXPECT_FALSE(engine::sdk::gameServicesScreens().bannerShown());

    gpgs.init();  // signs in
    EXPECT_TRUE(gpgs.isConnected());
    EXPECT_TRUE(engine::sdk::localGameProfile().isUnlocked(id3));
    EXPECT_NE(node("gameServicesUnlockBanner"), nullptr);
    // The banner stands for kBannerMs; the extra 50 ms let the frame that removes it run.
    engine::app().advance(engine::sdk::GameServicesScreens::kBannerMs + 50);
    EXPECT_EQ(node("gameServicesUnlockBanner"), nullptr);

    gpgs.login(true);  // a later sign-in: already unlocked there, no second banner
    EXPECT_EQ(node("gameServicesUnlockBanner"), nullptr);

    // The account outlives the run.
    engine::sdk::localGameProfile().reload();
    EXPECT_TRUE(engine::sdk::localGameProfile().isUnlocked(id3));
    EXPECT_TRUE(engine::sdk::localGameProfile().signedIn());
}

TEST_F(DesktopSdksTest, LeaderboardAskedForWhileSignedOutOpensAfterSignIn) {
    startApp("android");
    zorvel::GameNetwork& gn = *zorvel::gv().gn;
    dynamic_cast<zorvel::Gpgs&>(gn).readLocalAchievements = [] { return std::vector<int>(5, 0); };
    gn.init();
    gn.setHighScore(420);
    // The lower score must not replace the higher one, so the board opened later still shows 420.
    gn.setHighScore(300);  // a leaderboard keeps the best
    run("gameservices signout");
    run("gameservices signin fails");
    // The wish outlives a failed sign-in: it is set once here, and the second login opens the
    // board without it being set again.
    gn.showLeaderboardAfterLogin = true;
    gn.login(true);
    EXPECT_EQ(engine::sdk::gameServicesScreens().openScreen(), "");
    run("gameservices signin works");
    gn.login(true);
    EXPECT_EQ(engine::sdk::gameServicesScreens().openScreen(), "leaderboard");
    EXPECT_EQ(textOf("leaderboardScore"), "420");
    run("tapName gameServicesClose");
    EXPECT_EQ(engine::sdk::gameServicesScreens().openScreen(), "");
    // Opening the board used up the wish, so another sign-in must not bring the screen back.
    gn.login(true);
    EXPECT_EQ(engine::sdk::gameServicesScreens().openScreen(), "");

    gn.showAchievements();
    EXPECT_EQ(engine::sdk::gameServicesScreens().openScreen(), "achievements");
    EXPECT_EQ(textOf("achievementTitle3"), "100 слов");
}

TEST_F(DesktopSdksTest, DamagedAccountFileIsAFreshAccount) {
    const std::string id = zorvel::Gpgs::achievementIds[0];
    // The three contents fail in different ways: text that is not JSON, JSON that is not an
    // object, and an object whose fields have the wrong types. In the last, the bad entries are
    // skipped one by one while the valid identifier in the same list still counts, so the expected
    // unlock depends on whether the content names it.
    for (const std::string& content :
         {std::string("{broken"), std::string("[]"),
          std::string(R"({"signedIn":"yes","scores":{"x":"many"},"achievements":[1,")" + id +
                      R"("],"events":7})")}) {
        std::filesystem::create_directories(root() / "documents");
        // The stream is a temporary, so it is closed and its content written by the end of this
        // statement, before the profile reads the file.
        std::ofstream(root() / "documents" / "gameProfile.json", std::ios::trunc) << content;
        engine::sdk::LocalGameProfile profile(root() / "documents" / "gameProfile.json");
        EXPECT_FALSE(profile.signedIn()) << content;
        EXPECT_FALSE(profile.highScore("x").has_value()) << content;
        EXPECT_EQ(profile.isUnlocked(id), content.find(id) != std::string::npos) << content;
        profile.setSignedIn(true);
        EXPECT_TRUE(profile.submitScore("x", 5)) << content;
        // The score is read back from disk, which shows that the damaged file was replaced by one
        // that can be loaded.
        profile.reload();
        EXPECT_EQ(profile.highScore("x"), 5) << content << ": not written back";
    }
}

TEST_F(DesktopSdksTest, AnalyticsFileHoldsOneJsonLinePerEvent) {
    startApp("android");
    zorvel::resetAnalyticsEvents();
    zorvel::analyticsEvents().init({.playerAge = 20});
    zorvel::analyticsEvents().LVL_PASS("standart", 3);
    zorvel::analyticsEvents().PROMO_CLK(2);
    // The file is read while the app is still running, so each event has to be on disk by the time
    // its call returns.
    std::ifstream in(root() / "documents" / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    // Each line is parsed on its own, and parse throws on a malformed one, so a broken line fails
    // the test as surely as a missing one.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LVL_PASS");
    EXPECT_EQ(lines[0]["params"]["N"], "3");
    EXPECT_EQ(lines[0]["time"], kT0);
    EXPECT_EQ(lines[1]["params"]["app"], "Вторая игра");
}

TEST_F(DesktopSdksTest, AnalyticsFileStaysEmptyForAChild) {
    startApp("android");
    zorvel::resetAnalyticsEvents();
    zorvel::analyticsEvents().init({.playerAge = 13});
    zorvel::analyticsEvents().LVL_PASS("standart", 3);
    // The file must not exist at all: for a child the sink may not leave even an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(root() / "documents" / "analytics.jsonl"));
}

// A sink whose file cannot be written (its path is a folder) loses the events, says so once, and
// never throws into the game.
TEST_F(DesktopSdksTest, AnalyticsFileThatCannotBeWrittenIsReportedOnce) {
    const auto folder = root() / "notAFile";
    std::filesystem::create_directories(folder);
    engine::sdk::AnalyticsFileSink sink(folder);
    sink.start({}, nullptr);
    // Both events are logged inside one capture, so a message printed for each of them would be
    // seen twice.
    testing::internal::CaptureStderr();
    sink.logEvent("LVL_PASS", {{"N", "1"}});
    sink.logEvent("LVL_PASS", {{"N", "2"}});
    const std::string said = testing::internal::GetCapturedStderr();
    // Equal first and last positions mean that the message does not occur twice. They are also
    // equal when it is absent, so the next check is needed to show that it was printed at all.
    EXPECT_EQ(said.find("cannot write analytics"), said.rfind("cannot write analytics")) << said;
    EXPECT_NE(said.find("cannot write analytics"), std::string::npos) << said;
}

}  // namespace
}  // namespace services_test
