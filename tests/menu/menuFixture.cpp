/*
 * Builds a complete headless game around each menu test and tears it down again. boot() starts the
 * app on a temporary data directory, resets the game's global objects, installs the doubles and
 * registers the scenes; tests then drive the menu through text commands and read back what was
 * asked, played or stored. Those globals outlive a fixture object, and some tests call TearDown()
 * and SetUp() in mid-test, so boot() has to restore the whole starting state itself.
 */
#include "menuFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../support/appearWait.h"
#include "../support/standInScene.h"
#include "platform/app.h"
#include "platform/system.h"
#include "scenes/launch.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/daudio.h"
#include "scripts/core/f.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/data/db.h"
#include "scripts/game/achChecker.h"
#include "scripts/services/analyticsEvents.h"

namespace menu_test {

void SignInNetwork::login(bool userInitiated) {
    calls.push_back(std::string("login ") + (userInitiated ? "true" : "false"));
    // A failed sign-in returns before the two wishes are looked at, so they stay set and a later
    // successful login still honours them.
    if (!signInWorks) return;
    connected = true;
    if (showLeaderboardAfterLogin) {
        // Cleared before the screen opens, so one wish opens it once and a second login does not
        // repeat it.
        showLeaderboardAfterLogin = false;
        showLeaderboard();
    }
    if (showAchievementsAfterLogin) {
        showAchievementsAfterLogin = false;
        showAchievements();
    }
}

ProbeServer::ProbeServer(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves sin_port at 0, which makes bind pick a free port; getsockname then reads back
    // the number chosen.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (listening) {
        // Nothing ever calls accept: the kernel completes the handshake for queued connections,
        // which is enough for a probe that only needs to connect.
        listen(fd_, 16);
    } else {
        // Bound and released: nobody listens there, so a connection is refused at once.
        close(fd_);
        fd_ = -1;
    }
}

ProbeServer::~ProbeServer() {
    if (fd_ >= 0) close(fd_);
}

namespace {
const char* const kStandIns[] = {"selectPack",          "selectTheme",      "about",    "noInternet",
                                 "allLevelsComplete",   "addCoinsRewarded", "addCoins", "termsAndPrivacy",
                                 "dailyPuzzleDisabled", "selectAge",        "elsewhere"};
}  // namespace

// Static rather than a member because the registered scene factories write here without holding a
// pointer to any fixture. It therefore carries over between tests until boot() clears it.
std::vector<play_test::Asked>& MenuTest::asked() {
    static std::vector<play_test::Asked> log;
    return log;
}

void MenuTest::boot(int pixelWidth, int pixelHeight) {
    // The process id keeps test processes running side by side out of each other's data.
    data = std::filesystem::temp_directory_path() / ("zorvel-menu-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = pixelWidth;
    o.screenHeight = pixelHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 11;
    engine::app().startHeadless(o);
    engine::app().routeBackKeyToScenes();
    auto recording = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before the move, since the engine owns the backend afterwards;
    // audio only observes it.
    audio = recording.get();
    engine::setAudio(std::move(recording));
    // A fixed clock makes stored times exact: a daily puzzle played 86400 seconds ago is stored as
    // 1699913600.
    engine::sys().setWallClock(kNow);
    zorvel::rebuildGv();
    zorvel::resetDb();
    zorvel::resetDaudio();
    zorvel::resetAchChecker();
    zorvel::resetAds();
    zorvel::resetAnalyticsEvents();
    zorvel::resetF();
    zorvel::resetTranslations();
    fakeAds = std::make_shared<play_test::FakeAds>();
    fakeAnalytics = std::make_shared<play_test::FakeAnalytics>();
    engine::sdk::setAdMediation(fakeAds);
    engine::sdk::setAnalyticsSdk(fakeAnalytics);
    network = SignInNetwork{};
    // The game gets a plain pointer to a fixture member, so TearDown() must clear it before the
    // fixture dies.
    zorvel::gv().gn = &network;
    launched_ = false;
    // The player of these tests has been here before: terms accepted, an age given.
    zorvel::db().openAllDB();
    setSetting("policyAndTerms", 1);
    setSetting("playerAge", 20);
    setSetting("firstPlay", 1);
    // Has to follow resetF(), because it writes the probe's host and port into that object.
    setReachable(true);
    asked().clear();
    auto& s = engine::scenes();
    s.registerScene("launch", zorvel::newLaunch);
    s.registerScene("mainScene", zorvel::newMainScene);
    for (const char* name : kStandIns)
        s.registerScene(name, [n = std::string(name)] {
            return std::make_unique<testsupport::StandInScene>(
                n,
                [](const std::string& who, const engine::Params& p) {
                    asked().push_back({who, p});
                },
                /*closesOnBack=*/true);
        });
}

void MenuTest::TearDown() {
    // Comes first because leaving still needs the running app: it changes scenes and advances
    // time.
    leave();
    zorvel::gv().gn = nullptr;
    zorvel::resetDb();
    zorvel::resetAchChecker();
    zorvel::resetAds();
    zorvel::resetAnalyticsEvents();
    zorvel::resetDaudio();
    zorvel::resetF();
    zorvel::resetTranslations();
    engine::sdk::setAdMediation(nullptr);
    engine::sdk::setAnalyticsSdk(nullptr);
    engine::app().shutdown();
    probe.reset();
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing out of the
    // teardown.
    std::filesystem::remove_all(data, ec);
}

void MenuTest::launch() {
    run("goto launch");
    advance(100);
    launched_ = true;
}

void MenuTest::gotoMenu(bool allLevelsComplete) {
    // The start's work (flags into the game-wide values, services) happens once, as in the game.
    if (!launched_) {
        launch();
        // The launch has already brought up the menu, so only the allLevelsComplete case leaves it
        // and enters again with the parameter.
        if (!allLevelsComplete) return;
        leave();
    }
    engine::scenes().gotoScene("mainScene", {.params = {{"allLevelsComplete", allLevelsComplete}}});
    advance(100);
}

void MenuTest::leave() {
    auto& s = engine::scenes();
    if (!s.getSceneName("overlay").empty()) s.hideOverlay();
    // TearDown() can arrive here with no current scene or already on the neutral one; both skip
    // the change. Otherwise the move comes before the removal below, so the menu is no longer
    // current when it is destroyed.
    if (s.getSceneName("current") != "elsewhere" && !s.getSceneName("current").empty())
        s.gotoScene("elsewhere");
    for (const char* name : {"mainScene", "launch"})
        if (s.findScene(name)) s.removeScene(name);
    advance(20);
}

zorvel::mainScene& MenuTest::menu() {
    // The cast gives null both when the scene does not exist and when it has another type, and
    // either case throws.
    auto* s = dynamic_cast<zorvel::mainScene*>(engine::scenes().findScene("mainScene"));
    if (!s) throw std::runtime_error("no main menu");
    return *s;
}

void MenuTest::run(const std::string& command) {
    // An empty string means success. A failed ASSERT returns only from run(), so the calling test
    // carries on with its next line.
    ASSERT_EQ(tryRun(command), "") << command;
}

std::string MenuTest::tryRun(const std::string& command) {
    return testsupport::runAsAPlayer(command);
}

void MenuTest::setReachable(bool reachable) {
    // The new server is built before the old one is destroyed, and each gets its own port, so
    // probePort must be written again on every call.
    probe = std::make_unique<ProbeServer>(reachable);
    zorvel::f().probeHost = "127.0.0.1";
    zorvel::f().probePort = probe->port();
}

void MenuTest::completeLevels(int n) {
    for (int level = 1; level <= n; ++level) zorvel::db().completeLevel(1, level);
}

void MenuTest::setText(const std::string& key, const std::string& text) {
    std::ifstream in(std::filesystem::path(ZORVEL_ASSETS_DIR) / "texts.json");
    std::stringstream all;
    all << in.rdbuf();
    // Starts from the shipped file on each call, so a replacement made by an earlier call is not
    // in the table loaded here.
    auto table = nlohmann::json::parse(all.str());
    // Both languages get the same text, so the result does not depend on which of them is
    // selected.
    table[key] = {{"en", text}, {"ru", text}};
    ASSERT_TRUE(zorvel::translations().loadJson(table.dump()));
}

std::int64_t MenuTest::setting(const std::string& key) {
    return zorvel::db().readOneValueFromSettingsTbl(key);
}

void MenuTest::setSetting(const std::string& key, std::int64_t value) {
    zorvel::db().writeOneValueToSettingsTbl(key, value);
}

std::vector<std::string> MenuTest::askedNames() const {
    std::vector<std::string> names;
    for (const auto& a : asked()) names.push_back(a.name);
    return names;
}

std::optional<play_test::Asked> MenuTest::lastAsked(const std::string& name) const {
    // Searches from the newest entry back, so a scene asked for twice yields its latest
    // parameters; nullopt means it was never asked for.
    for (auto it = asked().rbegin(); it != asked().rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

std::string MenuTest::overlayName() const {
    return engine::scenes().getSceneName("overlay");
}

std::string MenuTest::currentName() const {
    return engine::scenes().getSceneName("current");
}

int MenuTest::timesPlayed(const std::string& file) const {
    int n = 0;
    // Adds 1 for each exact match of the whole path, counting since the log was last cleared.
    for (const auto& p : audio->played) n += p == file;
    return n;
}

}  // namespace menu_test
