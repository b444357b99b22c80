#pragma once
// What the menu tests stand on: a headless app over the built asset tree with a fresh working
// copy of the shipped database, a player who has accepted the terms and given an age, the real
// launch scene and menu, controllable adverts, a game-services wrapper whose sign-in a test
// decides, a recording audio backend, a loopback server for the reachability probe, and stand-ins
// for every scene and overlay the menu asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../play/playFixture.h"
#include "../support/recordingAudio.h"
#include "platform/audio.h"
#include "scenes/mainScene.h"
#include "scripts/services/gameNetwork.h"

namespace menu_test {

using testsupport::RecordingAudio;

// A game-services wrapper whose sign-in succeeds or fails as the test says; a successful one
// opens the screen the caller asked for, as both real wrappers do.
class SignInNetwork : public zorvel::GameNetwork {
public:
    void init() override { calls.push_back("init"); }
    void login(bool userInitiated) override;
    bool isConnected() const override { return connected; }
    void setHighScore(long long) override {}
    void showLeaderboard() override { calls.push_back("showLeaderboard"); }
    void unlockAchievement(int) override {}
    void showAchievements() override { calls.push_back("showAchievements"); }
    void changeValue(int delta) override { calls.push_back("changeValue " + std::to_string(delta)); }

    bool connected = false;
    bool signInWorks = true;
    std::vector<std::string> calls;
};

// A loopback TCP port for the reachability probe: listening (reachable) or closed (unreachable).
class ProbeServer {
public:
    explicit ProbeServer(bool listening);
    ~ProbeServer();
    ProbeServer(const ProbeServer&) = delete;
    ProbeServer& operator=(const ProbeServer&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class MenuTest : public ::testing::Test {
public:
    static std::vector<play_test::Asked>& asked();

protected:
    void SetUp() override { boot(1080, 1920); }
    void TearDown() override;

    // A fresh headless app and working database; the player has accepted the terms and is 20.
    void boot(int pixelWidth, int pixelHeight);
    // Starts the game from its launch scene and lets the menu appear.
    void launch();
    // Goes to the menu as the other screens return to it; the first time through the launch.
    void gotoMenu(bool allLevelsComplete = false);
    // Leaves the menu for a neutral scene (the menu is destroyed).
    void leave();

    zorvel::mainScene& menu();
    void run(const std::string& command);
    std::string tryRun(const std::string& command);
    void advance(double ms) { run("advance " + std::to_string(ms)); }
    void tapName(const std::string& name) { run("tapName " + name); }

    // The reachability probe answers from a loopback port.
    void setReachable(bool reachable);
    // Marks the first n levels of pack 1 completed.
    void completeLevels(int n);
    // Replaces the address behind a text key.
    void setText(const std::string& key, const std::string& text);

    std::int64_t setting(const std::string& key);
    void setSetting(const std::string& key, std::int64_t value);
    std::vector<std::string> askedNames() const;
    std::optional<play_test::Asked> lastAsked(const std::string& name) const;
    std::string overlayName() const;
    std::string currentName() const;
    int timesPlayed(const std::string& file) const;

    std::shared_ptr<play_test::FakeAds> fakeAds = std::make_shared<play_test::FakeAds>();
    std::shared_ptr<play_test::FakeAnalytics> fakeAnalytics = std::make_shared<play_test::FakeAnalytics>();
    SignInNetwork network;
    RecordingAudio* audio = nullptr;
    std::unique_ptr<ProbeServer> probe;
    std::filesystem::path data;
    bool launched_ = false;
    static constexpr std::int64_t kNow = 1'700'000'000;
};

}  // namespace menu_test
