#pragma once
// The play fixture with the real level end, relay, pause overlays and tutorial bubbles in place
// of their stand-ins; the menus stay stand-ins that note how they were asked for.

#include <string>

#include "playFixture.h"
#include "scenes/levelEnd.h"
#include "scripts/kit/helpBubble.h"

namespace play_test {

class LevelEndTest : public PlayTest {
protected:
    void SetUp() override;
    // Registers the real screens again (after a boot of another size).
    static void registerScreens();

    // The overlay shown now as a tutorial bubble, or null.
    zorvel::helpOverlay* bubbleOverlay() const;
    // Starts the adverts as the launch would, with a video or interstitial loaded or not.
    void startAds(bool videoLoaded);
    // Whether a node of that name is on screen.
    bool shown(const std::string& name) const;
    // The level end on screen.
    zorvel::levelEnd& end();
    // Goes to the level end as the game scene does after a first completion of that level.
    void openLevelEnd(int pack, int level);
    // Finds every word of the level in play, in order, and waits until the next scene is shown.
    void playWholeLevel();
    // A tap at the centre of the topmost node of that name, whether it takes touches or not.
    void tapNode(const std::string& name);
    // The words of a pack level, read from the database.
    static std::vector<std::string> levelWords(int pack, int level);
};

}  // namespace play_test
