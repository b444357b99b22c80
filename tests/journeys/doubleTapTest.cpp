// A quick double tap on a button that changes the screen does what one tap does: the second tap
// lands where the first did, on the screen the first brought up, which takes no touch until it has
// appeared. Without that, the menu's play button double-tapped opened the level list, because the
// second tap hit pack selection's play button at the same place.

#include "journeyFixture.h"

namespace journey_test {
namespace {

using DoubleTap = JourneyTest;

struct Case {
    const char* name;
    std::vector<std::string> setup;  // brings up the screen that holds the button
    const char* button;
    const char* current;  // where a single tap leads
    const char* overlay;  // and what it shows over it ("*": whatever that screen shows by itself)
};

const std::string kMenu = R"(goto mainScene {"allLevelsComplete": false})";
const std::string kLevels = R"(goto selectLevel {"pack": 1})";
const std::string kLevel2 = R"(goto load {"pack": 1, "level": 2})";

// Every button of the game that changes the screen, met the way a player meets it.
const Case kCases[] = {
    {"menu play", {kMenu}, "playBtn", "selectPack", ""},
    {"menu about", {kMenu}, "iBtn", "mainScene", "about"},
    {"about close", {kMenu, "tapName iBtn"}, "closeBtn", "mainScene", ""},
    {"menu daily clock", {kMenu}, "dailyPuzzle", "mainScene", "dailyPuzzleDisabled"},
    {"daily closed ok", {kMenu, "tapName dailyPuzzle"}, "okBtn", "mainScene", ""},
    {"packs play", {"goto selectPack"}, "playBtn", "selectLevel", ""},
    {"packs back", {"goto selectPack"}, "backBtn", "mainScene", ""},
    {"levels back", {kLevels}, "backBtn", "selectPack", ""},
    {"levels open level", {kLevels}, "levelCell_1", "gameScene", "*"},
    {"levels closed level", {kLevels}, "levelCell_3", "selectLevel", "levelClosed"},
    {"level closed ok", {kLevels, "tapName levelCell_3"}, "okBtn", "selectLevel", ""},
    {"level pause", {kLevel2}, "backBtn", "gameScene", "pause"},
    {"pause continue", {kLevel2, "tapName backBtn"}, "continueBtn", "gameScene", ""},
    {"pause to the levels", {kLevel2, "tapName backBtn"}, "slBtn", "selectLevel", ""},
    {"pause to the menu", {kLevel2, "tapName backBtn"}, "menuBtn", "mainScene", ""},
    {"daily wheel back", {"goto selectTheme"}, "backBtn", "mainScene", ""},
    {"level end continue",
     {R"(goto levelEnd {"pack": 1, "level": 3, "oldPack": 1, "oldLevel": 2, "allLevelsComplete": false, "absLevel": 2})",
      "tapName present"},
     "continueBtn",
     "gameScene",
     "*"},
};

TEST_F(DoubleTap, OnEveryButtonThatChangesTheScreenDoesWhatOneTapDoes) {
    start();
    // The consent's accept button brings up the age keypad, whose keys lie under it.
    waitFor("launch", "termsAndPrivacy");
    run("doubleTapName acceptBtn 80");
    auto s = waitFor("launch", "selectAge");
    run("tapName key2");
    run("tapName key5");
    run("tapName okKey");
    waitFor("mainScene", "");
    EXPECT_EQ(setting("playerAge"), 25) << "the second tap on the consent typed no digit";

    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const auto& line : c.setup) {
            // Each step waits for its screen, as a person does, before the next.
            advance(4000);
            if (line.rfind("tapName ", 0) == 0) {
                tapWhenShown(line.substr(8));
            } else {
                run(line);
            }
        }
        advance(4000);
        const zorvel_test::Screen before = look();
        ASSERT_TRUE(before.canTap(c.button))
            << before.current << " / " << before.overlay << " (touchable:" << before.touchable() << ")";
        // Under 100 ms apart, as a quick double click is.
        run(std::string("doubleTapName ") + c.button + " 80");
        advance(4000);
        s = look();
        EXPECT_EQ(s.current, c.current);
        if (std::string(c.overlay) != "*") {
            EXPECT_EQ(s.overlay, c.overlay);
        }
        // Leave the level where it was for the next case.
        run("hideOverlay");
    }
}

// The same double tap with the second tap after the screen has appeared: that one is a person's
// second, deliberate tap, and it acts.
TEST_F(DoubleTap, ASecondTapOnceTheScreenHasAppearedActs) {
    start();
    acceptAndGiveAge();
    run("doubleTapName playBtn 400");
    advance(1000);
    EXPECT_EQ(look().current, "selectLevel");
}

}  // namespace
}  // namespace journey_test
