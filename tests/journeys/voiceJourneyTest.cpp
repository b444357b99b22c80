// The voice that reads aloud, heard through the audio stand-in's record in the driver's dump: a tile
// says its syllable and a second tap cuts it short, a found word is said whole, the music ducks
// under the voice and comes back, the switch silences it all but the tap, survives a restart and
// an upgrade, and the daily puzzle says only its words.

#include <algorithm>
#include <filesystem>

#include "journeyFixture.h"

namespace journey_test {
namespace {

struct Played {
    std::string file;
    double start = 0, end = -1;
    bool completed = false;
};

class Voice : public JourneyTest {
protected:
    // The audio stand-in's record: its latest sounds and the channels' volumes.
    nlohmann::json audio() {
        const std::string out = run("dump");
        return nlohmann::json::parse(out.substr(out.find('{')))["audio"];
    }
    // The recorded sounds whose file starts with `prefix`, oldest first.
    static std::vector<Played> sounds(const nlohmann::json& audio, const std::string& prefix) {
        std::vector<Played> out;
        for (const auto& p : audio["played"])
            if (p["file"].get<std::string>().rfind(prefix, 0) == 0)
                out.push_back({p["file"], p["start"], p["end"], p["completed"]});
        return out;
    }
    static double musicVolume(const nlohmann::json& audio) { return audio["volumes"][0]; }

    // A first start to the menu, optionally with the voice switched off there, then pack 1's second
    // level (no tutorial) with its grid up.
    void intoLevel(bool voiceOff = false) {
        start();
        acceptAndGiveAge();
        if (voiceOff) tapWhenShown("voiceSwitch");
        openLevel();
    }
    void openLevel() {
        run("goto gameScene {\"pack\": 1, \"level\": 2}");
        waitFor("gameScene", "", 8000);
        ASSERT_TRUE(player->waitForGrid());
        advance(3000);  // the tiles come to listen once the picture's introduction is over
    }
    // The first free tile that listens.
    zorvel_test::Tile freeTile(int skip = 0) {
        for (const auto& t : look().tiles)
            if (t.free && !t.selected && t.touchable && skip-- == 0) return t;
        ADD_FAILURE() << "no free tile";
        return {};
    }
    static std::string syllableFile(const std::string& text) { return "voice/syllables/" + text + ".mp3"; }
    static bool inAssets(const std::string& file) {
        return std::filesystem::is_regular_file(std::filesystem::path(ZORVEL_ASSETS_DIR) / file);
    }
};

TEST_F(Voice, ATapSaysItsSyllableOverTheTapSoundAndASecondTapCutsItShort) {
    intoLevel();
    // Two syllables that are not a whole word together: a word found is said too.
    const auto levelWords = words(1, 2);
    const auto first = freeTile();
    zorvel_test::Tile second{};
    bool found = false;
    for (const auto& t : look().tiles) {
        if (!t.free || t.selected || !t.touchable || t.index == first.index) continue;
        if (std::find(levelWords.begin(), levelWords.end(), zorvel_test::Spelling{first.text, t.text}) !=
            levelWords.end())
            continue;
        second = t;
        found = true;
        break;
    }
    ASSERT_TRUE(found) << "no second syllable that leaves the word unfinished";
    run("tapName wordCell" + std::to_string(first.index));
    advance(40);
    auto a = audio();
    auto voice = sounds(a, "voice/");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(voice[0].file, syllableFile(first.text));
    EXPECT_TRUE(inAssets(voice[0].file));
    EXPECT_EQ(voice[0].end, -1) << "still speaking";
    EXPECT_FALSE(sounds(a, "sounds/cell.mp3").empty()) << "the tap sound stays";

    run("tapName wordCell" + std::to_string(second.index));
    advance(100);
    a = audio();
    voice = sounds(a, "voice/");
    ASSERT_EQ(voice.size(), 2u);
    EXPECT_FALSE(voice[0].completed) << "the first syllable is cut short";
    EXPECT_LE(voice[0].end - voice[0].start, 100);
    EXPECT_EQ(voice[1].file, syllableFile(second.text));
    EXPECT_NEAR(musicVolume(a), 0.2 / 3, 1e-6) << "the music ducks while the voice speaks";

    advance(2000);
    a = audio();
    EXPECT_TRUE(sounds(a, "voice/")[1].completed);
    EXPECT_NEAR(musicVolume(a), 0.2, 1e-6) << "the music comes back once the voice is done";
}

TEST_F(Voice, AFoundWordIsSaidWhole) {
    intoLevel();
    const auto words = this->words(1, 2);
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(player->spell(words[0]));
    advance(100);
    const auto voice = sounds(audio(), "voice/words/");
    ASSERT_EQ(voice.size(), 1u);
    std::string word;
    for (const auto& s : words[0]) word += s;
    EXPECT_EQ(voice[0].file, "voice/words/" + word + ".mp3");
    EXPECT_TRUE(inAssets(voice[0].file));
}

TEST_F(Voice, SwitchedOffNothingIsSaidTheTapStillSoundsAndTheSwitchSurvivesARestart) {
    intoLevel(true);
    EXPECT_EQ(setting("playVoice"), 0);
    for (int round = 0; round < 2; ++round) {
        run("tapName wordCell" + std::to_string(freeTile().index));
        advance(50);
        const auto a = audio();
        EXPECT_TRUE(sounds(a, "voice/").empty()) << "round " << round;
        EXPECT_FALSE(sounds(a, "sounds/cell.mp3").empty()) << "round " << round;
        if (round == 0) {
            stop();
            start();
            waitFor("mainScene", "", 6000);
            openLevel();
        }
    }
}

// A copy from the content version before the voice gains its key with the shipped value; one that
// somehow holds the key keeps the player's value.
TEST_F(Voice, AnUpgradeFromThePreviousVersionGivesTheSwitchItsShippedValue) {
    struct Case {
        const char* what;
        const char* sql;
        long long expected;
    };
    for (const Case& c :
         {Case{"without the key", "DELETE FROM settings WHERE name = 'playVoice';", 1},
          Case{"switched off", "UPDATE settings SET value = 0 WHERE name = 'playVoice';", 0}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        start();
        acceptAndGiveAge();
        stop();
        const long long shipped =
            zorvel_test::queryInt(shippedDb(), "SELECT value FROM settings WHERE name = 'versionDB'");
        zorvel_test::execSql(db(), std::string("BEGIN; UPDATE settings SET value = ") +
                                       std::to_string(shipped - 1) + " WHERE name = 'versionDB'; " + c.sql +
                                       " COMMIT;");
        start();
        waitFor("mainScene", "", 6000);
        EXPECT_EQ(setting("versionDB"), shipped);
        EXPECT_EQ(setting("playVoice"), c.expected);
        stop();
    }
}

TEST_F(Voice, TheDailyPuzzleSaysItsWordsButNotItsTiles) {
    start();
    acceptAndGiveAge();
    stop();
    zorvel_test::execSql(db(),
                         "BEGIN; UPDATE level SET open = 1, completed = 1 WHERE pack = 1 AND level < 4;"
                         "UPDATE level SET open = 1 WHERE pack = 1 AND level = 4; COMMIT;");
    start({"--clock", "1700000000"});
    waitFor("mainScene", "", 6000);
    advance(2100);
    tapWhenShown("dailyPuzzle");
    waitFor("selectTheme");
    tapWhenShown("playBtn");
    advance(720);
    tapWhenShown("stopBtn");
    waitFor("gameScene", "", 30000);
    ASSERT_TRUE(player->waitForGrid());
    ASSERT_GT(player->playDaily(zorvel_test::drawnThemeWords(db())), 0);
    const auto a = audio();
    EXPECT_TRUE(sounds(a, "voice/syllables/").empty());
    const auto words = sounds(a, "voice/words/");
    EXPECT_FALSE(words.empty());
    for (const auto& w : words) EXPECT_TRUE(inAssets(w.file)) << w.file;
}

}  // namespace
}  // namespace journey_test
