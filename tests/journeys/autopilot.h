#pragma once
// A player who only wants to get on: from whatever screen the game shows, one step towards the
// next pack level (consent and age, the menu, the packs, the level list, the tutorial's bubbles,
// the level itself, the level end, the adverts between levels). It reads the screen from a dump
// and the player's progress from the database, never the game's objects, so it can pick up a
// game started on a copy another run left behind at any moment.

#include <filesystem>
#include <string>

#include "../support/levelPlayer.h"

namespace journey_test {

class Autopilot {
public:
    Autopilot(zorvel_test::DriverRun run, std::filesystem::path dataDir);
    // Does one step from the screen on show and returns what it did (for messages).
    std::string step();
    // Pack levels the database says are completed.
    long long completed();

private:
    zorvel_test::DriverRun run_;
    zorvel_test::LevelPlayer player_;
    std::filesystem::path db_;
};

}  // namespace journey_test
