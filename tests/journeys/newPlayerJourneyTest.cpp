// A new player's first session from an empty data directory, through the real screens only: the
// consent and the age, the menu, the packs, the first level with its whole tutorial, its end with
// the last bubble, the second level reached through the loading screen, the pause, the level
// list, the second level resumed where it was, the menu, and the back key that ends the game.

#include <functional>

#include "journeyFixture.h"

namespace journey_test {
namespace {

using NewPlayer = JourneyTest;

TEST_F(NewPlayer, FromTheFirstStartThroughTheTutorialToTheSecondLevelAndOut) {
    start({"--ads", "house"});
    acceptAndGiveAge();
    EXPECT_EQ(setting("policyAndTerms"), 1);
    EXPECT_EQ(setting("playerAge"), 25);
    const Progress fresh = progress();
    EXPECT_EQ(fresh.completed, 0);
    EXPECT_EQ(fresh.guessedWords, 0);

    run("tapName playBtn");
    auto s = waitFor("selectPack");
    EXPECT_TRUE(s.has("playBtn"));
    run("tapName playBtn");
    waitFor("selectLevel");
    EXPECT_EQ(progress().coins, fresh.coins) << "looking at the lists credits nothing";
    run("tapName levelCell_1");
    s = waitFor("gameScene", "help1", 8000);

    // The tutorial: Continue, the first word under the see-through bubble, the free hint.
    const auto level1 = words(1, 1);
    ASSERT_GE(level1.size(), 2u);
    run("tapName continueBtn");
    waitFor("gameScene", "help2");
    ASSERT_TRUE(player->spell(level1[0]));
    EXPECT_EQ(progress().guessedWords, 1) << "the first find is stored";
    s = waitFor("gameScene", "help3");
    const long long coinsBeforeHint = setting("coins");
    run("tapName hintBtn");
    EXPECT_EQ(setting("coins"), coinsBeforeHint) << "the tutorial's hint is free";
    EXPECT_NE(query("SELECT loadData IS NOT NULL FROM level WHERE pack = 1 AND level = 1"), 0)
        << "the level's state is stored once the tutorial ends";
    waitFor("gameScene", "help4");
    run("tapName continueBtn");
    waitFor("gameScene", "");
    EXPECT_EQ(player->playLevel(level1), static_cast<int>(level1.size()) - 1);

    // The level end and its bubble.
    s = waitFor("levelEnd", "*", 8000);
    const Progress afterLevel1 = progress();
    EXPECT_EQ(afterLevel1.guessedWords, static_cast<long long>(level1.size()));
    EXPECT_EQ(afterLevel1.completed, 1);
    EXPECT_EQ(query("SELECT open FROM level WHERE pack = 1 AND level = 2"), 1);
    s = waitFor("levelEnd", "help6");
    advance(500);
    run("tapName present");
    s = waitFor("levelEnd", "");
    EXPECT_EQ(setting("coins"), afterLevel1.coins) << "the tap on the dim closes the bubble only";
    tapWhenShown("present");
    advance(2500);
    const long long coinsAfterPresent = setting("coins");
    EXPECT_GT(coinsAfterPresent, afterLevel1.coins) << "the present's bananas";
    tapWhenShown("continueBtn");

    // Level 2 through the loading screen.
    bool sawAdvert = false;
    for (int i = 0; i < 120 && look().current != "gameScene"; ++i) {
        const auto now = look();
        // The house advert between levels, closed as a player closes it.
        if (now.has("houseAdClose")) {
            sawAdvert = true;
            run("tapName houseAdClose");
        }
        advance(100);
    }
    EXPECT_TRUE(sawAdvert) << "an advert between the first levels";
    s = waitFor("gameScene", "", 8000);
    EXPECT_EQ(s.previous, "load") << "the next level comes through the loading screen";
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(setting("lastLevelPlayed"), 2);
    const auto level2 = words(1, 2);
    ASSERT_GE(level2.size(), 2u);
    ASSERT_TRUE(player->spell(level2[0]));
    const Progress oneFind = progress();
    EXPECT_EQ(oneFind.guessedWords, afterLevel1.guessedWords + 1);
    EXPECT_EQ(oneFind.coins, coinsAfterPresent + 1) << "one coin for the find, nothing else";

    // The pause, the level list, and level 2 resumed with its find kept.
    run("back");
    waitFor("gameScene", "pause");
    run("tapName slBtn");
    waitFor("selectLevel", "");
    EXPECT_EQ(progress().guessedWords, oneFind.guessedWords);
    run("tapName levelCell_2");
    waitFor("gameScene", "", 8000);
    ASSERT_TRUE(player->waitForGrid());
    EXPECT_EQ(player->remaining(level2).size(), level2.size() - 1) << "resumed with its find";
    EXPECT_EQ(progress().guessedWords, oneFind.guessedWords);

    // The menu from the pause, and the back key there ends the game.
    run("back");
    waitFor("gameScene", "pause");
    run("tapName menuBtn");
    waitFor("mainScene", "");
    const Progress atMenu = progress();
    EXPECT_EQ(atMenu.guessedWords, oneFind.guessedWords) << "nothing credited twice on the way out";
    EXPECT_EQ(atMenu.coins, oneFind.coins);
    EXPECT_EQ(atMenu.completed, 1);
    EXPECT_EQ(atMenu.lastLevel, 2);
    EXPECT_THROW(run("back"), zorvel_test::DriverStopped) << "the back key on the menu ends the game";
    EXPECT_EQ(game->finish(), 0);
    EXPECT_EQ(progress().guessedWords, oneFind.guessedWords);
}

// Leaving the first level between its first find and the tutorial's hint (or a kill there) starts
// the tutorial afresh with nothing of the level stored, while the find's banana, scores and
// guessedWords are already stored: the same word is not credited a second time, and the level
// played out from there credits every word once.
TEST_F(NewPlayer, TheTutorialsFirstFindIsCreditedOnceWhenThePlayerLeavesBeforeTheHint) {
    start();
    acceptAndGiveAge();
    const Progress fresh = progress();
    const auto level1 = words(1, 1);
    long long tiles = 0;
    for (const auto& w : level1) tiles += static_cast<long long>(w.size());
    auto toLevelOne = [&] {
        run("tapName playBtn");
        waitFor("selectPack");
        run("tapName playBtn");
        waitFor("selectLevel");
        run("tapName levelCell_1");
        waitFor("gameScene", "help1", 8000);
        run("tapName continueBtn");
        waitFor("gameScene", "help2");
        ASSERT_TRUE(player->spell(level1[0]));
    };
    // Out before the hint's bubble comes up, as soon as the find has flown.
    player->findMs = 1600;
    toLevelOne();
    const Progress once = progress();
    EXPECT_EQ(once.guessedWords, 1);
    run("back");
    waitFor("gameScene", "pause");
    run("tapName menuBtn");
    waitFor("mainScene", "");
    toLevelOne();
    const Progress again = progress();
    EXPECT_EQ(again.guessedWords, once.guessedWords) << "the first word credited twice";
    EXPECT_EQ(again.coins, once.coins);
    EXPECT_EQ(again.scores, once.scores);

    // Killed before the hint this time: the next start teaches again and credits nothing again.
    game->kill();
    game->finish();
    start();
    waitFor("mainScene", "", 8000);
    toLevelOne();
    const Progress afterKill = progress();
    EXPECT_EQ(afterKill.guessedWords, once.guessedWords);
    EXPECT_EQ(afterKill.coins, once.coins);
    EXPECT_EQ(afterKill.scores, once.scores);

    // The tutorial to its end and the level played out: every word credited once.
    waitFor("gameScene", "help3");
    run("tapName hintBtn");
    waitFor("gameScene", "help4");
    run("tapName continueBtn");
    waitFor("gameScene", "");
    player->findMs = 2600;
    EXPECT_EQ(player->playLevel(level1), static_cast<int>(level1.size()) - 1);
    waitFor("levelEnd", "*", 8000);
    const Progress done = progress();
    EXPECT_EQ(done.completed, 1);
    EXPECT_EQ(done.guessedWords, static_cast<long long>(level1.size()));
    EXPECT_EQ(done.coins, fresh.coins + static_cast<long long>(level1.size()));
    EXPECT_EQ(done.scores, fresh.scores + 10 * tiles);
}

// The age keypad refuses what it cannot take, and says so: a third digit and OK on no age (an
// empty field, a lone «0») each play the refusal and shake the field back into place; the digits
// stay as they were and the gate stays until a real age is given.
TEST_F(NewPlayer, TheAgeKeypadShakesAndSoundsAtAKeyItRefuses) {
    start();
    waitFor("launch", "termsAndPrivacy");
    run("tapName acceptBtn");
    waitFor("launch", "selectAge");
    struct Field {
        std::string text;
        double x = 0;
        int refusals = 0;
    };
    auto field = [&] {
        const std::string out = run("dump");
        const auto j = nlohmann::json::parse(out.substr(out.find('{')));
        Field f;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
            if (n.value("name", "") == "agePanel") f.x = n.value("x", 0.0);
            if (n.value("name", "") == "ageText") f.text = n.value("text", "");
            if (n.contains("children"))
                for (const auto& c : n["children"]) walk(c);
        };
        walk(j["tree"]);
        for (const auto& p : j["audio"]["played"]) f.refusals += p.value("file", "") == "sounds/refuse.mp3";
        return f;
    };
    struct Case {
        std::vector<std::string> keys;  // pressed after the field is emptied
        std::string shows;
    };
    const std::vector<Case> cases = {
        {{"key2", "key5", "key7"}, "25"},
        {{"okKey"}, ""},
        {{"key0", "okKey"}, "0"},
        {{"key0", "key0", "okKey"}, "00"},
    };
    int refusals = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        for (int i = 0; i < 3; ++i) run("tapName eraseKey");
        advance(500);
        for (const auto& k : c.keys) run("tapName " + k);
        const Field pressed = field();
        EXPECT_EQ(pressed.text, c.shows);
        EXPECT_EQ(pressed.refusals, ++refusals) << "the refusal is heard once";
        EXPECT_NE(pressed.x, 0) << "the field is shaking";
        advance(400);
        const Field after = field();
        EXPECT_EQ(after.x, 0) << "and back in its place";
        EXPECT_EQ(look().overlay, "selectAge");
    }
    // A real age is taken without a refusal.
    for (int i = 0; i < 3; ++i) run("tapName eraseKey");
    run("tapName key7");
    run("tapName okKey");
    EXPECT_EQ(field().refusals, refusals);
    waitFor("mainScene", "");
    EXPECT_EQ(setting("playerAge"), 7);
}

}  // namespace
}  // namespace journey_test
