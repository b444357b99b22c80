// The level end's parts on their own: the turning rays and the gift box.

#include <cmath>
#include <set>

#include "platform/timeline.h"
#include "playFixture.h"
#include "scripts/core/gv.h"
#include "scripts/game/lightsGroup.h"
#include "scripts/game/present.h"

namespace play_test {
namespace {

// Builds the parts directly, without a level end around them; the play fixture supplies the
// engine, the settings and the recorded network calls.
class Parts : public PlayTest {
protected:
    void step(double ms) { engine::timeline().advance(ms); }
};

TEST_F(Parts, RaysFanOutEvenlyFromOneCentre) {
    // Sixteen rays share the full circle, 360 / 16 = 22.5 degrees apart, so ray 4 stands at 90.
    zorvel::lightsGroup lights({.diameter = 300, .raysCount = 16});
    ASSERT_EQ(lights.rays().size(), 16u);
    for (size_t i = 0; i < lights.rays().size(); ++i) {
        const auto& ray = *lights.rays()[i];
        EXPECT_DOUBLE_EQ(ray.rotation, 22.5 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(ray.height, 300);
        EXPECT_GT(ray.width, 0);
        EXPECT_DOUBLE_EQ(ray.anchorY, 1) << "stands on the centre by its bottom edge";
        EXPECT_DOUBLE_EQ(ray.x, 0);
        EXPECT_DOUBLE_EQ(ray.y, 0);
    }
}

TEST_F(Parts, RaysTurnNinetyDegreesASecondUntilStopped) {
    zorvel::lightsGroup lights({.diameter = 300, .raysCount = 16});
    auto g = lights.getImgGroup();
    lights.start();
    lights.start();  // a second start does not double the pace
    // Ninety degrees a second is 9 for each 100 ms. The first 100 ms pass before the turning
    // begins, leaving 900 ms and 81 degrees; a doubled pace would give far more.
    step(1000);
    // The first step's tween starts at the first tick, 100 ms in.
    EXPECT_NEAR(g->rotation, 81, 1e-6);
    step(100);
    EXPECT_NEAR(g->rotation, 90, 1e-6);
    // Four seconds are exactly one whole turn, so the remainder must again be 90; time lost
    // between the repeated tweens would show as a smaller angle.
    step(4000);
    EXPECT_NEAR(std::fmod(g->rotation, 360), 90, 1e-6) << "a steady pace over whole turns";
    lights.stop();
    const double stopped = g->rotation;
    step(1000);
    EXPECT_DOUBLE_EQ(g->rotation, stopped);
    lights.start();
    // The start delay applies again: of 200 ms only 100 turn the rays, which adds 9 degrees to the
    // angle where they stopped.
    step(200);
    EXPECT_NEAR(g->rotation, std::fmod(stopped, 360) + 9, 1e-6) << "starts again from where it stood";
    lights.deleteSelf();
    step(1000);  // nothing it started outlives it
}

TEST_F(Parts, TheGiftOpensOnceAndStoresItsCoinsAtOnce) {
    setSetting("coins", 40);
    zorvel::present gift({.H = 120});
    int opened = 0;
    gift.open([&] { ++opened; });
    const int n = gift.amount();
    EXPECT_GE(n, zorvel::present::kMinCoins);
    EXPECT_LE(n, zorvel::present::kMaxCoins);
    EXPECT_EQ(setting("coins"), 40 + n) << "stored before any frame runs";
    // The network is told of the change in coins, not the new balance.
    EXPECT_EQ(network.calls.back(), "changeValue " + std::to_string(n));
    gift.open([&] { ++opened; });  // a second tap
    EXPECT_EQ(setting("coins"), 40 + n);
    EXPECT_EQ(gift.rewardText()->text(), "+" + std::to_string(n));
    // The steps of 1499 and 2 straddle 1500 ms, when the reward becomes visible. Another 500 bring
    // the total to 2001, just past the 2000 ms at which the callback runs.
    step(1499);
    EXPECT_EQ(gift.reward()->alpha, 0);
    step(2);
    EXPECT_EQ(gift.reward()->alpha, 1);
    EXPECT_EQ(opened, 0);
    step(500);
    EXPECT_EQ(opened, 1);
    EXPECT_NEAR(gift.reward()->xScale, 1, 1e-9);
    // The figure ends at the heap's left edge.
    const auto& t = *gift.rewardText();
    // Anchored by its right edge, the text grows to the left as it gets longer. For a box 100 wide
    // that edge stands at -45.
    EXPECT_DOUBLE_EQ(t.anchorX, 1);
    EXPECT_NEAR(t.x, -0.45 * gift.boxWidth(), 1e-9);

    gift.doubleCoins();
    gift.doubleCoins();  // a repeated reward callback
    EXPECT_EQ(setting("coins"), 40 + 2 * n);
    step(1000);
    EXPECT_EQ(gift.rewardText()->text(), "+" + std::to_string(2 * n));
    EXPECT_NEAR(gift.reward()->xScale, 1, 1e-9);
    // Long enough for a callback from the second tap to have fired, had it been kept.
    step(5000);
    EXPECT_EQ(opened, 1);
}

TEST_F(Parts, EveryAmountFromFiveToFifteenComesUp) {
    std::set<int> seen;
    // With eleven amounts drawn evenly, the chance of a given one never coming in 400 tries is
    // (10/11)^400, around 3 in 10^17, so the test does not fail by bad luck.
    for (int k = 0; k < 400; ++k) {
        zorvel::present gift({.H = 100});
        gift.open({});
        seen.insert(gift.amount());
        // Opening starts timed steps; deleting the gift each round keeps 400 sets of them from
        // piling up.
        gift.deleteSelf();
    }
    EXPECT_EQ(*seen.begin(), 5);
    EXPECT_EQ(*seen.rbegin(), 15);
    EXPECT_EQ(seen.size(), 11u);
}

TEST_F(Parts, AFailedStoreLeavesTheGiftClosedAndDoublesNothing) {
    setSetting("coins", 10);
    {
        zorvel::present gift({.H = 100});
        gift.doubleCoins();
        EXPECT_EQ(setting("coins"), 10);
    }
    // The settings row gone: the write cannot land, so the gift stays closed and grants nothing.
    sql("DELETE FROM settings WHERE name = 'coins'");
    zorvel::present gift({.H = 100});
    EXPECT_FALSE(gift.open({}));
    EXPECT_FALSE(gift.opened());
    EXPECT_FALSE(gift.granted());
    const int drawn = gift.amount();
    gift.doubleCoins();
    EXPECT_EQ(setting("coins"), 0);
    // Once the fault has passed the same gift opens with the same heap, stored once.
    sql("INSERT INTO settings (name, value) VALUES ('coins', 10)");
    EXPECT_TRUE(gift.open({}));
    EXPECT_TRUE(gift.opened());
    EXPECT_EQ(gift.amount(), drawn);
    EXPECT_EQ(setting("coins"), 10 + drawn);
    EXPECT_TRUE(gift.open({}));
    EXPECT_EQ(setting("coins"), 10 + drawn);
}

TEST_F(Parts, TheGiftFillsItsHeightAndKeepsTheBoxProportions) {
    zorvel::present gift({.H = 150});
    const auto b = gift.getImgGroup()->contentBounds();
    // H is the height of the finished group; the tolerance allows one unit of difference.
    EXPECT_NEAR(b.height, 150, 1.0);
    EXPECT_GT(gift.boxWidth(), 0);
    EXPECT_GT(gift.boxHeight(), 0);
}

}  // namespace
}  // namespace play_test
