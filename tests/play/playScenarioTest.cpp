// Whole levels played through the headless driver on the shipped content: first plays, resumes,
// replays, hints, zoom, the daily puzzle, achievements and the banner.

#include <algorithm>

#include "platform/app.h"
#include "platform/database.h"
#include "playFixture.h"
#include "scenes/overlay/help1.h"
#include "scenes/overlay/help2.h"
#include "scenes/overlay/help3.h"
#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/celebration.h"
#include "scripts/kit/helpBubble.h"

namespace play_test {
namespace {

using zorvel::LevelState;

// Follows one clock from the last tap of the last word. The mark comes at 1500 ms, the level end
// is asked for 2000 ms after that, and the checks at 1520, 3480 and 3520 ms bracket both. Each
// advance below adds to that sum, so changing one shifts every later check.
TEST_F(PlayTest, FirstPlayOfAPackLevelFromFirstTapToLevelEnd) {
    setSetting("coins", 100);
    setSetting("scores", 40);
    startLevel(packLevel(1, 2));
    auto& g = play();
    ASSERT_TRUE(g.listening());
    const auto words = zorvel::db().readWordsForLevel(1, 2, "standart", 0);
    ASSERT_EQ(words.words.size(), 3u);
    // The start saved the shuffled grid before anything was tapped.
    auto start = savedState(1, 2);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->wordPanel.slogs.empty());

    // The running totals begin at the balances set above. They must be changed together, because
    // every later check compares absolute values and not differences.
    std::int64_t points = 40, coins = 100;
    int guessed = static_cast<int>(setting("guessedWords"));
    for (int w = 1; w <= 3; ++w) {
        const auto tiles = tilesOfWord(w);
        // Stops one tile short, since the tap on the last tile starts the find and saves a
        // different state. Writing the bound as k + 1 < size also keeps an empty tile list from
        // wrapping the unsigned size round.
        for (size_t k = 0; k + 1 < tiles.size(); ++k) {
            tapTile(tiles[k]);
            // Every tap that finds nothing saves the panel and the selection.
            auto s = savedState(1, 2);
            ASSERT_TRUE(s);
            // The saved panel holds exactly the tiles tapped so far, in tap order. For a word of
            // three tiles that is {t0} after the first tap and {t0, t1} after the second. Tile
            // numbers count from 1, so the matching cell is at number minus 1.
            EXPECT_EQ(s->wordPanel.indexes, std::vector<int>(tiles.begin(), tiles.begin() + k + 1));
            EXPECT_TRUE(s->controlPanel.cells[tiles[k] - 1].isSelection);
        }
        tapTile(tiles.back());
        EXPECT_FALSE(g.listening()) << "the find sequence listens to nothing";
        // A find pays 10 points a tile and one coin a word, so a first word of three tiles takes
        // 40 points to 70 and 100 coins to 101. The settings are checked before any time passes:
        // the balances are stored with the tap, and only the counters on the screen lag behind.
        points += 10 * static_cast<std::int64_t>(tiles.size());
        coins += 1;
        ++guessed;
        EXPECT_EQ(setting("scores"), points);
        EXPECT_EQ(setting("coins"), coins);
        EXPECT_EQ(setting("guessedWords"), guessed);
        advance(1000);
        EXPECT_EQ(g.tools().scoreText()->text(), std::to_string(points)) << "the count-up ends within 900 ms";
        EXPECT_EQ(g.tools().coinText()->text(), std::to_string(coins));
        // Together with the 1000 ms above this makes 1520 ms, just past the 1500 ms at which the
        // mark appears.
        advance(520);
        // 1500 ms after the find: the mark, the tiles found, the state saved without the word.
        EXPECT_TRUE(g.standartImage()->mark(w)->visible);
        auto s = savedState(1, 2);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->wordPanel.slogs.empty());
        for (int t : tiles) EXPECT_TRUE(s->controlPanel.cells[t - 1].isGuess);
        // The saved list of remaining words may be shorter than the number of words, and a missing
        // entry counts as found. The size test has to come first, because it keeps the index
        // within the list.
        EXPECT_TRUE(w - 1 >= static_cast<int>(s->wordsIndicArr.size()) || !s->wordsIndicArr[w - 1]);
        // Only a find with words still to come returns to listening. After the last word the clock
        // stays at 1520 ms, which the sums below rely on.
        if (w < 3) {
            advance(1000);
            EXPECT_TRUE(g.listening());
        }
    }
    // The last word: the completion is written at once, the next scene 2000 ms later.
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
    // Completing a level closes it and opens the following one, and the last level played moves on
    // to 3 even though level 3 has not been started.
    EXPECT_EQ(levelColumn(1, 2, "open"), 0);
    EXPECT_EQ(levelColumn(1, 3, "open"), 1);
    EXPECT_EQ(setting("lastLevelPlayed"), 3);
    EXPECT_NE(std::find(fakeAnalytics->events.begin(), fakeAnalytics->events.end(), "LVL_PASS N=2"),
              fakeAnalytics->events.end())
        << ::testing::PrintToString(fakeAnalytics->events);
    EXPECT_NE(std::find(network.calls.begin(), network.calls.end(), "setHighScore " + std::to_string(points)),
              network.calls.end());
    EXPECT_FALSE(lastAsked("levelEnd")) << ::testing::PrintToString(askedNames());
    // The still moment before the next scene is filled with confetti, gone before that scene.
    auto* burst = dynamic_cast<engine::Group*>(engine::findByName(engine::stage(), "celebration"));
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->numChildren(), static_cast<size_t>(zorvel::celebration::kPieces));
    // The hint button's mascot pops up over the button, larger, trunk raised, in front of its face.
    auto* mascot = engine::findByName(engine::stage(), "cheeringMascot");
    ASSERT_TRUE(mascot);
    const auto button = g.panel().getHintBtn().getImgGroup();
    EXPECT_EQ(mascot->parent(), button.get()) << "he moves with the button";
    EXPECT_EQ(button->children().back().get(), mascot);
    // At 1520 ms the mascot is only about 20 ms into its pop, so its scale is still below 1. The
    // next advance carries it past the end of the pop, where the scale must be exactly 1.
    EXPECT_LT(mascot->xScale, 1);
    advance(zorvel::celebration::kMascotPop + 20);
    EXPECT_DOUBLE_EQ(mascot->xScale, 1);
    // The two advances add up to 1960 ms whatever kMascotPop is, so the clock reads 3480 ms here,
    // 20 ms before the level end is due. The final 40 ms take it to 3520.
    advance(1960 - zorvel::celebration::kMascotPop - 20);
    EXPECT_FALSE(lastAsked("levelEnd"));
    EXPECT_FALSE(engine::findByName(engine::stage(), "celebration"));
    EXPECT_TRUE(engine::findByName(engine::stage(), "cheeringMascot")) << "up until the level's end";
    advance(40);
    auto end = lastAsked("levelEnd");
    ASSERT_TRUE(end);
    // The level end is told both where to go next (pack and level) and what was just finished
    // (oldPack and oldLevel). The map is compared whole, so an added or missing parameter fails as
    // well.
    EXPECT_EQ(end->params, (engine::Params{{"pack", 1},
                                           {"level", 3},
                                           {"oldPack", 1},
                                           {"oldLevel", 2},
                                           {"allLevelsComplete", false},
                                           {"absLevel", 2}}));
    EXPECT_EQ(currentName(), "levelEnd");
    EXPECT_FALSE(engine::scenes().findScene("gameScene")) << "the next scene removes the game scene";
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// Adds to the fixture what the longer scenarios share: playing a level out, looking up an
// analytics event by its whole line, and reading one number from the working database.
class PlayScenario : public PlayTest {
public:
    // Finds every word still remaining, in word order.
    void playToTheEnd() {
        auto& g = play();
        // Words already found are skipped, so this also finishes a level that was partly played.
        // Each findWord waits for its sequence before the next word is tapped, as the game ignores
        // taps in between. The caller still has to let 2000 ms pass for the next scene.
        for (size_t w = 1; w <= g.remainingWords().size(); ++w)
            if (g.remainingWords()[w - 1]) findWord(static_cast<int>(w));
    }
    bool eventSent(const std::string& e) const {
        return std::find(fakeAnalytics->events.begin(), fakeAnalytics->events.end(), e) !=
               fakeAnalytics->events.end();
    }
    // The result is dereferenced straight away, so the statement has to yield an integer, as a
    // COUNT or the column of an existing row does.
    std::int64_t query(const std::string& sqlText) { return *zorvel::db().connection()->queryInt(sqlText); }
};

// Two of the three tiles are tapped before the scene is destroyed, so whatever the second start
// shows can only come from the saved state. The tile numbers noted before leaving stay valid
// because that state also restores the shuffled layout.
TEST_F(PlayScenario, ResumeAfterLeavingMidWordRestoresSelectionAndPanel) {
    startLevel(packLevel(1, 2));
    const auto word1 = tilesOfWord(1);
    ASSERT_EQ(word1.size(), 3u);  // ви*но*град
    tapTile(word1[0]);
    tapTile(word1[1]);
    leave();

    startLevel(packLevel(1, 2));
    auto& g = play();
    EXPECT_EQ(g.panel().getWordText(), "вино");
    EXPECT_EQ(g.panel().getIndexes(), (std::vector<int>{word1[0], word1[1]}));
    EXPECT_TRUE(g.grid().getCells()[word1[0] - 1]->getIsSelection());
    EXPECT_TRUE(g.grid().getCells()[word1[1] - 1]->getIsSelection());
    // The next tap continues the same word.
    tapTile(word1[2]);
    // The word stops being a remaining one with the tap itself, so no time has to pass before this
    // check.
    EXPECT_FALSE(g.remainingWords()[0]);
}

TEST_F(PlayScenario, ResumeAfterAFindShowsTheMarkAtOnceAndRevealsOnlyTilesInPlay) {
    startLevel(packLevel(1, 2));
    const auto word2 = tilesOfWord(2);
    findWord(2);
    // A hint before leaving is not part of the saved state.
    run("tapName hintBtn");
    leave();

    // Does not wait for the reveal, so that the mark can be seen upright and visible before any
    // animation has had time to run.
    startLevel(packLevel(1, 2), false);
    auto& g = play();
    EXPECT_TRUE(g.standartImage()->mark(2)->visible);
    EXPECT_EQ(g.standartImage()->mark(2)->rotation, 0);
    EXPECT_FALSE(g.standartImage()->mark(1)->visible);
    EXPECT_FALSE(g.remainingWords()[1]);
    // These terms make 1850 ms, after which the reveal is over and the trunk has reached its
    // resting place. Checking the tiles sooner would catch some of them before their turn.
    advance(1000 + 50 * 7 + 100 + 400);
    EXPECT_DOUBLE_EQ(g.progress().trunk()->x, g.progress().trunkEndX(2));
    EXPECT_FALSE(g.hintWord());
    for (const auto& c : g.grid().getCells()) {
        EXPECT_FALSE(c->hintImage()->visible);
        // The idle image must show on exactly the tiles that have not been found. Comparing it
        // with the negated flag covers both mistakes: a found tile that reappears and a playable
        // one that stays hidden.
        EXPECT_EQ(c->idleImage()->visible, !c->getIsGuess()) << "found tiles stay hidden after the reveal";
    }
    for (int t : word2) EXPECT_TRUE(g.grid().getCells()[t - 1]->getIsGuess());
}

TEST_F(PlayScenario, DamagedOrNullSavedStateStartsFresh) {
    // The values fail at different depths: the first two are not valid JSON, while the third
    // parses but has an empty word panel. All of them must lead to the same fresh start, with no
    // tiles selected or found.
    for (const char* stored : {"NULL", "{not json", "{\"wordPanel\":{}}"}) {
        SCOPED_TRACE(stored);
        // Planted before the level starts, because the start is what reads it. Each round leaves
        // the scene at its end so that the next one reads the newly planted value.
        zorvel::db().setLoadData(1, 2, stored);
        startLevel(packLevel(1, 2));
        EXPECT_TRUE(play().panel().getIndexes().empty());
        EXPECT_EQ(play().foundTiles(), 0);
        // The fresh start wrote a state that decodes.
        EXPECT_TRUE(savedState(1, 2));
        leave();
    }
}

TEST_F(PlayScenario, ReplayKeepsNoStateEarnsNoCoinsShowsTheFlowerAndEndsInLevelSelection) {
    setSetting("coins", 100);
    zorvel::db().completeLevel(1, 2);
    // A marker that no saved state could equal, so that any write during the replay would show up
    // in the comparison further down.
    zorvel::db().setLoadData(1, 2, "kept as it was");
    startLevel(packLevel(1, 2, 1));
    auto& g = play();
    EXPECT_EQ(g.progress().prizeFrame(), "flower");
    const auto points = setting("scores");
    const int tiles = static_cast<int>(g.grid().getCells().size());
    playToTheEnd();
    EXPECT_EQ(setting("coins"), 100);
    // A replay still pays points, 10 for each tile of the grid, as the words together use up every
    // tile. Coins, the saved state, the level-pass event and the opening of the next level all
    // stay untouched.
    EXPECT_EQ(setting("scores"), points + 10 * tiles);
    EXPECT_EQ(loadData(1, 2), "kept as it was");
    EXPECT_FALSE(eventSent("LVL_PASS N=2"));
    EXPECT_EQ(levelColumn(1, 3, "open"), 0);
    advance(2000);
    auto end = lastAsked("selectLevel");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->params, (engine::Params{{"pack", 1}}));
    EXPECT_FALSE(lastAsked("levelEnd"));
}

TEST_F(PlayScenario, HintsOnAThreeSyllableWordCostMarkAndRelease) {
    setSetting("coins", 100);
    startLevel(packLevel(1, 2));
    auto& g = play();
    // With words 2 and 3 found, word 1 is the only one a hint can pick, which makes the rest of
    // the test predictable. The two finds also explain the 102 coins.
    findWord(2);
    findWord(3);
    ASSERT_EQ(g.coins(), 102);
    const auto word1 = tilesOfWord(1);
    // Takes the place in the word, from 1, and looks up the tile that carries it. It reads the
    // grid at every call, so it can be asked again after each press.
    auto hinted = [&](int k) { return g.grid().getCells()[word1[k - 1] - 1]->hintImage()->visible; };
    // The small number on a hinted tile: its place in the word, since the tiles lie scattered.
    auto order = [&](int k) {
        const auto& t = g.grid().getCells()[word1[k - 1] - 1]->hintOrder();
        return t->visible ? t->text() : std::string{};
    };
    EXPECT_EQ(g.panel().hintPrice()->text(), std::to_string(zorvel::gv().hintPrice));

    run("tapName hintBtn");
    // Every paid hint takes 25 coins, giving 102, 77, 52 and 27, and finally 2 after the fresh
    // start of the word below.
    EXPECT_EQ(g.coins(), 77);
    EXPECT_EQ(setting("coins"), 77);
    EXPECT_EQ(g.hintWord(), 1);
    EXPECT_TRUE(hinted(1));
    EXPECT_FALSE(hinted(2));

    // The price is taken at the press, but the second syllable is marked only about 200 ms later,
    // hence the checks at 190 and 210 ms. The third syllable takes about 400 ms, checked at 390
    // and 410.
    run("tapName hintBtn");
    EXPECT_EQ(g.coins(), 52);
    EXPECT_TRUE(hinted(1));
    EXPECT_FALSE(hinted(2));
    advance(190);
    EXPECT_FALSE(hinted(2));
    advance(20);
    EXPECT_TRUE(hinted(2));
    EXPECT_EQ(g.panel().hintState(), true);

    run("tapName hintBtn");
    EXPECT_EQ(g.coins(), 27);
    EXPECT_EQ(g.panel().hintState(), false) << "the press that reveals the last syllable shows the used look";
    EXPECT_TRUE(g.panel().usedHintImage()->visible);
    advance(390);
    EXPECT_FALSE(hinted(3));
    advance(20);
    EXPECT_TRUE(hinted(3));
    // Joining the three texts checks in one go that each tile shows its own place. A hidden number
    // adds an empty string, so the same expression must give "" once the marks are cleared.
    EXPECT_EQ(order(1) + order(2) + order(3), "123");

    // The used look answers with its message and costs nothing.
    const auto p = g.panel().usedHintImage()->localToContent({0, 0});
    run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
    EXPECT_EQ(overlayName(), "allCellsSelected");
    engine::scenes().hideOverlay();
    EXPECT_EQ(g.coins(), 27);

    // A tile tap clears the marks and releases the word; the next hint starts it afresh.
    tapTile(word1[1]);
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(hinted(k));
    EXPECT_EQ(order(1) + order(2) + order(3), "");
    EXPECT_FALSE(g.hintWord());
    EXPECT_EQ(g.panel().hintState(), true);
    run("tapName hintBtn");
    EXPECT_EQ(g.coins(), 2);
    EXPECT_EQ(g.hintWord(), 1);
    EXPECT_EQ(g.hintRevealed(), 1);
    EXPECT_TRUE(g.panel().getIndexes().empty()) << "a hint clears the panel";
    EXPECT_FALSE(g.grid().getCells()[word1[1] - 1]->getIsSelection());
}

TEST_F(PlayScenario, TheCrossClearsTheWordAndShowsOnlyWithOne) {
    startLevel(packLevel(1, 2));
    auto& g = play();
    const auto word1 = tilesOfWord(1);
    auto cross = g.panel().getClearBtn();
    EXPECT_FALSE(cross->visible);
    tapTile(word1[0]);
    tapTile(word1[1]);
    ASSERT_TRUE(cross->visible);
    auto display = g.panel().getTxtEnterDG();
    const auto bar = display->contentBounds();
    // The bounds are relative to each object's own origin, so its x is added to get a real edge.
    // The word's right edge must lie to the left of the cross's left edge.
    EXPECT_LT(display->x + bar.x + bar.width, cross->x + cross->contentBounds().x)
        << "the word never runs under the cross";
    run("tapName clearWordBtn");
    EXPECT_TRUE(g.panel().getIndexes().empty());
    EXPECT_FALSE(cross->visible);
    EXPECT_FALSE(g.grid().getCells()[word1[0] - 1]->getIsSelection());
}

// No coins are set here, so the starting balance of the shipped database has to cover two hints.
// The hinted word is read back and not assumed, since any remaining word may be picked.
TEST_F(PlayScenario, FindingTheHintWordReleasesIt) {
    startLevel(packLevel(1, 2));
    auto& g = play();
    run("tapName hintBtn");
    ASSERT_TRUE(g.hintWord());
    const int w = *g.hintWord();
    findWord(w);
    EXPECT_FALSE(g.hintWord());
    run("tapName hintBtn");
    ASSERT_TRUE(g.hintWord());
    EXPECT_NE(*g.hintWord(), w);
}

TEST_F(PlayScenario, TooFewCoinsForAHintOpensCoinsForVideo) {
    // One coin below the price of 25, the closest balance that must be refused. A refused hint
    // takes nothing and picks no word.
    setSetting("coins", 24);
    startLevel(packLevel(1, 2));
    run("tapName hintBtn");
    EXPECT_EQ(overlayName(), "addCoinsRewarded");
    EXPECT_EQ(play().coins(), 24);
    EXPECT_EQ(setting("coins"), 24);
    EXPECT_FALSE(play().hintWord());
}

TEST_F(PlayScenario, CoinsFromVideoAreReReadShownAndAnnounced) {
    setSetting("coins", 10);
    startLevel(packLevel(1, 2));
    // Changes the stored balance behind the game's back; the game goes on holding 10 until
    // updateCoins is called. The amount given to that call is what reaches the addCoins overlay as
    // its parameter.
    setSetting("coins", 40);  // what the coins-for-video overlay wrote
    scene().updateCoins(30);
    EXPECT_EQ(play().coins(), 40);
    EXPECT_EQ(play().tools().coinText()->text(), "40");
    auto shown = lastAsked("addCoins");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->params, (engine::Params{{"addCoins", 30}}));
    engine::scenes().hideOverlay();
    // The coin counter's button asks for the video offer.
    run("tapName bananaBtn");
    EXPECT_EQ(overlayName(), "addCoinsRewarded");
}

// The first word's tiles read ви, но and град. Tapping the last two spells "ноград", which is the
// third word's text after the change, but that word is cut as ног and рад on tiles of its own.
// Matching text alone must therefore not count as a find.
TEST_F(PlayScenario, AWordMadeFromTheWrongTilesOpensWrongWordWithTheStateSaved) {
    // A level whose third word can be spelt from the first word's tiles cut another way.
    sql("UPDATE word SET word = 'ноград', slogs = 'ног*рад' WHERE pack = 1 AND level = 2 AND word = "
        "'персик'");
    startLevel(packLevel(1, 2));
    auto& g = play();
    const auto word1 = tilesOfWord(1);
    tapTile(word1[1]);
    tapTile(word1[2]);
    EXPECT_EQ(g.panel().getWordText(), "ноград");
    EXPECT_EQ(overlayName(), "wrongWord");
    EXPECT_TRUE(g.remainingWords()[2]) << "the word is not found";
    auto s = savedState(1, 2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->wordPanel.indexes, (std::vector<int>{word1[1], word1[2]}));
    EXPECT_EQ(g.panel().getIndexes(), (std::vector<int>{word1[1], word1[2]}));
}

TEST_F(PlayScenario, ZoomPicksAThirdPansAndEndsOnAShortTap) {
    startLevel(packLevel(1, 2));
    auto& g = play();
    const auto& values = zorvel::gv();
    const double FH = values.H - values.safeAreaTop - values.safeAreaBot;
    const double baseW = g.standartImage()->baseWidth(), baseH = g.standartImage()->baseHeight();
    // At full zoom the picture is as high as the screen without its safe areas. That is why its
    // centre is later expected at FH / 2 below the top safe area.
    const double zoomScale = FH / baseH;
    struct Case {
        double offset;      // from the picture's centre, in base widths
        double expectEdge;  // where the picture's reference point lands
        double refX;        // the reference point in the picture's own coordinates, in base widths
    };
    // Each tap lands in a different third of the picture. The left one brings the picture's left
    // edge to x = 0, the middle one its centre to the middle of the screen, and the right one its
    // right edge to W.
    const Case cases[] = {{-0.3, 0, -0.5}, {0, values.W / 2, 0}, {0.3, values.W, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        auto picture = g.pictureGroup();
        const auto centre = picture->localToContent({0, 0});
        // The offset is in unscaled widths, so it is multiplied by the normal scale to get a
        // distance on the screen.
        run("tap " + std::to_string(centre.x + c.offset * baseW * g.normalScale()) + " " +
            std::to_string(centre.y));
        EXPECT_FALSE(g.listening());
        advance(520);
        ASSERT_TRUE(g.zoomed());
        EXPECT_TRUE(g.zoomView()->visible);
        EXPECT_NEAR(picture->xScale, zoomScale, 1e-9);
        EXPECT_NEAR(picture->localToContent({c.refX * baseW, 0}).x, c.expectEdge, 1e-6);
        EXPECT_NEAR(picture->localToContent({0, 0}).y, FH / 2 + values.safeAreaTop, 1e-6);
        // A drag longer than 2.5% of the screen width pans and stays zoomed.
        const double y = values.H / 2, x0 = values.W / 2;
        const double before = picture->localToContent({0, 0}).x;
        // Drags towards the side where the picture runs off the screen. With its left edge at 0
        // the picture can move left, and with its right edge at W it can move right. The distance,
        // 20% of the width, is well over the 2.5% that separates a pan from a tap.
        const double dx = c.offset < 0 ? -0.2 * values.W : 0.2 * values.W;
        run("drag " + std::to_string(x0) + " " + std::to_string(y) + " " + std::to_string(x0 + dx) + " " +
            std::to_string(y) + " 300");
        advance(1000);
        EXPECT_TRUE(g.zoomed());
        EXPECT_NE(picture->localToContent({0, 0}).x, before);
        // A shorter one is a tap and ends the zoom at once.
        run("drag " + std::to_string(x0) + " " + std::to_string(y) + " " +
            std::to_string(x0 + 0.02 * values.W) + " " + std::to_string(y) + " 100");
        advance(20);
        EXPECT_FALSE(g.zoomed());
        EXPECT_FALSE(g.zoomView()->visible);
        EXPECT_TRUE(g.listening());
        // Scale and position have to return exactly to normal, as the next case works out its tap
        // from them.
        EXPECT_DOUBLE_EQ(picture->xScale, g.normalScale());
        EXPECT_DOUBLE_EQ(picture->x, g.normalCentre().x);
        EXPECT_DOUBLE_EQ(picture->y, g.normalCentre().y);
    }
    EXPECT_TRUE(eventSent("LVL_IMG_TOUCH ABS_LEVEL=2")) << ::testing::PrintToString(fakeAnalytics->events);
}

// The first back is used up by the zoom and opens nothing; only the second one, with the picture
// at its normal size, reaches the pause overlay.
TEST_F(PlayScenario, BackWhileZoomedZoomsOutInsteadOfPausing) {
    startLevel(packLevel(1, 2));
    auto& g = play();
    const auto centre = g.pictureGroup()->localToContent({0, 0});
    run("tap " + std::to_string(centre.x) + " " + std::to_string(centre.y));
    advance(520);
    ASSERT_TRUE(g.zoomed());
    run("back");
    EXPECT_FALSE(g.zoomed());
    EXPECT_EQ(overlayName(), "");
    run("back");
    EXPECT_EQ(overlayName(), "pause");
    EXPECT_EQ(lastAsked("pause")->params, (engine::Params{{"pack", 1}}));
}

// A plain test without the fixture, because the function works on its three numbers alone and
// needs no running app. The values 0.001 outside each edge show that the edges themselves belong
// to the centre.
TEST(ZoomThird, TheCentreBandIncludesItsEdges) {
    using T = zorvel::game::ZoomThird;
    struct Case {
        double x;
        T third;
    };
    // Centre 100, base width 100: the band is 83 to 117 inclusive.
    const Case cases[] = {
        {82.999, T::left}, {83, T::center}, {100, T::center}, {117, T::center}, {117.001, T::right}};
    for (const auto& c : cases) EXPECT_EQ(zorvel::game::zoomThird(c.x, 100, 100), c.third) << c.x;
}

TEST_F(PlayScenario, DailyPuzzleFromItsParametersToTheEndScreenSavesNothing) {
    setSetting("coins", 100);
    startLevel({{"gameType", "dailyPuzzle"},
                {"themeId", 2},
                {"themeName", "Растения"},
                {"description", "Деревья, цветы и травы, которые растут вокруг нас."}});
    auto& g = play();
    ASSERT_TRUE(g.dailyImage());
    EXPECT_EQ(g.progress().prizeFrame(), "clock");
    EXPECT_EQ(g.dailyImage()->frontTitle()->text(), "Растения");
    const int words = static_cast<int>(g.remainingWords().size());
    // Without this check a theme that yields no words would pass the coin check below without a
    // single find.
    ASSERT_GT(words, 0);
    const auto guessed = setting("guessedWords");
    playToTheEnd();
    EXPECT_EQ(setting("coins"), 100 + words);
    EXPECT_EQ(setting("guessedWords"), guessed) << "daily words do not count for the achievements";
    // Looks at every level and not just one, since a daily puzzle has no pack or level of its own
    // whose row could be checked.
    EXPECT_EQ(query("SELECT COUNT(*) FROM level WHERE loadData IS NOT NULL"), 0);
    advance(2000);
    auto end = lastAsked("levelEndThemes");
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->params.empty());
}

TEST_F(PlayScenario, TheDailyCardTurnsOnTouchAndBackAfterAFind) {
    startLevel(
        {{"gameType", "dailyPuzzle"}, {"themeId", 1}, {"themeName", "Животные"}, {"description", "Звери"}});
    auto& g = play();
    auto* card = g.dailyImage();
    const auto p = card->getImgGroup()->localToContent({0, 0});
    const std::string tap = "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
    // Down and up come within one frame: one turn.
    run(tap);
    // Slightly longer than the 400 ms turn. Had the press and the release each turned the card, it
    // would not be resting on its back now.
    advance(420);
    EXPECT_EQ(card->side(), "down");
    EXPECT_TRUE(card->backDescription()->visible);
    EXPECT_FALSE(card->themePicture()->visible);
    // A found word turns the card back to its front once the picture has moved.
    findWord(1);
    advance(300);  // 600 ms of closing up, 300 ms of re-layout, then the 400 ms turn
    EXPECT_EQ(card->side(), "up");
    EXPECT_TRUE(card->themePicture()->visible);
    EXPECT_FALSE(card->backDescription()->visible);
}

TEST_F(PlayScenario, AchievementOneAtTheTenthWordOfFirstPlaysOnly) {
    setSetting("guessedWords", 9);
    // The count lives both in the database and in the global values, which were filled when the
    // app booted, so both are set to 9. One more counted word then reaches ten.
    zorvel::gv().guessedWords = 9;
    struct Case {
        const char* what;
        engine::Params params;
    };
    const Case notCounted[] = {{"replay", packLevel(1, 4, 1)},
                               {"daily", {{"gameType", "dailyPuzzle"}, {"themeId", 3}, {"themeName", "x"}}}};
    for (const auto& c : notCounted) {
        SCOPED_TRACE(c.what);
        startLevel(c.params);
        findWord(1);
        EXPECT_EQ(setting("guessedWords"), 9);
        leave();
    }
    EXPECT_EQ(std::count(network.calls.begin(), network.calls.end(), "unlock 1"), 0);

    startLevel(packLevel(1, 2));
    findWord(1);
    EXPECT_EQ(setting("guessedWords"), 10);
    EXPECT_EQ(std::count(network.calls.begin(), network.calls.end(), "unlock 1"), 1);
    EXPECT_EQ(zorvel::db().readAllValueFromAchTable().at(0), 1);
    findWord(2);
    EXPECT_EQ(setting("guessedWords"), 11);
    // Counts unlocks of any number by matching the start of the line, so it catches a repeated
    // first achievement as well as an unexpected other one. The eleventh word must add nothing.
    EXPECT_EQ(std::count_if(network.calls.begin(), network.calls.end(),
                            [](const std::string& s) { return s.rfind("unlock", 0) == 0; }),
              1);
}

TEST_F(PlayScenario, PackOneLevelOneNeverReservesBannerSpace) {
    zorvel::AdsInitRecord record;
    record.platform = "android";
    record.playerAge = 20;
    zorvel::ads().init(record);
    ASSERT_TRUE(fakeAds->listener);
    // Plays the SDK's part by hand: first the report that it is ready, then the banner flag, then
    // the loaded event with its height. The flag is set before the event so that both tell the
    // same story when the event is handled.
    fakeAds->listener({"init", engine::sdk::AdType::Banner, std::nullopt});
    fakeAds->bannerLoaded = true;
    fakeAds->listener({"loaded", engine::sdk::AdType::Banner, 50.0});
    ASSERT_GT(zorvel::ads().getAdsHeight(), 0);

    // The banner is already loaded with a height above 0, so the zero here comes from the level
    // and not from a missing advert. Level 2 then shows the same banner exactly once.
    startLevel(packLevel(1, 1));
    EXPECT_EQ(scene().adsHeight(), 0);
    EXPECT_TRUE(fakeAds->shows.empty());
    leave();

    startLevel(packLevel(1, 2));
    const double ads = zorvel::ads().getAdsHeight();
    EXPECT_EQ(scene().adsHeight(), ads);
    EXPECT_EQ(fakeAds->shows, (std::vector<std::string>{"MainGameBanner bottom"}));
    const auto& values = zorvel::gv();
    auto bar = play().progress().getImgGroup();
    // Adding half the bar's height to its centre gives its bottom edge, which must sit one side
    // step above the banner and the bottom safe area.
    EXPECT_NEAR(bar->y + values.toolBarH / 2, values.H - ads - values.safeAreaBot - values.sideStep, 1e-9);
}

// The tutorial's bubbles leave in sight what they point at: the first two stand under the
// picture (the pointer reaching into it), the hint's above the tile row, its pointer level with
// the word panel's hint button.
TEST_F(PlayScenario, TutorialBubblesStandClearOfWhatTheyPointAt) {
    using Make = std::unique_ptr<engine::Scene> (*)();
    const std::pair<const char*, Make> helps[] = {
        {"help1", zorvel::newHelp1}, {"help2", zorvel::newHelp2}, {"help3", zorvel::newHelp3}};
    for (const auto& [name, make] : helps) engine::scenes().registerScene(name, make);
    startLevel(packLevel(1, 1));
    auto& g = play();
    // Gives the top and bottom of a bubble's body in screen coordinates, where y grows downwards.
    // An overlay that is missing records a failure and gives zeros, as a fatal assertion cannot be
    // used in a function that returns a value.
    auto body = [](const std::string& overlay) {
        auto* help = dynamic_cast<zorvel::helpOverlay*>(engine::scenes().findScene(overlay));
        EXPECT_TRUE(help) << overlay;
        if (!help) return std::pair{0.0, 0.0};
        const auto group = help->bubble()->getImgGroup();
        const double half = help->bubble()->height() / 2;
        return std::pair{group->localToContent({0, -half}).y, group->localToContent({0, half}).y};
    };
    const auto picture = g.pictureGroup();
    const auto pb = picture->contentBounds();
    const double pictureBottom = picture->localToContent({0, pb.y + pb.height}).y;
    ASSERT_EQ(overlayName(), "help1");
    EXPECT_GE(body("help1").first, pictureBottom);
    run("tapName continueBtn");
    advance(20);
    ASSERT_EQ(overlayName(), "help2");
    EXPECT_GE(body("help2").first, pictureBottom);
    engine::scenes().hideOverlay();

    const auto panel = g.panel().getImgGroup();
    engine::scenes().showOverlay("help3", {.params = {{"y", panel->y}}, .isModal = false});
    ASSERT_EQ(overlayName(), "help3");
    // Starts from the bottom of the screen and keeps the smallest y, which ends as the top edge of
    // the highest tile. The hint's bubble must end at or above it.
    double tilesTop = zorvel::gv().H;
    for (const auto& c : g.grid().getCells()) {
        const auto tile = c->getImgGroup();
        tilesTop = std::min(tilesTop, tile->localToContent({0, -tile->contentBounds().height / 2}).y);
    }
    EXPECT_LE(body("help3").second, tilesTop);
    auto* help3 = dynamic_cast<zorvel::helpOverlay*>(engine::scenes().findScene("help3"));
    ASSERT_TRUE(help3);
    const auto hint = g.panel().getHintBtn().getImgGroup();
    EXPECT_NEAR(help3->bubble()->tipInContent().y, hint->localToContent({0, 0}).y, 0.02 * zorvel::gv().H);
}

TEST_F(PlayScenario, TheTutorialGuidesTheFirstPlayOfPackOneLevelOne) {
    // With no coins at all, the later hint could not be paid for. The single coin from word 1 must
    // still be there after it, which proves that the hint was free.
    setSetting("coins", 0);
    startLevel(packLevel(1, 1));
    auto& g = play();
    ASSERT_TRUE(g.helpMode());
    EXPECT_EQ(overlayName(), "help1");
    EXPECT_FALSE(loadData(1, 1)) << "nothing is written in the tutorial";
    engine::scenes().hideOverlay();
    engine::scenes().showOverlay("help2", {.isModal = false});

    // Only word 1's tiles answer; the rest are dimmed and deaf.
    const auto& cells = g.grid().getCells();
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k]->getImgGroup()->alpha, cells[k]->getWordIndex() == 1 ? 1 : 0.5);
        if (cells[k]->getWordIndex() != 1) {
            tapTile(static_cast<int>(k) + 1);
            EXPECT_TRUE(g.panel().getIndexes().empty());
        }
    }
    spellWord(1);
    EXPECT_EQ(overlayName(), "") << "the find hides help2";
    // 2190 ms after the find help3 has not been asked for, and at 2210 it has: it comes 700 ms
    // after the mark at 1500.
    advance(1500 + 690);
    EXPECT_FALSE(lastAsked("help3"));
    advance(20);
    auto help3 = lastAsked("help3");
    ASSERT_TRUE(help3);
    EXPECT_DOUBLE_EQ(help3->params.at("y").get<double>(), g.panel().getImgGroup()->y);
    for (const auto& c : cells) {
        if (!c->getIsGuess()) {
            EXPECT_EQ(c->getImgGroup()->alpha, 1);
        }
    }
    // Even with the tiles bright again the game does not listen yet. It does so only after the
    // hint button has been pressed and help4 has appeared, about 1000 ms after the press.
    EXPECT_FALSE(g.listening());

    // The tutorial's hint is free, picks the first remaining word and ends the tutorial.
    ASSERT_EQ(setting("coins"), 1) << "word 1 earned its coin";
    run("tapName hintBtn");
    EXPECT_EQ(setting("coins"), 1);
    EXPECT_EQ(g.hintWord(), 2);
    EXPECT_FALSE(g.helpMode());
    EXPECT_EQ(overlayName(), "");
    auto s = savedState(1, 1);
    ASSERT_TRUE(s) << "the first write of the level";
    advance(990);
    EXPECT_FALSE(lastAsked("help4"));
    advance(20);
    EXPECT_EQ(overlayName(), "help4");
    EXPECT_TRUE(g.listening());
    leave();

    // With a saved state the level resumes without the tutorial.
    startLevel(packLevel(1, 1));
    EXPECT_FALSE(play().helpMode());
    leave();

    // A replay reads no saved state, so it runs the tutorial again, and writes nothing.
    const auto before = loadData(1, 1);
    startLevel(packLevel(1, 1, 1));
    EXPECT_TRUE(play().helpMode());
    EXPECT_EQ(overlayName(), "help1");
    engine::scenes().hideOverlay();
    findWord(1);
    run("tapName hintBtn");
    EXPECT_EQ(loadData(1, 1), before);
}

TEST_F(PlayScenario, EveryStartOfPackOneLevelThreeShowsHelp5AtThePicture) {
    // Covers a first play, a second start that finds a saved state, and a replay.
    for (int completed : {0, 0, 1}) {
        SCOPED_TRACE(completed);
        // The record of requests carries over from round to round. Without clearing it, a help5
        // from an earlier start would satisfy the check.
        asked().clear();
        startLevel(packLevel(1, 3, completed));
        auto help5 = lastAsked("help5");
        ASSERT_TRUE(help5);
        EXPECT_DOUBLE_EQ(help5->params.at("cy").get<double>(),
                         play().pictureGroup()->localToContent({0, 0}).y);
        leave();
    }
}

TEST_F(PlayScenario, CompletingTheLastLevelOfAPackOpensTheNextPack) {
    struct Case {
        int pack;
        int nextPack;
        bool all;
    };
    const auto packs = zorvel::db().readLevelsAtPack();
    const int lastPack = static_cast<int>(packs.size());
    // An ordinary pack and the last one. After the last pack the level end is still given the
    // following number, although no such pack exists, and the flag for all levels tells the two
    // apart.
    for (const Case& c : {Case{1, 2, false}, Case{lastPack, lastPack + 1, true}}) {
        SCOPED_TRACE(c.pack);
        // The list holds the number of levels in each pack, so the entry for a pack is also the
        // number of its last level.
        const int last = packs[c.pack - 1];
        startLevel(packLevel(c.pack, last));
        playToTheEnd();
        advance(2000);
        auto end = lastAsked("levelEnd");
        ASSERT_TRUE(end);
        EXPECT_EQ(end->params.at("pack"), c.nextPack);
        EXPECT_EQ(end->params.at("level"), 1);
        EXPECT_EQ(end->params.at("allLevelsComplete"), c.all);
        EXPECT_EQ(query("SELECT completed FROM pack WHERE id = " + std::to_string(c.pack)), 1);
        EXPECT_TRUE(eventSent("PACK_PASS N=" + std::to_string(c.pack)))
            << ::testing::PrintToString(fakeAnalytics->events);
        if (!c.all) {
            EXPECT_EQ(query("SELECT open FROM pack WHERE id = 2"), 1);
            EXPECT_EQ(levelColumn(2, 1, "open"), 1);
            EXPECT_EQ(setting("lastPackPlayed"), 2);
            EXPECT_EQ(setting("lastLevelPlayed"), 1);
        } else {
            // Finishing the last pack must not create a row for the pack number that was passed
            // on.
            EXPECT_EQ(query("SELECT COUNT(*) FROM pack WHERE id > " + std::to_string(lastPack)), 0);
        }
        leave();
    }
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

class PlayTiming : public PlayTest {};

TEST_F(PlayTiming, PointsAndCoinsCountUpOneStepAtATime) {
    setSetting("scores", 0);
    setSetting("coins", 100);
    startLevel(packLevel(1, 2));
    auto& g = play();
    const auto word1 = tilesOfWord(1);  // three tiles: 30 points, one step every 30 ms
    ASSERT_EQ(word1.size(), 3u);
    spellWord(1);
    EXPECT_EQ(g.tools().scoreText()->text(), "0");
    advance(30);
    EXPECT_EQ(g.tools().scoreText()->text(), "1");
    // 485 ms after the find, 16 whole steps of 30 ms have passed (480 ms), so 16 points show. The
    // coin's single step needs the full 900 ms and has not happened yet. At 935 ms both counts are
    // complete.
    advance(455);
    EXPECT_EQ(g.tools().scoreText()->text(), "16");
    EXPECT_EQ(g.tools().coinText()->text(), "100") << "one coin: a single step of 900 ms";
    advance(450);
    EXPECT_EQ(g.tools().scoreText()->text(), "30");
    EXPECT_EQ(g.tools().coinText()->text(), "101");
}

TEST_F(PlayTiming, TheTrunkSniffsWhenTheIdleCounterReachesItsTarget) {
    startLevel(packLevel(1, 2));
    auto& g = play();
    const int target = g.idleTarget();
    ASSERT_GE(target, 5);
    ASSERT_LE(target, 15);
    // Listening began 50 ms before the start returned; the ticks come a second apart from then.
    advance(1000.0 * (target - 1));
    EXPECT_EQ(g.idleCounter(), target - 1);
    EXPECT_EQ(g.progress().shownTip(), "trunk_end_1");
    advance(1000);
    EXPECT_EQ(g.progress().shownTip(), "trunk_end_2");
    // The counter returns to 0 with the sniff itself, while the trunk's tip needs up to another
    // 700 ms to get back to its first frame.
    EXPECT_EQ(g.idleCounter(), 0);
    advance(700);
    EXPECT_EQ(g.progress().shownTip(), "trunk_end_1");
}

// An untouched level has nothing to do until the trunk sniffs: no timer ticks in between, so the
// window's loop sleeps. Short of coins, the hint button keeps watching for a video each second.
TEST_F(PlayTiming, AnUntouchedLevelSleepsUntilTheSniff) {
    struct Case {
        int coins;
        bool watchesForAVideo;
    };
    // 100 coins cover a hint, 10 do not. The second case is what sets off the watch for a video,
    // which caps the sleep at one second.
    for (const Case c : {Case{100, false}, Case{10, true}}) {
        SCOPED_TRACE(c.coins);
        setSetting("coins", c.coins);
        startLevel(packLevel(1, 2));
        auto& tl = engine::timeline();
        advance(2000);
        const int target = play().idleTarget();
        // Asks the timeline how long it can sleep before its next timer. With a target of 8 and
        // 2050 ms gone, the answer should be 5950 ms, a single wait up to the sniff and not one
        // second at a time.
        const auto wait = tl.idleFor();
        ASSERT_TRUE(wait.has_value());
        if (c.watchesForAVideo) {
            EXPECT_LE(*wait, 1000);
        } else {
            // Listening began 50 ms before the start returned.
            EXPECT_NEAR(*wait, 1000.0 * target - 2050, 1);
            EXPECT_NE(tl.nextDue().find("game.cpp"), std::string::npos) << tl.nextDue();
        }
        // Through the sniff and its four frames of the trunk, then asleep until the next one.
        advance(1000.0 * target);
        // The sniff fell at 1000 * target and the clock is now 2050 ms past it, so the new count
        // stands at 2. The target is read again because each sniff chooses a new one.
        EXPECT_EQ(play().idleCounter(), 2);
        const int next = play().idleTarget();
        advance(1000);
        if (!c.watchesForAVideo) {
            // One more second puts the clock 3050 ms past the sniff, so the remaining wait is 1000
            // * next - 3050. For a next target of 8 that is 4950 ms.
            EXPECT_NEAR(*tl.idleFor(), 1000.0 * (next - 3) - 50, 1);
        }
    }
}

TEST_F(PlayTiming, TheHintButtonBrightensOnceAVideoIsReady) {
    setSetting("coins", 10);
    zorvel::AdsInitRecord record;
    record.platform = "android";
    record.playerAge = 20;
    zorvel::ads().init(record);
    fakeAds->listener({"init", engine::sdk::AdType::Rewarded, std::nullopt});
    startLevel(packLevel(1, 2));
    auto btn = play().panel().getHintBtn().getImgGroup();
    // Ten coins do not buy a hint and no video is loaded, so the button has nothing to offer and
    // is dimmed.
    EXPECT_EQ(btn->alpha, 0.5);
    fakeAds->videoLoaded = true;
    fakeAds->listener({"loaded", engine::sdk::AdType::Rewarded, std::nullopt});
    // The button looks for a video once a second, so it may take up to that long to notice. The
    // extra 10 ms make sure that one look falls within the wait.
    advance(1010);
    EXPECT_EQ(btn->alpha, 1);
}

TEST_F(PlayTiming, LeavingDuringAFindCancelsEverythingPending) {
    startLevel(packLevel(1, 2));
    auto& g = play();
    findWord(1);
    findWord(2);
    // Uses spellWord and not findWord, so that the find sequence is still running when the scene
    // is destroyed.
    spellWord(3);  // the last word: the completion is 1500 ms away
    leave();
    // Well beyond the 3500 ms at which the level end would have been asked for, so a timer that
    // outlived the scene would have fired by now.
    advance(5000);
    EXPECT_FALSE(lastAsked("levelEnd"));
    // The completion landed with the last find itself; only the way to the level end is cancelled.
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
    (void)g;
}

}  // namespace
}  // namespace play_test
