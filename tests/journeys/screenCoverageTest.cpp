// After the journeys: every screen the game registers was on show in at least one of them, as
// their records of what the dumps showed say. A relay scene, which hands on to the next in the
// frame it is entered (the loading screen) and so is never on show, counts once a journey passed
// through it. The journeys' records are written by journey_tests; CTest runs this after them.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "../support/screenList.h"
#include "screensSeen.h"

namespace journey_test {
namespace {

// Screens a player of this build cannot reach, with the reason; the check fails once a journey
// does reach one, so that the list stays true.
const std::map<std::string, std::string> kOutOfReach = {
    {"otherGames",
     "the pack carousel's last page offers the maker's other games only while ADS_WITH_OUR_GAME_ENABLED is "
     "1, "
     "and the game fixes it at 0"},
    {"rate",
     "the shipped publisher table has no store page to rate on, and without one the game asks nobody to rate "
     "it (the publisher sets RateLinkAndroid and RateLinkIOS before a store release)"},
};

TEST(JourneyScreens, EveryScreenIsShownInSomeJourney) {
    const auto screens = zorvel_test::registeredScreens(ZORVEL_SOURCE_DIR);
    const auto records = readScreensRecords(ZORVEL_JOURNEY_SCREENS_DIR);
    ASSERT_FALSE(records.empty()) << "no journey records in " << ZORVEL_JOURNEY_SCREENS_DIR
                                  << " (run the journeys first: ctest runs them before this check)";

    std::map<std::string, std::vector<std::string>> shownBy, passedBy;
    for (const auto& r : records) {
        if (!r.notAJourney.empty()) {
            std::printf("%s: not a journey (%s), not counted\n", r.test.c_str(), r.notAJourney.c_str());
            continue;
        }
        std::string list;
        for (const auto& s : r.shown) {
            shownBy[s].push_back(r.test);
            list += " " + s;
        }
        for (const auto& s : r.through) passedBy[s].push_back(r.test);
        std::printf("%s shows%s\n", r.test.c_str(), list.c_str());
    }

    std::string missing;
    for (const auto& s : screens) {
        if (shownBy.count(s)) continue;
        // Never on show in any journey, yet passed through: a scene with nothing of its own to show.
        if (passedBy.count(s)) {
            std::printf("%s is never on show; passed through in %s\n", s.c_str(),
                        passedBy[s].front().c_str());
            continue;
        }
        if (auto why = kOutOfReach.find(s); why != kOutOfReach.end()) {
            std::printf("%s is out of a player's reach: %s\n", s.c_str(), why->second.c_str());
            continue;
        }
        missing += " " + s;
    }
    for (const auto& [s, why] : kOutOfReach) {
        EXPECT_TRUE(screens.count(s)) << s << " is no longer registered: drop it from the list";
        EXPECT_FALSE(shownBy.count(s))
            << s << " is reached in " << (shownBy.count(s) ? shownBy[s].front() : "")
            << ": drop it from the list";
    }
    EXPECT_EQ(missing, "") << "screens the game registers that no journey reaches";

    std::string unknown;
    for (const auto& [s, tests] : shownBy)
        if (!screens.count(s)) unknown += " " + s + " (" + tests.front() + ")";
    EXPECT_EQ(unknown, "") << "screens on show that the registry does not know";
}

}  // namespace
}  // namespace journey_test
