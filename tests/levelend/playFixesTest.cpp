// Level play around the tutorial and the hint button: the hint look follows the coins from the
// start, and a used-up hint keeps looking used whatever the coins.

#include "levelEndFixture.h"
#include "scripts/core/gv.h"

namespace play_test {
namespace {

class HintLook : public LevelEndTest {};

TEST_F(HintLook, TheHintButtonBrightensForAVideoEvenBeforeListeningStarts) {
    setSetting("coins", 10);
    startAds(false);
    startLevel(packLevel(1, 2), false);
    auto btn = play().panel().getHintBtn().getImgGroup();
    EXPECT_EQ(btn->alpha, 0.5);
    fakeAds->videoLoaded = true;
    fakeAds->listener({"loaded", engine::sdk::AdType::Rewarded, std::nullopt});
    advance(1010);  // still flying in: nothing listens yet
    ASSERT_FALSE(play().listening());
    EXPECT_EQ(btn->alpha, 1);
}

TEST_F(HintLook, AUsedUpHintLooksUsedWithCoinsToSpare) {
    setSetting("coins", 500);
    startLevel(packLevel(1, 2));
    auto& g = play();
    run("tapName hintBtn");
    ASSERT_TRUE(g.hintWord());
    const int syllables = static_cast<int>(tilesOfWord(*g.hintWord()).size());
    for (int k = 2; k <= syllables; ++k) run("tapName hintBtn");
    ASSERT_EQ(g.hintRevealed(), syllables);
    ASSERT_GE(setting("coins"), zorvel::gv().hintPrice);
    EXPECT_EQ(g.panel().getHintBtn().getImgGroup()->alpha, 0) << "hidden under the used-hint picture";
    EXPECT_TRUE(g.panel().usedHintImage()->visible);
    advance(3000);  // the one-second checks change nothing
    EXPECT_EQ(g.panel().getHintBtn().getImgGroup()->alpha, 0);
    // The used picture still answers: it explains and charges nothing.
    const auto coins = setting("coins");
    run("tapName zorvel_button_used");
    EXPECT_EQ(overlayName(), "allCellsSelected");
    EXPECT_EQ(setting("coins"), coins);
}

}  // namespace
}  // namespace play_test
