// The wheel of themes on its own: what it puts on the drum, how it spins and slows, and that it
// always halts with the drawn theme under the pointer.

#include <cmath>
#include <set>

#include "dailyFixture.h"
#include "platform/display.h"
#include "platform/timeline.h"
#include "scripts/data/db.h"
#include "scripts/game/wheelOfFortune.h"

namespace daily_test {
namespace {

using zorvel::wheelOfFortune;

class WheelTest : public DailyTest {
protected:
    std::unique_ptr<wheelOfFortune> makeWheel(int themeId) {
        auto wheel = std::make_unique<wheelOfFortune>(
            wheelOfFortune::Options{.maxW = 280, .maxH = 300, .themeId = themeId});
        engine::stage().insert(wheel->getImgGroup());
        wheel->getImgGroup()->x = 160;
        wheel->getImgGroup()->y = 240;
        return wheel;
    }
};

TEST_F(WheelTest, HaltsWithTheDrawnThemeUnderThePointerWhateverTheStartAndTheStop) {
    for (int start : {1, 5, 9, 10, 11, 44, 45, 90, 179, 180, 271, 314, 315, 349, 350, 351, 359, 360}) {
        for (double stopAfter : {0.0, 50.0, 175.0, 620.0, 1333.0}) {
            SCOPED_TRACE(std::to_string(start) + " deg, stop after " + std::to_string(stopAfter) + " ms");
            auto wheel = makeWheel(3);
            wheel->drum()->rotation = start;
            int calls = 0;
            wheel->roll([&] { ++calls; });
            advance(stopAfter);
            wheel->stop();
            for (int i = 0; i < 400 && !wheel->halted(); ++i) advance(50);
            ASSERT_TRUE(wheel->halted());
            const double a = wheel->drumAngle();
            EXPECT_TRUE(a < 10 || a > 350) << a;
            EXPECT_GE(wheel->ticksPerStep(), 8);
            // The drawn theme's picture is the one nearest the pointer, above the hub.
            auto* picture = engine::findByName(*wheel->getImgGroup(), "wheelTheme1");
            ASSERT_TRUE(picture);
            const auto p = picture->localToContent({0, 0});
            EXPECT_LT(p.y, 240);
            EXPECT_LT(std::abs(p.x - 160), 0.2 * wheel->drumSide());
            advance(2000);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(wheel->drumAngle(), a) << "a halted drum stays put";
            wheel->deleteSelf();
        }
    }
}

TEST_F(WheelTest, SpinsFreelyAtFortyFiveDegreesPerStepAndSlowsByFiftyMsAStep) {
    auto wheel = makeWheel(1);
    const double start = 100;
    wheel->drum()->rotation = start;
    wheel->roll([] {});
    // Steps of 150 ms start 150, 300 and 450 ms after the roll: two done, the third under way.
    advance(540);
    EXPECT_GT(wheel->drum()->rotation, start + 2 * 45);
    EXPECT_LT(wheel->drum()->rotation, start + 3 * 45);
    EXPECT_EQ(wheel->ticksPerStep(), 3);
    wheel->stop();
    advance(200);
    EXPECT_EQ(wheel->ticksPerStep(), 4) << "the first step after stop lasts 200 ms";
    advance(250);
    EXPECT_EQ(wheel->ticksPerStep(), 5) << "and the next 250 ms";
    wheel->deleteSelf();
    const double at = wheel->drum()->rotation;
    advance(1000);
    EXPECT_EQ(wheel->drum()->rotation, at) << "deleting the wheel ends its spin";
}

// Eight different themes with the drawn one first; fewer stored themes repeat around the drum
// instead of drawing for ever.
TEST_F(WheelTest, FillsItsEightPlacesFromTheStoredThemes) {
    struct Case {
        const char* keep;
        size_t distinct;
    };
    for (const Case c : {Case{"id > 0", 8}, Case{"id IN (2, 5, 9)", 3}, Case{"id = 5", 1}}) {
        SCOPED_TRACE(c.keep);
        sql(std::string("DELETE FROM themes WHERE NOT (") + c.keep + ")");
        const auto themes = zorvel::db().readThemesWithId();
        ASSERT_FALSE(themes.empty());
        const int drawn = themes.rbegin()->first;
        auto wheel = makeWheel(drawn);
        const auto& ids = wheel->themeIds();
        ASSERT_EQ(ids.size(), 8u);
        EXPECT_EQ(ids.front(), drawn);
        for (int id : ids) EXPECT_TRUE(themes.count(id)) << id;
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), c.distinct);
        wheel->deleteSelf();
    }
}

}  // namespace
}  // namespace daily_test
