#pragma once
// What the daily-puzzle tests stand on: the play tests' headless game with the desktop's house
// adverts behind the ad layer (driven by the driver's "ads" commands), the real wheel, daily game
// and end screens, and a stand-in main menu until the menu exists.

#include <memory>
#include <string>
#include <vector>

#include "../play/playFixture.h"
#include "platform/sdk/houseAds.h"
#include "scenes/levelEndThemes.h"
#include "scenes/selectTheme.h"

namespace daily_test {

class DailyTest : public play_test::PlayTest {
protected:
    void SetUp() override { bootDaily(1080, 1920); }
    void bootDaily(int pixelWidth, int pixelHeight);

    // A fresh ad layer started over whichever ad SDK is installed.
    void startAds();
    zorvel::selectTheme* wheelScene() const;
    zorvel::levelEndThemes* endScene() const;
    // Goes to the wheel screen and waits until Go and Back are up.
    void openWheel();
    // Go, the clip watched to its end.
    void spinWithVideo();
    // Stop, then waits for the halt and the move to the game and its start.
    void stopAndStartPuzzle();
    // Spells every word of the daily puzzle by reading the tiles' texts, as a player would.
    void solveByReading();
    // The tiles, in tap order, whose texts spell `word`; empty when no free tiles do.
    std::vector<int> tilesSpelling(const std::string& word);
    bool shown(const std::string& nodeName);
    // Taps where the named node is now, twice in a row: the second tap lands on whatever the
    // first one left there.
    void tapTwice(const std::string& nodeName);
    std::vector<int> usedThemes();

    std::shared_ptr<engine::sdk::HouseAds> house;
};

}  // namespace daily_test
