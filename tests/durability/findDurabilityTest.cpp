// A find and a completion as the database sees them: the credit and the state that marks the
// word found land together at the find, the last find lands the completion with them, a finished
// state left by an earlier build completes the level when it is loaded, and a find whose
// transaction fails is not taken at all.

#include <gtest/gtest.h>

#include "../play/playFixture.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/levelState.h"

namespace play_test {
namespace {

class FindDurability : public PlayTest {
protected:
    int wordCount(int pack, int level) {
        return static_cast<int>(zorvel::db().readWordsForLevel(pack, level, "standart", 0).words.size());
    }
    // Words the stored state counts as found (words after the last remaining one are left out).
    std::vector<bool> storedFound(int pack, int level) {
        std::vector<bool> found(static_cast<size_t>(wordCount(pack, level)), false);
        auto state = savedState(pack, level);
        if (!state) return found;
        for (size_t w = 0; w < found.size(); ++w)
            found[w] = w >= state->wordsIndicArr.size() || !state->wordsIndicArr[w];
        return found;
    }
};

// Leaving during the pause after a find (the pause overlay's way out, a kill) must neither lose
// the word nor let it be credited again.
TEST_F(FindDurability, AWordLeftDuringItsPauseIsFoundOnceAndCreditedOnce) {
    const std::int64_t coins0 = setting("coins"), scores0 = setting("scores"),
                       words0 = setting("guessedWords");
    startLevel(packLevel(1, 2));
    const int tiles1 = static_cast<int>(tilesOfWord(1).size());
    spellWord(1);
    // Still within the 1500 ms before the word's mark shows: the database already has it all.
    EXPECT_TRUE(storedFound(1, 2)[0]);
    EXPECT_EQ(setting("coins"), coins0 + 1);
    EXPECT_EQ(setting("scores"), scores0 + 10 * tiles1);
    EXPECT_EQ(setting("guessedWords"), words0 + 1);
    leave();

    startLevel(packLevel(1, 2));
    EXPECT_FALSE(play().remainingWords()[0]) << "the word comes back found";
    const int words = wordCount(1, 2);
    int tiles = tiles1;
    for (int w = 2; w <= words; ++w) {
        tiles += static_cast<int>(tilesOfWord(w).size());
        findWord(w);
    }
    advance(2500);
    EXPECT_EQ(setting("coins"), coins0 + words) << "one coin per word, never two";
    EXPECT_EQ(setting("scores"), scores0 + 10 * tiles);
    EXPECT_EQ(setting("guessedWords"), words0 + words);
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
}

// The last word's state and the completion are one commit: there is no moment at which the
// database holds a finished state on a level that is not completed.
TEST_F(FindDurability, TheLastFindLandsTheCompletionWithIt) {
    startLevel(packLevel(1, 2));
    const int words = wordCount(1, 2);
    for (int w = 1; w < words; ++w) findWord(w);
    spellWord(words);
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
    EXPECT_EQ(levelColumn(1, 3, "open"), 1);
    EXPECT_EQ(setting("lastLevelPlayed"), 3);
    EXPECT_FALSE(lastAsked("levelEnd")) << "the way to the level end keeps its timing";
    advance(1500 + 2000 + 50);
    EXPECT_TRUE(lastAsked("levelEnd"));
}

// Files written by earlier builds: every word found, the completion never written. Loading the
// level completes it instead of leaving a grid with nothing to find.
TEST_F(FindDurability, AFinishedStateCompletesTheLevelWhenLoaded) {
    startLevel(packLevel(1, 2));
    const int words = wordCount(1, 2);
    for (int w = 1; w < words; ++w) findWord(w);
    spellWord(words);
    const auto finished = loadData(1, 2);
    ASSERT_TRUE(finished);
    leave();
    // As an earlier build left it: the finished state, the level neither completed nor passed on.
    sql("UPDATE level SET completed = 0, open = 1 WHERE pack = 1 AND level = 2");
    sql("UPDATE level SET open = 0 WHERE pack = 1 AND level = 3");
    setSetting("lastLevelPlayed", 2);
    asked().clear();

    startLevel(packLevel(1, 2));
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
    EXPECT_EQ(levelColumn(1, 3, "open"), 1);
    EXPECT_EQ(setting("lastLevelPlayed"), 3);
    advance(2100);
    auto end = lastAsked("levelEnd");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->params.value("level", 0), 3);
}

// A find whose transaction does not commit (here a write inside it fails) is not taken: nothing
// of it is stored, the counters show what is stored, and the word can be spelt again.
TEST_F(FindDurability, AFindThatDoesNotCommitIsNotTaken) {
    const std::int64_t coins0 = setting("coins"), scores0 = setting("scores"),
                       words0 = setting("guessedWords");
    startLevel(packLevel(1, 2));
    sql("CREATE TRIGGER refuseCredit BEFORE UPDATE ON settings WHEN NEW.name = 'coins' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    spellWord(1);
    EXPECT_TRUE(play().remainingWords()[0]) << "the word stays to find";
    EXPECT_EQ(setting("coins"), coins0);
    EXPECT_EQ(setting("scores"), scores0) << "the points of the same transaction are gone too";
    EXPECT_EQ(setting("guessedWords"), words0);
    EXPECT_EQ(zorvel::gv().guessedWords, words0);
    EXPECT_FALSE(storedFound(1, 2)[0]);
    ASSERT_TRUE(savedState(1, 2));
    EXPECT_TRUE(savedState(1, 2)->wordPanel.indexes.empty())
        << "stored as the player sees it: an empty panel";
    advance(3000);
    EXPECT_TRUE(play().remainingWords()[0]);

    sql("DROP TRIGGER refuseCredit");
    findWord(1);
    EXPECT_FALSE(play().remainingWords()[0]);
    EXPECT_EQ(setting("coins"), coins0 + 1);
    EXPECT_TRUE(storedFound(1, 2)[0]);
}

// The last find's completion failing takes the whole find back: the level is not marked done,
// and the last word can be found again once the database takes writes.
TEST_F(FindDurability, AFailedCompletionIsNeverTakenAsDone) {
    startLevel(packLevel(1, 2));
    const int words = wordCount(1, 2);
    for (int w = 1; w < words; ++w) findWord(w);
    sql("CREATE TRIGGER refuseCompletion BEFORE UPDATE OF completed ON level "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    spellWord(words);
    advance(4000);
    EXPECT_FALSE(lastAsked("levelEnd"));
    EXPECT_EQ(levelColumn(1, 2, "completed"), 0);
    EXPECT_FALSE(storedFound(1, 2)[static_cast<size_t>(words - 1)]);
    EXPECT_TRUE(play().remainingWords()[static_cast<size_t>(words - 1)]);

    sql("DROP TRIGGER refuseCompletion");
    findWord(words);
    advance(2100);
    EXPECT_EQ(levelColumn(1, 2, "completed"), 1);
    EXPECT_TRUE(lastAsked("levelEnd"));
}

// What a window shows when the start stops: the player's own language, the directory, the cause.
TEST_F(FindDurability, AStopSpeaksToThePlayer) {
    const zorvel::StorageError full(engine::StorageFault::full, "/home/player/.local/share/zorvel",
                                    "cannot copy");
    EXPECT_NE(full.playerText().find("не хватает места, чтобы сохранить игру"), std::string::npos)
        << full.playerText();
    EXPECT_NE(full.playerText().find("/home/player/.local/share/zorvel"), std::string::npos);
    EXPECT_NE(std::string(full.what()).find("the disk is full"), std::string::npos) << full.what();
    const auto running = zorvel::StorageError::alreadyRunning("/data");
    EXPECT_TRUE(running.otherCopyRunning);
    EXPECT_NE(running.playerText().find("уже запущен"), std::string::npos) << running.playerText();
}

}  // namespace
}  // namespace play_test
