// Whole levels played through the headless driver on the shipped content: first plays, resumes,
// replays, hints, zoom, the daily puzzle, achievements and the banner.

#include <algorithm>

#include "playFixture.h"
#include "platform/app.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace play_test {
namespace {

using zorvel::LevelState;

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

    std::int64_t points = 40, coins = 100;
    int guessed = static_cast<int>(setting("guessedWords"));
    for (int w = 1; w <= 3; ++w) {
        const auto tiles = tilesOfWord(w);
        for (size_t k = 0; k + 1 < tiles.size(); ++k) {
            tapTile(tiles[k]);
            // Every tap that finds nothing saves the panel and the selection.
            auto s = savedState(1, 2);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->wordPanel.indexes, std::vector<int>(tiles.begin(), tiles.begin() + k + 1));
            EXPECT_TRUE(s->controlPanel.cells[tiles[k] - 1].isSelection);
        }
        tapTile(tiles.back());
        EXPECT_FALSE(g.listening()) << "the find sequence listens to nothing";
        points += 10 * static_cast<std::int64_t>(tiles.size());
        coins += 1;
        ++guessed;
        EXPECT_EQ(setting("scores"), points);
        EXPECT_EQ(setting("coins"), coins);
        EXPECT_EQ(setting("guessedWords"), guessed);
        advance(1000);
        EXPECT_EQ(g.tools().scoreText()->text(), std::to_string(points)) << "the count-up ends within 900 ms";
        EXPECT_EQ(g.tools().coinText()->text(), std::to_string(coins));
        advance(520);
        // 1500 ms after the find: the mark, the tiles found, the state saved without the word.
        EXPECT_TRUE(g.standartImage()->mark(w)->visible);
        auto s = savedState(1, 2);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->wordPanel.slogs.empty());
        for (int t : tiles) EXPECT_TRUE(s->controlPanel.cells[t - 1].isGuess);
        EXPECT_TRUE(w - 1 >= static_cast<int>(s->wordsIndicArr.size()) || !s->wordsIndicArr[w - 1]);
        if (w < 3) {
            advance(1000);
            EXPECT_TRUE(g.listening());
        }
    }
    // The last word: the completion is written at once, the next scene 2000 ms later.
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
    EXPECT_EQ(levelColumn(1, 2, "open"), 0);
    EXPECT_EQ(levelColumn(1, 3, "open"), 1);
    EXPECT_EQ(setting("lastLevelPlayed"), 3);
    EXPECT_NE(std::find(fakeAnalytics->events.begin(), fakeAnalytics->events.end(), "LVL_PASS N=2"),
              fakeAnalytics->events.end())
        << ::testing::PrintToString(fakeAnalytics->events);
    EXPECT_NE(std::find(network.calls.begin(), network.calls.end(), "setHighScore " + std::to_string(points)),
              network.calls.end());
    EXPECT_FALSE(lastAsked("levelEnd")) << ::testing::PrintToString(askedNames());
    advance(1960);
    EXPECT_FALSE(lastAsked("levelEnd"));
    advance(40);
    auto end = lastAsked("levelEnd");
    ASSERT_TRUE(end);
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
