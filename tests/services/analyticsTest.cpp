// Analytics events over a controllable SDK: who may be counted, when the SDK counts as started,
// the events' names, keys and text values.

#include <gtest/gtest.h>

#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/services/analyticsEvents.h"
#include "servicesFixture.h"

namespace services_test {
namespace {

using zorvel::analyticsEvents;
using Event = FakeAnalytics::Event;

class AnalyticsTest : public ServicesTest {
protected:
    // Raises every event operation once, for both game types.
    void raiseEverything() {
        // The loop covers the operations that take a game type; the two after it take none and are
        // raised once. That makes ten calls in all, of which a counted player's run sends six.
        for (const std::string& type : {std::string("standart"), std::string("dailyPuzzle")}) {
            analyticsEvents().LVL_PASS(type, 5);
            analyticsEvents().PACK_PASS(type, 1);
            analyticsEvents().PACK_TIME_END(type, 1, kT0);
            analyticsEvents().LVL_IMG_TOUCH(type, 5);
        }
        analyticsEvents().PROMO_CLK(2);
        analyticsEvents().PLAY_DAILY_PUZZLE();
    }
};

TEST_F(AnalyticsTest, AgeThirteenSendsNothingAndFourteenDoes) {
    useDevice({.platform = "android"});
    struct Case {
        int age;
        bool counted;
    };
    // Age 14 must stay the last case, because the names checked after the loop are read from the
    // events that its pass left in the fake.
    for (const Case& c : {Case{0, false}, Case{13, false}, Case{14, true}}) {
        // A layer that has already started does not start again, so without the reset a later case
        // would not show what its own age does.
        zorvel::resetAnalyticsEvents();
        fakeAnalytics->events.clear();
        fakeAnalytics->startCalls = 0;
        analyticsEvents().init({.playerAge = c.age});
        raiseEverything();
        EXPECT_EQ(fakeAnalytics->startCalls, c.counted ? 1 : 0) << "age " << c.age;
        EXPECT_EQ(fakeAnalytics->events.empty(), !c.counted) << "age " << c.age;
    }
    // Only pack-level events for "standart", the rest for any game type.
    std::vector<std::string> names;
    for (const Event& e : fakeAnalytics->events) names.push_back(e.name);
    // The four operations raised for "dailyPuzzle" leave nothing behind, so each name appears
    // once. The pack's number is part of the time event's name, while the other events carry
    // theirs as a parameter.
    EXPECT_EQ(names, (std::vector<std::string>{"LVL_PASS", "PACK_PASS", "PACK1_TIME_END", "LVL_IMG_TOUCH",
                                               "PROMO_CLK", "PLAY_DAILY_PUZZLE"}));
}

TEST_F(AnalyticsTest, TheSdkStartsWithThePlatformsKeyAndNoCrashReports) {
    struct Case {
        std::string platform;
        int starts;
        std::string key;
    };
    for (const Case& c : {Case{"android", 1, "android-analytics-key"}, Case{"ios", 1, "ios-analytics-key"},
                          Case{"linux", 0, ""}}) {
        // init is given only the age, so the platform has to be set on the device beforehand for
        // the right key to be chosen.
        useDevice({.platform = c.platform});
        zorvel::resetAnalyticsEvents();
        fakeAnalytics->startCalls = 0;
        // Cleared so that a platform which starts nothing is not checked against the options left
        // by the one before.
        fakeAnalytics->startOptions = {};
        analyticsEvents().init({.playerAge = 30});
        EXPECT_EQ(fakeAnalytics->startCalls, c.starts) << c.platform;
        EXPECT_EQ(fakeAnalytics->startOptions.apiKey, c.key) << c.platform;
        // Where no start took place the options are just the cleared ones, and their crash flag
        // would say nothing about the layer.
        if (c.starts) {
            EXPECT_FALSE(fakeAnalytics->startOptions.crashReportingEnabled) << c.platform;
        }
        EXPECT_EQ(analyticsEvents().isInitialised(), c.starts == 1) << c.platform;
    }
}

TEST_F(AnalyticsTest, EventsBeforeTheSdkReportsItsStartAreDroppedNotQueued) {
    useDevice({.platform = "ios"});
    // The fake now holds back its report until reportStarted is called, which opens the gap
    // between init and a running SDK that this test needs.
    fakeAnalytics->startAtOnce = false;
    analyticsEvents().init({.playerAge = 20});
    analyticsEvents().PLAY_DAILY_PUZZLE();
    EXPECT_TRUE(fakeAnalytics->events.empty());
    fakeAnalytics->reportStarted();
    EXPECT_TRUE(fakeAnalytics->events.empty()) << "an early event was queued";
    analyticsEvents().PLAY_DAILY_PUZZLE();
    EXPECT_EQ(fakeAnalytics->events, (std::vector<Event>{{"PLAY_DAILY_PUZZLE", {}}}));
    // Once the start has been reported, init has no further effect, so the count stays at the
    // single start made above.
    analyticsEvents().init({.playerAge = 20});
    EXPECT_EQ(fakeAnalytics->startCalls, 1) << "started again after it reported its start";
}

TEST_F(AnalyticsTest, CompletingPackTwoSendsLevelPackThenTime) {
    useDevice({.platform = "android"});
    analyticsEvents().init({.playerAge = 20});
    // The pack's start time is passed as kT0 below. With the clock 36 hours later, 129600 seconds
    // divided by 86400 give the 1.5 days expected in the event.
    engine::sys().setWallClock(kT0 + 36 * 3600);
    // As the game completes the last level of pack 2 for the first time.
    analyticsEvents().LVL_PASS(zorvel::gv().standartName, 60);
    analyticsEvents().PACK_PASS(zorvel::gv().standartName, 2);
    analyticsEvents().PACK_TIME_END(zorvel::gv().standartName, 2, kT0);
    EXPECT_EQ(fakeAnalytics->events, (std::vector<Event>{{"LVL_PASS", {{"N", "60"}}},
                                                         {"PACK_PASS", {{"N", "2"}}},
                                                         {"PACK2_TIME_END", {{"TIME_IN_DAYS", "1.5"}}}}));
}

TEST_F(AnalyticsTest, DaysAreWrittenWithFourteenDigitsAndNoTrailingZeros) {
    struct Case {
        double days;
        std::string text;
    };
    // The fourteen digits are significant ones, counted from the first that is not zero. 10/3 has
    // one before the point and thirteen after, 400/3 has three and eleven, and for one second the
    // leading zeros are not counted.
    const std::vector<Case> cases = {
        {1.5, "1.5"},
        {1.0, "1"},
        {0.0, "0"},
        {10.0 / 3.0, "3.3333333333333"},
        {400.0 / 3.0, "133.33333333333"},
        {1.0 / 86400.0, "0.000011574074074074"},  // one second: no exponent
        {2.25, "2.25"},
        {-0.5, "-0.5"},  // the clock was put back
    };
    for (const Case& c : cases) EXPECT_EQ(zorvel::AnalyticsEvents::formatDays(c.days), c.text) << c.days;
}

TEST_F(AnalyticsTest, ParametersAreTextExactlyAsNamed) {
    useDevice({.platform = "android"});
    analyticsEvents().init({.playerAge = 20});
    analyticsEvents().LVL_PASS("standart", 0);
    analyticsEvents().LVL_IMG_TOUCH("standart", 64);
    analyticsEvents().PROMO_CLK(2);
    // The daily puzzle's level must add no fourth event. Comparing the whole list below catches an
    // extra event as well as a wrong order, key or value, and level 0 must still be sent as "0".
    analyticsEvents().LVL_PASS("dailyPuzzle", 0);
    EXPECT_EQ(fakeAnalytics->events,
              (std::vector<Event>{{"LVL_PASS", {{"N", "0"}}},
                                  {"LVL_IMG_TOUCH", {{"ABS_LEVEL", "64"}}},
                                  {"PROMO_CLK", {{"app", "Вторая игра"}, {"loc", "last"}}}}));
}

}  // namespace
}  // namespace services_test
