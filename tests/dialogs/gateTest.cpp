// The terms consent and the age gate through the real launch scene, from an empty data directory:
// no service hears from the game before an age is given; then the game services, analytics (only
// above 13) and adverts (set up by age) start in that order and the main menu opens. The keypad's
// edge cases, the desktop keyboard, and a first start killed at any moment.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "../services/servicesFixture.h"
#include "../support/appearWait.h"
#include "../support/childWait.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/render.h"
#include "platform/system.h"
#include "scenes/overlay/selectAge.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"
#include "scripts/services/outsideLinks.h"

namespace dialogs_test {
namespace {

using services_test::journal;

// The main menu as the gate sees it: notes its parameters and removes the launch scene.
class MenuStandIn : public engine::Scene {
public:
    void create(engine::Group&, const engine::Params& params) override { menuParams() = params; }
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        if (phase == engine::Phase::Will && !s.getSceneName("previous").empty())
            s.removeScene(s.getSceneName("previous"));
    }
    static engine::Params& menuParams() {
        static engine::Params p;
        return p;
    }
};

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::filesystem::temp_directory_path() / ("zorvel-gate-" + std::to_string(getpid()));
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override {
        stop();
        std::filesystem::remove_all(data_);
    }
    // One start of the game on this data directory, up to what the launch scene shows.
    void start(const std::string& platform = "android") {
        stop();
        journal().clear();
        MenuStandIn::menuParams() = nullptr;
        engine::AppOptions o;
        o.headless = true;
        o.platform = platform;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        o.resourceDir = ZORVEL_ASSETS_DIR;
        o.dataDir = data_.string();
        o.seed = 3;
        engine::app().startHeadless(o);
        engine::app().routeBackKeyToScenes();
        engine::sys().setWallClock(1'700'000'000);
        zorvel::resetGameNetworks();
        zorvel::rebuildGv();
        zorvel::loadAtlases(zorvel::gv());
        zorvel::resetDb();
        zorvel::resetDaudio();
        zorvel::resetAds();
        zorvel::resetAnalyticsEvents();
        engine::sdk::setAdMediation(fakeAds);
        engine::sdk::setAnalyticsSdk(fakeAnalytics);
        engine::sdk::setPlayGames(fakePlayGames);
        engine::sdk::setGameCenter(fakeGameCenter);
        // The publisher's service keys are empty in the tree; the services need some.
        std::ifstream in(std::filesystem::path(ZORVEL_ASSETS_DIR) / "texts.json");
        nlohmann::json table = nlohmann::json::parse(in);
        for (const char* key : {"AdsKeyAndroid", "AdsKeyIOS", "AnalyticsKeyAndroid", "AnalyticsKeyIOS"})
            table[key] = {{"en", "key"}, {"ru", "key"}};
        ASSERT_TRUE(zorvel::translations().loadJson(table.dump()));
        zorvel::registerAllScenes();
        engine::scenes().registerScene("mainScene", [] { return std::make_unique<MenuStandIn>(); });
        engine::scenes().gotoScene("launch");
        engine::app().advance(100);
        started_ = true;
    }
    void stop() {
        if (!started_) return;
        started_ = false;
        engine::scenes().removeAll();
        zorvel::resetDb();
        zorvel::resetAds();
        zorvel::resetAnalyticsEvents();
        zorvel::resetDaudio();
        zorvel::resetTranslations();
        engine::sdk::setAdMediation(nullptr);
        engine::sdk::setAnalyticsSdk(nullptr);
        engine::sdk::setPlayGames(nullptr);
        engine::sdk::setGameCenter(nullptr);
        engine::app().shutdown();
    }
    void run(const std::string& command) { ASSERT_EQ(testsupport::runAsAPlayer(command), "") << command; }
    // Taps the keys of the age gate: digits, "e" for erase, "k" for OK.
    void type(const std::string& keys) {
        for (char c : keys) {
            if (c == 'e')
                run("tapName eraseKey");
            else if (c == 'k')
                run("tapName okKey");
            else
                run(std::string("tapName key") + c);
        }
    }
    std::string ageShown() const {
        auto* o = engine::scenes().overlayScene();
        auto* t = o ? dynamic_cast<engine::Text*>(engine::findByName(o->view(), "ageText")) : nullptr;
        return t ? t->text() : "<none>";
    }
    std::string overlay() const { return engine::scenes().getSceneName("overlay"); }
    std::string current() const { return engine::scenes().getSceneName("current"); }
    std::int64_t setting(const char* key) { return zorvel::db().readOneValueFromSettingsTbl(key); }
    // A key as the desktop delivers it: SDL's name, Backspace also the back key.
    bool key(const std::string& name) {
        // Both phases are delivered, whatever the first one answers.
        const std::string keyName = name == "Backspace" ? "back" : name;
        const bool down = engine::app().deliverKey({keyName, engine::KeyPhase::Down, name});
        const bool up = engine::app().deliverKey({keyName, engine::KeyPhase::Up, name});
        return down || up;
    }

    std::shared_ptr<services_test::FakeAds> fakeAds = std::make_shared<services_test::FakeAds>();
    std::shared_ptr<services_test::FakeAnalytics> fakeAnalytics =
        std::make_shared<services_test::FakeAnalytics>();
    std::shared_ptr<services_test::FakePlayGames> fakePlayGames =
        std::make_shared<services_test::FakePlayGames>();
    std::shared_ptr<services_test::FakeGameCenter> fakeGameCenter =
        std::make_shared<services_test::FakeGameCenter>();
    std::filesystem::path data_;
    bool started_ = false;
};

TEST_F(GateTest, AFirstStartReachesTheMenuOnlyThroughConsentAndAgeAndStartsTheServicesByAge) {
    struct Case {
        std::string platform;
        std::string keys;
        int age;
        std::vector<std::string> services;
    };
    const std::vector<Case> cases = {
        {"android", "12k", 12, {"playGames init", "ads init"}},
        {"android", "30k", 30, {"playGames init", "analytics start", "ads init"}},
        {"ios", "30k", 30, {"gameCenter init", "analytics start", "ads init"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform + " " + c.keys);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        fakeAds = std::make_shared<services_test::FakeAds>();
        fakeAnalytics = std::make_shared<services_test::FakeAnalytics>();
        start(c.platform);
        EXPECT_EQ(overlay(), "termsAndPrivacy");
        EXPECT_EQ(current(), "launch");
        // The consent cannot be left by the back key.
        run("back");
        EXPECT_EQ(overlay(), "termsAndPrivacy");
        run("tapName acceptBtn");
        EXPECT_EQ(setting("policyAndTerms"), 1);
        EXPECT_EQ(overlay(), "selectAge");
        run("back");
        EXPECT_EQ(overlay(), "selectAge");
        type(c.keys);
        EXPECT_EQ(setting("playerAge"), c.age);
        EXPECT_EQ(zorvel::gv().playerAge, c.age);
        // Nothing reached a service before the age, and nothing until the pause is over.
        EXPECT_TRUE(journal().empty()) << journal().front();
        engine::app().advance(499);
        EXPECT_EQ(current(), "launch");
        engine::app().advance(20);
        EXPECT_EQ(current(), "mainScene");
        EXPECT_EQ(overlay(), "");
        EXPECT_EQ(MenuStandIn::menuParams(), (engine::Params{{"allLevelsComplete", false}}));
        EXPECT_EQ(journal(), c.services);
        EXPECT_EQ(fakeAds->initOptions.disabledNetworks, zorvel::Ads::disabledNetworksFor(c.age));
        EXPECT_EQ(fakeAnalytics->startCalls, c.age > 13 ? 1 : 0);
        stop();
    }
    // A 12-year-old's advert set-up differs from an adult's.
    EXPECT_NE(zorvel::Ads::disabledNetworksFor(12), zorvel::Ads::disabledNetworksFor(30));
}

TEST_F(GateTest, ConsentStoredWithoutAnAgeGoesStraightToTheAgeAndBothStoredStraightToTheMenu) {
    start();
    run("tapName acceptBtn");
    start();
    EXPECT_EQ(overlay(), "selectAge");
    EXPECT_TRUE(journal().empty());
    type("7k");
    engine::app().advance(600);
    EXPECT_EQ(current(), "mainScene");
    start();
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(current(), "mainScene");
    EXPECT_EQ(setting("starts"), 3);
}

TEST_F(GateTest, TheKeypadTakesTwoDigitsAndOnlyAnAgeAboveZero) {
    struct Case {
        std::string keys;
        std::string shown;
        int stored;  // 0: still on the gate
    };
    const std::vector<Case> cases = {
        {"123", "12", 0},  {"123k", "12", 12}, {"05k", "05", 5}, {"0k", "0", 0},
        {"0ke7k", "7", 7}, {"e", "", 0},       {"ee4", "4", 0},  {"99k", "99", 99},
        {"00k", "00", 0},  {"k", "", 0},       {"1e2e", "", 0},  {"80e3k", "83", 83},
    };
    start();
    run("tapName acceptBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        engine::scenes().showOverlay("selectAge");
        engine::app().advance(20);
        zorvel::db().writeOneValueToSettingsTbl("playerAge", 0);
        type(c.keys);
        EXPECT_EQ(ageShown(), c.shown);
        EXPECT_EQ(setting("playerAge"), c.stored);
        if (c.stored != 0) {
            // Taps during the pause do nothing.
            type("5e1k");
            EXPECT_EQ(ageShown(), c.shown);
            EXPECT_EQ(setting("playerAge"), c.stored);
            engine::app().advance(600);
            EXPECT_EQ(current(), "mainScene");
            EXPECT_EQ(overlay(), "");
        }
    }
    EXPECT_EQ(zorvel::calcPlayerAge({}), 0);
    EXPECT_EQ(zorvel::calcPlayerAge({0, 9}), 9);
}

TEST_F(GateTest, TheDesktopKeyboardWorksTheKeypad) {
    start();
    run("tapName acceptBtn");
    EXPECT_TRUE(key("4"));
    EXPECT_TRUE(key("Keypad 2"));
    EXPECT_TRUE(key("7"));
    EXPECT_EQ(ageShown(), "42");
    EXPECT_TRUE(key("Backspace"));
    EXPECT_EQ(ageShown(), "4");
    EXPECT_FALSE(key("A"));
    EXPECT_TRUE(key("Return"));
    EXPECT_EQ(setting("playerAge"), 4);
    // The keys are off during the pause, and nobody listens once the gate is gone.
    key("1");
    EXPECT_EQ(ageShown(), "4");
    engine::app().advance(600);
    EXPECT_EQ(current(), "mainScene");
    EXPECT_FALSE(key("5"));
}

TEST_F(GateTest, TheConsentLinksOpenTheShippedPagesAndLeaveItOpen) {
    start();
    const auto& t = zorvel::translations();
    run("tapName policyLink");
    EXPECT_EQ(engine::sys().lastOpenedURL(), zorvel::resourcePageAddress(t.get("PrivacyPolicyLink")));
    EXPECT_NE(engine::sys().lastOpenedURL(), "");
    run("tapName termsLink");
    EXPECT_EQ(engine::sys().lastOpenedURL(), zorvel::resourcePageAddress(t.get("TermsLink")));
    EXPECT_EQ(overlay(), "termsAndPrivacy");
    EXPECT_NE(setting("policyAndTerms"), 1);
}

// A first start in a child process, killed after the `killAt`-th database step (0: never) or
// after its own step `killAfterStep` (0: never): consent shown, accepted, age stored. Returns the
// number of database steps a whole run takes.
int firstStartInChild(const std::function<void()>& startFn, int killAt, int killAfterStep) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    // Only the forking thread lives on in the child: a picture a decoding thread had under way
    // would never finish there, and the child's next start would wait for it forever.
    if (auto* r = engine::app().renderer()) r->waitForDecodes();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int calls = 0;
        engine::setDatabaseProbe([&](const char*) {
            if (++calls == killAt) ::raise(SIGKILL);
        });
        auto step = [&](int s) {
            if (s == killAfterStep) ::raise(SIGKILL);
        };
        startFn();
        step(1);
        engine::app().runCommand("tapName acceptBtn");
        step(2);
        engine::app().runCommand("tapName key2");
        engine::app().runCommand("tapName key5");
        engine::app().runCommand("tapName okKey");
        step(3);
        engine::app().advance(600);
        step(4);
        engine::setDatabaseProbe({});
        if (::write(fds[1], &calls, sizeof calls) != static_cast<ssize_t>(sizeof calls)) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    const auto deadline = zorvel_test::childDeadline();
    const int calls = zorvel_test::lastIntFrom(zorvel_test::readFromChild(fds[0], deadline));
    ::close(fds[0]);
    const zorvel_test::ChildEnd end = zorvel_test::waitForChild(pid, deadline);
    if (!end.inTime) ADD_FAILURE() << "the first start: " << end.describe();
    return calls;
}

TEST_F(GateTest, AFirstStartKilledAtAnyMomentLetsTheNextStartGoOn) {
    auto startFn = [this] { start(); };
    const int steps = firstStartInChild(startFn, 0, 0);
    ASSERT_GT(steps, 0);
    std::vector<std::pair<int, int>> kills;
    for (int s = 1; s <= 4; ++s) kills.push_back({0, s});
    for (int k = 1; k <= steps; ++k) kills.push_back({k, 0});
    for (auto [killAt, killAfterStep] : kills) {
        SCOPED_TRACE("killed at database step " + std::to_string(killAt) + ", after step " +
                     std::to_string(killAfterStep));
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        firstStartInChild(startFn, killAt, killAfterStep);
        // The next start goes on from wherever the first one stopped.
        start();
        for (int tries = 0; tries < 3 && current() != "mainScene"; ++tries) {
            if (overlay() == "termsAndPrivacy") run("tapName acceptBtn");
            if (overlay() == "selectAge") {
                type("25k");
                engine::app().advance(600);
            }
        }
        ASSERT_EQ(current(), "mainScene");
        EXPECT_EQ(setting("policyAndTerms"), 1);
        EXPECT_EQ(setting("playerAge"), 25);
        EXPECT_EQ(setting("lastPackPlayed"), 1);
        const auto levels = zorvel::db().readLevelAllStringWherePack(1);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels[0].open, 1);
    }
}

}  // namespace
}  // namespace dialogs_test
