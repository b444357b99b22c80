// The command line: every option, its errors, and what is left for game modules.
#include <gtest/gtest.h>

#include "platform/app.h"

using engine::parseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
    // --resources carries its value after an equals sign, the other options with a value take the
    // next argument. The seed is 2^64 - 1, the largest unsigned 64-bit number, which a signed or
    // floating-point conversion would not keep.
    auto o =
        parseCommandLine({"--headless", "--script", "s.txt", "--screen", "1080x1920", "--platform", "android",
                          "--data-dir", "/tmp/d", "--resources=/tmp/r", "--seed", "18446744073709551615",
                          "--safe-area", "90,60", "--environment", "simulator", "--version-code", "132"});
    ASSERT_EQ(o.error, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenWidth, 1080);
    EXPECT_EQ(o.screenHeight, 1920);
    EXPECT_EQ(o.platform, "android");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourceDir, "/tmp/r");
    // Stops the test when no seed was read, since the next line dereferences it.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.safeAreaPixels.top, 90);
    EXPECT_EQ(o.safeAreaPixels.bottom, 60);
    EXPECT_EQ(o.environment, "simulator");
    EXPECT_EQ(o.versionCode, 132);
}

TEST(CommandLine, DefaultsLeaveTheChoicesToTheApp) {
    auto o = parseCommandLine({});
    EXPECT_EQ(o.error, "");
    EXPECT_FALSE(o.headless);
    // A width of 0 stands for "not given", while the seed has a separate unset state, so 0 stays
    // usable as a seed.
    EXPECT_EQ(o.screenWidth, 0);
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.environment, "device");
}

TEST(CommandLine, GameModulesOptionsGoToThemAndOthersAreRefused) {
    auto o = parseCommandLine({"--level", "1,2", "--ads=off"});
    ASSERT_EQ(o.error, "");
    // A module's option lands in extra under its name without the dashes, and its value stays
    // text: "1,2" is not split here.
    EXPECT_EQ(o.extra.at("level"), "1,2");
    EXPECT_EQ(o.extra.at("ads"), "off");
    EXPECT_EQ(parseCommandLine({"--levle", "1,2"}).error, "unknown option --levle");
    EXPECT_EQ(parseCommandLine({"--flag"}).error, "unknown option --flag");
    // The help names every option, those of the game modules included.
    for (const char* option : {"--level", "--ads", "--clock", "--seed", "--safe-area", "--data-dir"})
        EXPECT_NE(engine::commandLineHelp().find(option), std::string::npos) << option;
    // And where the player's data lives, and how to start afresh.
    EXPECT_NE(engine::commandLineHelp().find("~/.local/share/zorvel"), std::string::npos);
    EXPECT_NE(engine::commandLineHelp().find("delete that directory"), std::string::npos);
}

TEST(CommandLine, SafeAreaTakesTwoOrFourInsets) {
    // The order is top, bottom, left, right, so 3 is the left inset and 4.5 the right one;
    // fractions are kept.
    auto o = parseCommandLine({"--safe-area", "1,2,3,4.5"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.safeAreaPixels.left, 3);
    EXPECT_EQ(o.safeAreaPixels.right, 4.5);
}

TEST(CommandLine, UnusableArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each row has one thing wrong. An option is not swallowed as the value of the one before it,
    // hence "--screen --headless". C number parsing accepts "nan", "inf" and, for unsigned types,
    // "-1", so these need refusing on purpose. The 60,60 row is well formed and fails only against
    // its screen: 60 + 60 = 120 of 200 pixels of height.
    const std::vector<Case> cases = {
        {{"--screen", "1080"}, "--screen"},
        {{"--screen", "0x100"}, "--screen"},
        {{"--screen", "-5x100"}, "--screen"},
        {{"--screen", "100x"}, "--screen"},
        {{"--screen", "100x200x3"}, "--screen"},
        {{"--screen", "axb"}, "--screen"},
        {{"--screen"}, "--screen needs a value"},
        {{"--screen", "--headless"}, "--screen needs a value"},
        {{"--seed", "12a"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--safe-area", "1"}, "--safe-area"},
        {{"--safe-area", "1,,2"}, "--safe-area"},
        {{"--safe-area", "1,-2"}, "--safe-area"},
        {{"--safe-area", "nan,nan"}, "--safe-area"},
        {{"--safe-area", "inf,0"}, "--safe-area"},
        {{"--safe-area", "0,0,0,-inf"}, "--safe-area"},
        {{"--screen", "100x200", "--safe-area", "60,60"}, "less than half of the 100x200 screen"},
        {{"--clock", "soon"}, "--clock"},
        {{"--clock"}, "--clock needs a value"},
        {{"--version-code", "x"}, "--version-code"},
        {{"--headless"}, "--headless needs --script"},
        {{"--script", "s.txt"}, "--script runs only with --headless"},
        {{"--headless=1", "--script", "s"}, "takes no value"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--"}, "unexpected argument"},
    };
    for (const auto& c : cases) {
        auto o = parseCommandLine(c.args);
        // Only a part of the message is compared, so its wording may grow; an empty error, meaning
        // the arguments were accepted, fails the row.
        EXPECT_NE(o.error.find(c.mentions), std::string::npos) << c.args[0] << ": \"" << o.error << "\"";
    }
}

}  // namespace
