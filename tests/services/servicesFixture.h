#pragma once
// What the service tests stand on: a small asset tree of their own (empty atlases, a text table
// with the services' keys), a device to pose as, and controllable SDKs behind the seams.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/adMediation.h"
#include "platform/sdk/analyticsSdk.h"
#include "platform/sdk/gameCenter.h"
#include "platform/sdk/localNotifications.h"
#include "platform/sdk/playGames.h"

namespace services_test {

// Every fake SDK notes its first-order calls here, so a test can see their order across SDKs.
std::vector<std::string>& journal();

struct Device {
    std::string platform = "linux";
    std::string model = "desktop";
    int pixelWidth = 640;
    int pixelHeight = 960;
    double dpi = 320;
    double safeTopPixels = 0;
};

// An ad SDK that records what it is asked and sends only the events a test tells it to.
class FakeAds : public engine::sdk::AdMediation {
public:
    void init(const engine::sdk::AdInitOptions& options, engine::sdk::AdListener listener) override {
        ++initCalls;
        journal().push_back("ads init");
        initOptions = options;
        this->listener = std::move(listener);
    }
    bool isLoaded(engine::sdk::AdType) const override { return loaded; }
    bool canShow(engine::sdk::AdType, const std::string&) const override { return loaded; }
    void show(engine::sdk::AdType type, const std::string& placement, const std::string& yAlign) override {
        shows.push_back({type, placement, yAlign});
        journal().push_back("ads show");
    }
    void hide() override { ++hides; }
    engine::sdk::AdReward rewardParameters(const std::string&) const override { return {"coins", 7}; }

    void send(const std::string& phase, engine::sdk::AdType type,
              std::optional<double> height = std::nullopt) {
        listener(engine::sdk::AdEvent{phase, type, height});
    }
    struct Show {
        engine::sdk::AdType type;
        std::string placement;
        std::string yAlign;
    };
    int initCalls = 0;
    engine::sdk::AdInitOptions initOptions;
    engine::sdk::AdListener listener;
    bool loaded = true;
    std::vector<Show> shows;
    int hides = 0;
};

// An analytics SDK that reports its start only when told (or at once when `startAtOnce`).
class FakeAnalytics : public engine::sdk::AnalyticsSdk {
public:
    void start(const engine::sdk::AnalyticsStartOptions& options, std::function<void()> onStarted) override {
        ++startCalls;
        journal().push_back("analytics start");
        startOptions = options;
        this->onStarted = std::move(onStarted);
        if (startAtOnce) reportStarted();
    }
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        journal().push_back("analytics " + name);
        events.push_back({name, params});
    }
    void reportStarted() {
        if (onStarted) onStarted();
    }
    struct Event {
        std::string name;
        std::map<std::string, std::string> params;
        bool operator==(const Event&) const = default;
    };
    bool startAtOnce = true;
    int startCalls = 0;
    engine::sdk::AnalyticsStartOptions startOptions;
    std::function<void()> onStarted;
    std::vector<Event> events;
};

// Google Play game services as a test drives it: sign-in answers and the service's achievements.
class FakePlayGames : public engine::sdk::PlayGames {
public:
    void init(std::function<void(bool)> onDone) override {
        calls.push_back("init");
        journal().push_back("playGames init");
        onDone(initFails);
    }
    void login(bool userInitiated, std::function<void(bool)> onDone) override {
        calls.push_back(std::string("login ") + (userInitiated ? "true" : "false"));
        connected = !loginFails;
        onDone(loginFails);
    }
    bool isConnected() const override { return connected; }
    void submitScore(const std::string& id, long long score) override {
        calls.push_back("submitScore " + id + " " + std::to_string(score));
    }
    void showLeaderboard(const std::string& id, const std::string& timeSpan, bool friendsOnly) override {
        calls.push_back("showLeaderboard " + id + " " + timeSpan + (friendsOnly ? " friends" : " everyone"));
    }
    void unlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void loadAchievements(
        bool forceReload,
        std::function<void(bool, const std::vector<engine::sdk::PlayAchievement>&)> onDone) override {
        calls.push_back(std::string("loadAchievements") + (forceReload ? " fresh" : ""));
        onDone(loadFails, remote);
    }
    void showAchievements() override { calls.push_back("showAchievements"); }
    void incrementEvent(const std::string& id, int steps) override {
        calls.push_back("increment " + id + " " + std::to_string(steps));
    }

    bool initFails = false;
    bool loginFails = false;
    bool loadFails = false;
    bool connected = false;
    std::vector<engine::sdk::PlayAchievement> remote;
    std::vector<std::string> calls;
};

// Game Center as a test drives it: the answers its init gives, and the service's achievements.
class FakeGameCenter : public engine::sdk::GameCenter {
public:
    void init(std::function<void(const engine::sdk::GameCenterEvent&)> listener) override {
        calls.push_back("init");
        journal().push_back("gameCenter init");
        for (const auto& e : initAnswers) listener(e);
    }
    void submitScore(const std::string& id, long long value) override {
        calls.push_back("submitScore " + id + " " + std::to_string(value));
    }
    void showLeaderboards() override { calls.push_back("showLeaderboards"); }
    void unlockAchievement(const std::string& id, double percent, bool banner) override {
        calls.push_back("unlock " + id + " " + std::to_string(static_cast<int>(percent)) +
                        (banner ? " banner" : ""));
    }
    void loadAchievements(
        std::function<void(bool, const std::vector<engine::sdk::GameCenterAchievement>&)> onDone) override {
        calls.push_back("loadAchievements");
        onDone(loadFails, remote);
    }
    void showAchievements() override { calls.push_back("showAchievements"); }

    std::vector<engine::sdk::GameCenterEvent> initAnswers{{"init", true, false}};
    bool loadFails = false;
    std::vector<engine::sdk::GameCenterAchievement> remote;
    std::vector<std::string> calls;
};

// Fresh modules, a device and the fake SDKs for each test; the platform's own services for the
// rest (wall clock pinned, documents in a temporary directory).
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Poses as another device and rebuilds the game-wide values.
    void useDevice(const Device& device);
    const std::filesystem::path& root() const { return root_; }

    std::shared_ptr<FakeAds> fakeAds = std::make_shared<FakeAds>();
    std::shared_ptr<FakeAnalytics> fakeAnalytics = std::make_shared<FakeAnalytics>();
    std::shared_ptr<FakePlayGames> fakePlayGames = std::make_shared<FakePlayGames>();
    std::shared_ptr<FakeGameCenter> fakeGameCenter = std::make_shared<FakeGameCenter>();

    static constexpr std::int64_t kT0 = 1'700'000'000;

private:
    std::filesystem::path root_;
};

// The text table of the fixture tree.
extern const char* const kFixtureTexts;

}  // namespace services_test
