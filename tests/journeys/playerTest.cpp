// The test player on its own: a level opened by the command line, played by reading the tiles.

#include "journeyFixture.h"

namespace journey_test {
namespace {

using JourneyPlayer = JourneyTest;

TEST_F(JourneyPlayer, PlaysALevelToItsEndByTheTilesItSees) {
    start({"--level", "1,2"});
    waitFor("gameScene", "", 8000);
    advance(3000);
    const Progress before = progress();
    const auto level = words(1, 2);
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(player->playLevel(level), static_cast<int>(level.size()));
    waitFor("levelEnd");
    EXPECT_EQ(query("SELECT completed FROM level WHERE pack = 1 AND level = 2"), 1);
    EXPECT_EQ(progress().guessedWords, before.guessedWords + static_cast<long long>(level.size()));
    // Nothing is left to spell on a finished level.
    stop();
}

}  // namespace
}  // namespace journey_test
