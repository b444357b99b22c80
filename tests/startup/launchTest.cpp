// The launch scene in a headless app over the built asset tree: the start count, the first-start
// preparation, the flags copied into the game-wide values, the picture, the status bar, and the
// route to the terms, the age gate or the main menu (the overlays and the menu are stand-ins here
// that record how they were asked for).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/childWait.h"
#include "gameDbFixture.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/display.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "scenes/launch.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/analyticsEvents.h"

namespace zorvel {
namespace {

// A stand-in that remembers the parameters it was created with.
struct Asked {
    std::string name;
    engine::Params params;
};
std::vector<Asked>& asked() {
    static std::vector<Asked> log;
    return log;
}
class StandIn : public engine::Scene {
public:
    explicit StandIn(std::string name) : name_(std::move(name)) {}
    void create(engine::Group&, const engine::Params& params) override { asked().push_back({name_, params}); }

private:
    std::string name_;
};

constexpr std::int64_t kFirstStart = 1700000000;

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override { boot("android", 640, 960); }
    void TearDown() override {
        leaveLaunch();
        resetDb();
        engine::app().shutdown();
    }

    void boot(const std::string& platform, int w, int h, engine::SafeArea safe = {}) {
        engine::AppOptions o;
        o.headless = true;
        o.platform = platform;
        o.screenWidth = w;
        o.screenHeight = h;
        o.safeAreaPixels = safe;
        o.resourceDir = ZORVEL_ASSETS_DIR;
        o.dataDir = dir.path().string();
        engine::app().startHeadless(o);
        engine::sys().setWallClock(kFirstStart);
        rebuildGv();
        auto& s = engine::scenes();
        s.registerScene("launch", newLaunch);
        for (const char* name : {"termsAndPrivacy", "selectAge", "mainScene", "elsewhere"})
            s.registerScene(name, [n = std::string(name)] { return std::make_unique<StandIn>(n); });
    }
    void leaveLaunch() {
        auto& s = engine::scenes();
        if (!s.getSceneName("overlay").empty()) s.hideOverlay();
        if (s.getSceneName("current") != "elsewhere") s.gotoScene("elsewhere");
        for (const char* name : {"launch", "mainScene"})
            if (s.findScene(name)) s.removeScene(name);
    }
    // One start of the game, as the application-start event makes it.
    void launch() {
        leaveLaunch();
        resetDb();
        resetAnalyticsEvents();
        resetAds();
        asked().clear();
        engine::scenes().gotoScene("launch");
        engine::app().advance(1000.0 / 60);
    }
    std::int64_t setting(const char* key) { return db().readOneValueFromSettingsTbl(key); }

    testing::TempDir dir;
};

TEST_F(LaunchTest, VeryFirstStartPreparesLevelOneAndAsksForTheTerms) {
    launch();
    EXPECT_EQ(setting("starts"), 1);
    EXPECT_EQ(setting("firstStartTime"), kFirstStart);
    EXPECT_EQ(setting("lastPackPlayed"), 1);
    EXPECT_EQ(setting("lastLevelPlayed"), 1);
    EXPECT_EQ(db().readPackAllString().at(0).open, 1);
    EXPECT_EQ(db().readLevelAllStringWherePack(1).at(0).open, 1);
    EXPECT_EQ(db().readLevelAllStringWherePack(1).at(1).open, 0);

    EXPECT_EQ(engine::scenes().getSceneName("overlay"), "termsAndPrivacy");
    EXPECT_EQ(engine::scenes().getSceneName("current"), "launch") << "the picture stays under the overlay";
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_FALSE(analyticsEvents().isInitialised()) << "nothing is tracked before the terms";
    EXPECT_EQ(gv().policyAndTerms, 0);
    EXPECT_EQ(gv().playerAge, 0);
}

TEST_F(LaunchTest, LaterStartsRouteByTermsAndAge) {
    launch();
    db().writeOneValueToSettingsTbl("policyAndTerms", 1);  // accepted, then the app was closed

    engine::sys().setWallClock(kFirstStart + 5000);
    launch();
    EXPECT_EQ(engine::scenes().getSceneName("overlay"), "selectAge");
    EXPECT_EQ(setting("starts"), 2);
    EXPECT_EQ(setting("firstStartTime"), kFirstStart) << "only the first start sets it";
    EXPECT_FALSE(analyticsEvents().isInitialised());

    db().writeOneValueToSettingsTbl("playerAge", 20);
    db().writeOneValueToSettingsTbl("lastPackPlayed", 3);
    db().completeLevel(1, 1);
    launch();
    EXPECT_EQ(engine::scenes().getSceneName("overlay"), "");
    EXPECT_EQ(engine::scenes().getSceneName("current"), "mainScene");
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].name, "mainScene");
    EXPECT_EQ(asked()[0].params.value("allLevelsComplete", true), false);
    EXPECT_TRUE(analyticsEvents().isInitialised());
    EXPECT_EQ(setting("starts"), 3);
    EXPECT_EQ(setting("lastPackPlayed"), 3) << "a later start prepares nothing";
    EXPECT_EQ(db().readLevelAllStringWherePack(1).at(0).open, 0);
}

TEST_F(LaunchTest, FlagsComeFromTheSettings) {
    launch();
    db().writeOneValueToSettingsTbl("playSound", 0);
    db().writeOneValueToSettingsTbl("playMusic", 1);
    db().writeOneValueToSettingsTbl("adsShow", 0);
    db().writeOneValueToSettingsTbl("guessedWords", 42);
    db().writeOneValueToSettingsTbl("playerAge", 15);
    db().writeOneValueToSettingsTbl("policyAndTerms", 1);
    gv().playSound = 1;
    launch();
    EXPECT_EQ(gv().playSound, 0);
    EXPECT_EQ(gv().playMusic, 1);
    EXPECT_EQ(gv().adsShow, 0);
    EXPECT_EQ(gv().guessedWords, 42);
    EXPECT_EQ(gv().playerAge, 15);
    EXPECT_EQ(gv().policyAndTerms, 1);
    EXPECT_EQ(ads().getAdsShow(), 0) << "the adverts start with the stored flag";
}

TEST_F(LaunchTest, PictureFollowsTheMultiplier) {
    struct Row {
        int w, h;
        const char* file;
    };
    const Row rows[] = {{480, 800, "Launch.png"}, {640, 960, "Launch@2x.png"}, {1080, 1920, "Launch@3x.png"}};
    for (const Row& r : rows) {
        leaveLaunch();
        boot("android", r.w, r.h);
        launch();
        auto* launchScene = engine::scenes().findScene("launch");
        ASSERT_NE(launchScene, nullptr);
        auto* picture =
            dynamic_cast<engine::Image*>(engine::findByName(launchScene->view(), "launchPicture"));
        ASSERT_NE(picture, nullptr) << r.file;
        EXPECT_EQ(picture->file, r.file);
        EXPECT_DOUBLE_EQ(picture->width, gv().W * 0.8);
        EXPECT_DOUBLE_EQ(picture->height, gv().W * 0.8 * 1.5) << "proportions kept";
        EXPECT_DOUBLE_EQ(picture->x, gv().HW);
        EXPECT_DOUBLE_EQ(picture->y, gv().HH);
    }
}

TEST_F(LaunchTest, StatusBarStaysOnlyOnANotchedIphone) {
    struct Row {
        const char* platform;
        engine::SafeArea safe;
        bool hidden;
    };
    const Row rows[] = {{"ios", {.top = 132, .bottom = 102}, false},
                        {"ios", {.top = 60, .bottom = 0}, true},
                        {"android", {.top = 132, .bottom = 102}, true},
                        {"desktop", {}, true}};
    for (const Row& r : rows) {
        leaveLaunch();
        boot(r.platform, 1170, 2532, r.safe);
        launch();
        EXPECT_EQ(engine::sys().statusBarHidden(), r.hidden)
            << r.platform << " " << r.safe.top << "/" << r.safe.bottom;
    }
}

// The very first start killed after each database step in turn: the next start must still find
// pack 1 level 1 open and the start counted at most once.
TEST_F(LaunchTest, FirstStartKilledAtAnyStepStillPreparesLevelOne) {
    const std::filesystem::path working = db().workingPath();
    for (int killAt = 1;; ++killAt) {
        leaveLaunch();
        resetDb();
        // The working copy, its logs and whatever a killed copy left staged beside it.
        std::vector<std::filesystem::path> leftovers;
        for (const auto& e : std::filesystem::directory_iterator(working.parent_path()))
            if (e.path().filename().string().rfind(working.filename().string(), 0) == 0)
                leftovers.push_back(e.path());
        for (const auto& p : leftovers) std::filesystem::remove(p);
        // Only the forking thread lives on in the child: a picture decoder's thread caught inside
        // the allocator would leave its lock taken there for ever.
        if (auto* r = engine::app().renderer()) r->waitForDecodes();
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            int calls = 0;
            engine::setDatabaseProbe([&](const char*) {
                if (++calls == killAt) ::raise(SIGKILL);
            });
            launch();
            ::_exit(0);
        }
        const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid);
        ASSERT_TRUE(end.inTime) << "killed at step " << killAt << ": " << end.describe();
        const bool finished = end.succeeded();

        launch();
        const std::string where = "killed at step " + std::to_string(killAt);
        EXPECT_EQ(db().readPackAllString().at(0).open, 1) << where;
        EXPECT_EQ(db().readLevelAllStringWherePack(1).at(0).open, 1) << where;
        EXPECT_EQ(setting("lastLevelPlayed"), 1) << where;
        EXPECT_NE(setting("firstStartTime"), 0) << where;
        EXPECT_LE(setting("starts"), 2) << where;
        if (finished || HasFailure()) break;
    }
}

TEST_F(LaunchTest, BackKeyDoesNothingDuringTheLaunch) {
    launch();
    engine::scenes().hideOverlay();
    engine::scenes().handleBackKey();
    EXPECT_EQ(engine::scenes().getSceneName("current"), "launch");
    EXPECT_FALSE(engine::sys().exitRequested());
}

}  // namespace
}  // namespace zorvel
