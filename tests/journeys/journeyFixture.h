#pragma once
// What the journeys stand on: the game binary over a data directory of the test's own, driven
// through a pipe, with the test player and reads of the player's database between screens.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/gameProcess.h"
#include "../support/levelPlayer.h"
#include "screensSeen.h"

namespace journey_test {

// What the database says of the player's progress.
struct Progress {
    long long coins = 0, scores = 0, guessedWords = 0, completed = 0, lastPack = 0, lastLevel = 0;
    std::string text() const;
};

class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game on `dir` (the test's data directory unless given).
    void start(const std::vector<std::string>& options = {});
    // Closes the game's input and expects a clean end.
    void stop();
    std::string run(const std::string& line);
    void advance(double ms) { run("advance " + std::to_string(ms)); }
    zorvel_test::Screen look() { return player->look(); }
    // Waits, a step at a time up to `ms`, until the scene (or overlay, when not empty) is there.
    zorvel_test::Screen waitFor(const std::string& current, const std::string& overlay = "*",
                                double ms = 6000);

    // Waits up to `ms` for a shown node of that name to listen, then taps it.
    void tapWhenShown(const std::string& name, double ms = 6000);

    std::filesystem::path db() const { return dir / "zorvel.db"; }
    long long query(const std::string& sql) { return zorvel_test::queryInt(db(), sql); }
    long long setting(const std::string& key);
    Progress progress();
    // The spellings of a pack level from the shipped content.
    std::vector<zorvel_test::Spelling> words(int pack, int level);
    // A first start through the consent and the age up to the main menu.
    void acceptAndGiveAge();

    std::filesystem::path root, dir;
    std::unique_ptr<zorvel_test::GameProcess> game;
    std::unique_ptr<zorvel_test::LevelPlayer> player;
    // What the journey showed, for the screen coverage check.
    ScreensSeen screensSeen;
};

std::filesystem::path shippedDb();

}  // namespace journey_test
