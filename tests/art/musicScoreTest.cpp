// The music scores: what a score line means, the mistakes an author gets told about with the line,
// and the shipped scores, which play into loops exactly as long as their bars.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/art/music.h"

namespace {

std::string header(int bars) {
    return "tempo 120\nbars " + std::to_string(bars) + "\nvoice lead 0 73 90\nvoice drums 9 0 60\n";
}

TEST(MusicScore, NotesChordsRestsAndDrums) {
    art::Score score;
    std::string error;
    ASSERT_TRUE(art::parseScore(header(1) + "lead: c5:2 f#4:1 bb3:1 | r:2 c4+e4+g4:2\ndrums: 36+42:4 38:4\n",
                                "t.txt", &score, &error))
        << error;
    // The lengths 2 + 1 + 1 + 2 + 2 fill one bar of 8 units, which lasts 2 s at tempo 120, so a
    // unit is 0.25 s.
    EXPECT_DOUBLE_EQ(score.seconds(), 2.0);
    const auto& lead = score.voices[0].notes;
    ASSERT_EQ(lead.size(), 5u);
    EXPECT_EQ(lead[0].keys, std::vector<int>{72});  // c5 is the C above middle C
    EXPECT_EQ(lead[1].keys, std::vector<int>{66});
    EXPECT_EQ(lead[2].keys, std::vector<int>{58});
    // A rest stays in the list as a note without keys. Its start counts units, 2 + 1 + 1 = 4; the
    // bar sign takes no time.
    EXPECT_TRUE(lead[3].keys.empty());
    EXPECT_DOUBLE_EQ(lead[3].start, 4);
    EXPECT_EQ(lead[4].keys, (std::vector<int>{60, 64, 67}));
    EXPECT_EQ(score.voices[1].notes[0].keys, (std::vector<int>{36, 42}));
}

TEST(MusicScore, MistakesNameTheirLine) {
    // A voice of the wrong total length is reported by name and duration: 8 units fill one of the
    // two bars.
    const std::pair<std::string, std::string> cases[] = {
        {header(1) + "lead: c5:8\ndrums: h5:8\n", "t.txt:6: 'h5' is no note"},
        {header(1) + "lead: c5\ndrums: 36:8\n", "t.txt:5: 'c5' needs a length"},
        {header(1) + "bass: c3:8\n", "t.txt:5: no voice named 'bass'"},
        {header(2) + "lead: c5:8\ndrums: 36:16\n", "voice 'lead' lasts 1.0"},
        {"tempo 120\nbars 1\nvoice lead 0 200 90\n", "t.txt:3: a voice is"},
    };
    for (const auto& [text, expected] : cases) {
        art::Score score;
        std::string error;
        EXPECT_FALSE(art::parseScore(text, "t.txt", &score, &error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST(MusicScore, ShippedScoresPlayIntoWholeLoops) {
    // The soundfont lies outside the source tree, so a machine without it skips the test.
    if (!std::filesystem::exists(art::kSoundFont)) GTEST_SKIP() << "no soundfont at " << art::kSoundFont;
    for (int t = 1; t <= 3; ++t) {
        const std::string name = "content/music/game_music" + std::to_string(t) + ".txt";
        std::ifstream in(std::filesystem::path(ZORVEL_SOURCE_DIR) / name);
        std::ostringstream text;
        text << in.rdbuf();
        art::Score score;
        std::string error;
        ASSERT_TRUE(art::parseScore(text.str(), name, &score, &error)) << error;
        std::vector<float> samples;
        ASSERT_TRUE(art::renderScore(score, art::kSoundFont, 22050, &samples, &error)) << error;
        // The render may not run past the last bar: a 60 s score gives exactly 60 * 22050 =
        // 1323000 samples.
        EXPECT_EQ(samples.size(), static_cast<size_t>(score.seconds() * 22050)) << name;
        EXPECT_GE(score.seconds(), 60.0) << name;
        float peak = 0;
        for (float v : samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
    }
}

}  // namespace
