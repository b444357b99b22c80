/*
 * Checks the shared table of named numbers, where a name can be locked against change. Setting,
 * unsetting or protecting a locked name with a different value throws, and the error text is
 * compared word for word. The fixture clears the table, so locks do not carry over between tests.
 */
#include <gtest/gtest.h>

#include "coreFixture.h"
#include "platform/globals.h"

using namespace engine;

namespace {

using GlobalsTest = CoreTest;

// Turns the outcome into text for comparison. Only the protection error is caught; another
// exception escapes and fails the test.
std::string overwriteMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProtectedConstantError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(GlobalsTest, AProtectedConstantCannotBeAssigned) {
    globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
    EXPECT_EQ(globals().get("ADS_WITH_OUR_GAME_ENABLED"), 0.0);
    struct Case {
        double value;
        const char* printed;
    };
    // Values print with at most 14 significant digits and no trailing zeros, so a third stops
    // after fourteen 3s.
    const Case cases[] = {{1, "1"}, {0.5, "0.5"}, {-2, "-2"}, {1e20, "1e+20"}, {1.0 / 3, "0.33333333333333"}};
    for (const auto& c : cases) {
        EXPECT_EQ(overwriteMessage([&] { globals().set("ADS_WITH_OUR_GAME_ENABLED", c.value); }),
                  std::string("attempting to overwrite constant ADS_WITH_OUR_GAME_ENABLED to ") + c.printed);
    }
    EXPECT_EQ(overwriteMessage([] { globals().unset("ADS_WITH_OUR_GAME_ENABLED"); }),
              "attempting to overwrite constant ADS_WITH_OUR_GAME_ENABLED to nil");
    EXPECT_EQ(globals().get("ADS_WITH_OUR_GAME_ENABLED"), 0.0);  // unchanged after every attempt

    // Protecting it again with another value is an overwrite too; with the same value it is not.
    EXPECT_EQ(overwriteMessage([] { globals().protect("ADS_WITH_OUR_GAME_ENABLED", 1); }),
              "attempting to overwrite constant ADS_WITH_OUR_GAME_ENABLED to 1");
    EXPECT_NO_THROW(globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0));
}

TEST_F(GlobalsTest, OrdinaryGlobalsWorkAsUsualAndMoveIntoTheRegistryOnProtect) {
    globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
    EXPECT_NO_THROW(globals().set("G_MAX_SLOG_LENGTH", 3));
    EXPECT_EQ(globals().get("G_MAX_SLOG_LENGTH"), 3.0);
    globals().set("G_MAX_SLOG_LENGTH", 4);
    EXPECT_EQ(globals().get("G_MAX_SLOG_LENGTH"), 4.0);
    EXPECT_FALSE(globals().isProtected("G_MAX_SLOG_LENGTH"));
    globals().unset("G_MAX_SLOG_LENGTH");
    // An unset name reads as no value, which differs from holding 0.
    EXPECT_EQ(globals().get("G_MAX_SLOG_LENGTH"), std::nullopt);

    // Here 99 is only a fallback for a name without a value, whereas a differing value for an
    // already protected name throws.
    globals().set("G_MAX_SLOGS_AT_FIELD", 25);
    globals().protect("G_MAX_SLOGS_AT_FIELD", 99);  // the held value wins over the given one
    EXPECT_TRUE(globals().isProtected("G_MAX_SLOGS_AT_FIELD"));
    EXPECT_EQ(globals().get("G_MAX_SLOGS_AT_FIELD"), 25.0);
    EXPECT_THROW(globals().set("G_MAX_SLOGS_AT_FIELD", 26), ProtectedConstantError);
}

}  // namespace
