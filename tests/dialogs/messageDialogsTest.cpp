// The one-button message overlays over the game screen: their texts and pictures, OK and the back
// key closing only the dialog, and repeated or careless openings.

#include "dialogFixture.h"
#include "platform/app.h"
#include "scripts/core/translations.h"

namespace dialogs_test {
namespace {

// An amount of bananas agrees with its number, whatever the number.
TEST(BananaAmount, AgreesWithAnyNumber) {
    const std::pair<long long, int> forms[] = {{1, 0},   {21, 0}, {101, 0}, {2, 1},   {4, 1},  {22, 1},
                                               {104, 1}, {0, 2},  {5, 2},   {11, 2},  {12, 2}, {14, 2},
                                               {20, 2},  {50, 2}, {111, 2}, {112, 2}, {-1, 0}};
    for (const auto& [n, form] : forms) EXPECT_EQ(zorvel::countForm(n), form) << n;
    zorvel::Translations table;
    ASSERT_TRUE(table.loadJson(R"({"Banana-one": {"ru": "банан", "en": "banana"},
                                   "Banana-few": {"ru": "банана", "en": "bananas"},
                                   "Banana-many": {"ru": "бананов", "en": "bananas"}})"));
    EXPECT_EQ(zorvel::amountText(table, 1, "Banana"), "1 " + table.get("Banana-one"));
    EXPECT_EQ(zorvel::amountText(table, 3, "Banana"), "3 " + table.get("Banana-few"));
    EXPECT_EQ(zorvel::amountText(table, 50, "Banana"), "50 " + table.get("Banana-many"));
}

TEST_F(DialogTest, EachMessageShowsItsTextAndPictureAndClosesWithoutTouchingTheGame) {
    const auto& t = zorvel::translations();
    struct Case {
        std::string overlay;
        engine::Params params;
        std::string text;
        std::string picture;
    };
    const std::vector<Case> cases = {
        {"addCoins",
         {{"addCoins", 50}},
         t.get("AddCoins-1") + "50 " + t.get("Banana-many") + t.get("AddCoins-2"),
         "dlg_img_not_available"},
        {"allCellsSelected", {}, t.get("AllCellsSelected"), "dlg_img_generic"},
        {"dailyPuzzleDisabled",
         {{"completedLevels", 2}, {"dailyPuzzleTime", 0}},
         t.get("DailyPuzzleNotCompleteOnePack"),
         "images/dialogs/clock.png"},
        // Today's puzzle already begun (solved or not, the day is stored when the wheel turns).
        {"dailyPuzzleDisabled",
         {{"completedLevels", 3}, {"dailyPuzzleTime", kNow}},
         t.get("DailyPuzzlePlayedToday"),
         "images/dialogs/clock.png"},
        // The day is open but no video is there to start it with: never played, or not today.
        {"dailyPuzzleDisabled",
         {{"completedLevels", 40}, {"dailyPuzzleTime", 0}},
         t.get("DailyPuzzleNoVideo"),
         "images/dialogs/clock.png"},
        {"dailyPuzzleDisabled",
         {{"completedLevels", 40}, {"dailyPuzzleTime", kNow - 2 * 86400}},
         t.get("DailyPuzzleNoVideo"),
         "images/dialogs/clock.png"},
        {"levelClosed", {}, t.get("LevelClosed"), "images/dialogs/locked.png"},
        {"wrongWord", {}, t.get("WrongWord"), "dlg_img_correct_word_but"},
    };
    openGame();
    auto& g = play();
    // Something the player did on the screen below: one tile in the panel.
    tapTile(tilesOfWord(1)[0]);
    const std::string panel = g.panel().getWordText();
    const auto coins = g.coins();
    ASSERT_FALSE(panel.empty());
    bool byBackKey = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay + " " + c.params.dump());
        overlay(c.overlay, c.params);
        ASSERT_EQ(overlayName(), c.overlay);
        EXPECT_EQ(textOf("messageText"), c.text);
        auto* picture = dynamic_cast<engine::Image*>(engine::findByName(*overlayView(), "dialogPicture"));
        ASSERT_TRUE(picture);
        if (c.picture.find('/') != std::string::npos)
            EXPECT_EQ(picture->file, c.picture);
        else
            EXPECT_EQ(picture->frame, dialogFrame(c.picture));
        EXPECT_EQ(countNamed("veil"), 1);
        // Alternately OK and the back key.
        run(byBackKey ? "back" : "tapName okBtn");
        byBackKey = !byBackKey;
        advance(20);
        EXPECT_EQ(overlayName(), "");
        EXPECT_EQ(currentName(), "gameScene");
        EXPECT_EQ(g.panel().getWordText(), panel);
        EXPECT_EQ(g.coins(), coins);
    }
    // The back key went to the dialogs only: the game's own back action (its pause) never ran.
    EXPECT_FALSE(lastAsked("pause"));
    EXPECT_EQ(overlayName(), "");
    // With no dialog the back key is the game's again (the pause is the real overlay now).
    run("back");
    EXPECT_EQ(overlayName(), "pause");
}

TEST_F(DialogTest, TheScreenBelowGetsNoTouchWhileAMessageIsOpen) {
    openGame();
    auto& g = play();
    overlay("levelClosed");
    tapTile(tilesOfWord(1)[0]);
    EXPECT_EQ(g.panel().getWordText(), "");
    EXPECT_EQ(overlayName(), "levelClosed");
}

TEST_F(DialogTest, AMissingTextKeyShowsAnEmptyText) {
    openGame();
    ASSERT_TRUE(zorvel::translations().loadJson(R"({"OK": {"ru": "ОК"}})"));
    overlay("addCoins", {{"addCoins", 50}});
    EXPECT_EQ(textOf("messageText"), "50");
    run("tapName okBtn");
    overlay("wrongWord");
    EXPECT_EQ(textOf("messageText"), "");
    run("back");
    EXPECT_EQ(overlayName(), "");
    zorvel::resetTranslations();
}

TEST_F(DialogTest, OpeningTwiceOrWhileSlidingAwayLeavesOneDialog) {
    openGame();
    overlay("wrongWord");
    overlay("wrongWord");
    EXPECT_EQ(overlayName(), "wrongWord");
    EXPECT_EQ(countNamed("okBtn"), 1);
    EXPECT_EQ(countNamed("veil"), 1);
    // Another dialog takes the place of the first.
    overlay("allCellsSelected");
    EXPECT_EQ(countNamed("okBtn"), 1);
    EXPECT_EQ(textOf("messageText"), zorvel::translations().get("AllCellsSelected"));
    // Hidden with a slide and opened again before the slide ends.
    engine::scenes().hideOverlay("slideDown", 300);
    advance(100);
    overlay("levelClosed");
    advance(400);
    EXPECT_EQ(overlayName(), "levelClosed");
    EXPECT_EQ(countNamed("okBtn"), 1);
    EXPECT_EQ(countNamed("veil"), 1);
    // Two back presses close it once and then reach the game.
    run("back");
    advance(20);
    EXPECT_EQ(overlayName(), "");
    EXPECT_FALSE(lastAsked("pause"));
}

}  // namespace
}  // namespace dialogs_test
