#pragma once
// What the play tests stand on: a headless app over the built asset tree with a fresh working
// copy of the shipped database, controllable adverts and analytics, a game-services wrapper that
// records its calls, and stand-ins for every scene and overlay the game scene asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "platform/sdk/adMediation.h"
#include "platform/sdk/analyticsSdk.h"
#include "scenes/gameScene.h"
#include "scripts/game/game.h"
#include "scripts/game/levelState.h"
#include "scripts/services/gameNetwork.h"

namespace play_test {

// An ad SDK whose banner and video a test loads by hand.
class FakeAds : public engine::sdk::AdMediation {
public:
    void init(const engine::sdk::AdInitOptions&, engine::sdk::AdListener l) override {
        listener = std::move(l);
    }
    bool isLoaded(engine::sdk::AdType type) const override {
        return type == engine::sdk::AdType::Banner ? bannerLoaded : videoLoaded;
    }
    bool canShow(engine::sdk::AdType type, const std::string&) const override { return isLoaded(type); }
    void show(engine::sdk::AdType, const std::string& placement, const std::string& yAlign) override {
        shows.push_back(placement + " " + yAlign);
    }
    void hide() override {}
    engine::sdk::AdReward rewardParameters(const std::string&) const override { return {"coins", 10}; }

    engine::sdk::AdListener listener;
    bool bannerLoaded = false;
    bool videoLoaded = false;
    std::vector<std::string> shows;
};

class FakeAnalytics : public engine::sdk::AnalyticsSdk {
public:
    void start(const engine::sdk::AnalyticsStartOptions&, std::function<void()> onStarted) override {
        onStarted();
    }
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        std::string line = name;
        for (const auto& [k, v] : params) line += " " + k + "=" + v;
        events.push_back(line);
    }
    std::vector<std::string> events;
};

// The game-services wrapper as the tests see it.
class RecordingNetwork : public zorvel::GameNetwork {
public:
    void init() override {}
    void login(bool) override {}
    bool isConnected() const override { return true; }
    void setHighScore(long long score) override { calls.push_back("setHighScore " + std::to_string(score)); }
    void showLeaderboard() override {}
    void unlockAchievement(int number) override { calls.push_back("unlock " + std::to_string(number)); }
    void showAchievements() override {}
    void changeValue(int delta) override { calls.push_back("changeValue " + std::to_string(delta)); }
    std::vector<std::string> calls;
};

// How a stand-in scene or overlay was asked for.
struct Asked {
    std::string name;
    engine::Params params;
};

class PlayTest : public ::testing::Test {
public:
    // What was asked of the stand-ins, in order.
    static std::vector<Asked>& asked();

protected:
    void SetUp() override { boot(1080, 1920); }
    void TearDown() override;

    // A fresh headless app of that pixel size, a fresh working database and fresh modules.
    void boot(int pixelWidth, int pixelHeight);
    // For tests that stop and start the game on one data directory (a kill, a next start): boots
    // on `dir` as it stands, and shuts the app down leaving it in place.
    void bootOn(const std::filesystem::path& dir) {
        keptData = dir;
        boot(1080, 1920);
    }
    void shutDown() { PlayTest::TearDown(); }
    // Goes to the game scene with these parameters and lets the start run (fly-in and reveal).
    void startLevel(const engine::Params& params, bool waitForReveal = true);
    static engine::Params packLevel(int pack, int level, int completed = 0);
    // Leaves the game scene for a neutral one (the scene is destroyed).
    void leave();

    zorvel::gameScene& scene();
    zorvel::game& play();
    void run(const std::string& command);
    void advance(double ms) { run("advance " + std::to_string(ms)); }
    // Taps tile t (1-based) through the driver, at the tile's centre on the screen.
    void tapTile(int t);
    // The tiles of word w in syllable order, by the identities they carry now.
    std::vector<int> tilesOfWord(int w);
    // Taps every tile of word w in order; the find sequence starts with the last tap.
    void spellWord(int w);
    // Spells word w and waits for its find sequence to end (listening again).
    void findWord(int w);

    std::optional<std::string> loadData(int pack, int level);
    std::optional<zorvel::LevelState> savedState(int pack, int level);
    std::int64_t setting(const std::string& key);
    void setSetting(const std::string& key, std::int64_t value);
    int levelColumn(int pack, int level, const std::string& column);
    // Runs SQL on the working copy (fixtures that change a level's content).
    void sql(const std::string& statement);

    std::vector<std::string> askedNames() const;
    std::optional<Asked> lastAsked(const std::string& name) const;
    std::string overlayName() const { return engine::scenes().getSceneName("overlay"); }
    std::string currentName() const { return engine::scenes().getSceneName("current"); }

    std::shared_ptr<FakeAds> fakeAds = std::make_shared<FakeAds>();
    std::shared_ptr<FakeAnalytics> fakeAnalytics = std::make_shared<FakeAnalytics>();
    RecordingNetwork network;
    std::filesystem::path data;
    // When set, boot uses this data directory as it stands and the teardown leaves it in place
    // (tests that carry a data directory across processes).
    std::filesystem::path keptData;
    static constexpr std::int64_t kNow = 1'700'000'000;
};

}  // namespace play_test
