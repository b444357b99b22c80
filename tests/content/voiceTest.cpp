// The voice files: what makes one unfit for the game (missing, silent, clipped, too long, late to
// start), the check that names the tile or word whose file it is, and the stress the synthesiser
// is made to say where its dictionary would put it elsewhere.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "content/art/sounds.h"
#include "content/art/voices.h"
#include "content/common/contentCommon.h"
#include "content/db/contentSources.h"
#include "content/db/voiceLines.h"
#include "contentFixture.h"

namespace {

namespace fs = std::filesystem;

// A voice-like tone: `lead` seconds of silence, then `seconds` of a 220 Hz tone at `peak`,
// raised and lowered over 5 ms so the encoder sees no step.
std::vector<float> tone(double lead, double seconds, double peak) {
    const int rate = art::kSampleRate;
    std::vector<float> b(static_cast<size_t>((lead + seconds) * rate), 0.0f);
    const size_t start = static_cast<size_t>(lead * rate), ramp = rate / 200;
    for (size_t i = start; i < b.size(); ++i) {
        const size_t in = i - start, out = b.size() - 1 - i;
        const double edge = std::min(1.0, std::min(in, out) / double(ramp));
        b[i] = static_cast<float>(peak * edge * std::sin(2 * M_PI * 220 * in / rate));
    }
    return b;
}

class VoiceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zorvel-voice-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::vector<float>& samples) {
        std::string error;
        EXPECT_TRUE(art::writeMp3(samples, 64, dir / name, &error)) << error;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(VoiceFiles, EachFaultIsNamedAndASoundFileIsFine) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        bool word;
        const char* fault;  // the start of the message, or nullptr for a fine file
    };
    const Case cases[] = {
        {"fine syllable", tone(0.0, 0.4, 0.7), false, nullptr},
        {"fine word", tone(0.005, 2.5, 0.7), true, nullptr},
        {"silent", tone(0.0, 0.4, 0.01), false, "is silent"},
        {"clipped", tone(0.0, 0.4, 1.0), false, "is clipped"},
        {"syllable too long", tone(0.0, 1.7, 0.7), false, "lasts"},
        {"word of the same length", tone(0.0, 1.7, 0.7), true, nullptr},
        {"word too long", tone(0.0, 3.2, 0.7), true, "lasts"},
        {"late", tone(0.05, 0.4, 0.7), false, "starts after"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto fault = art::voiceFileFault(write(std::to_string(n++) + ".mp3", c.samples), c.word);
        if (!c.fault)
            EXPECT_FALSE(fault) << c.what << ": " << fault.value_or("");
        else
            EXPECT_TRUE(fault && fault->rfind(c.fault, 0) == 0)
                << c.what << ": " << fault.value_or("no fault");
    }
    EXPECT_EQ(art::voiceFileFault(dir / "none.mp3", false).value_or(""), "is missing");
    std::string error;
    ASSERT_TRUE(content::writeFileAtomically(dir / "junk.mp3", "not a sound", &error));
    EXPECT_TRUE(art::voiceFileFault(dir / "junk.mp3", false));
}

// The check names the line of the content that asks for a file that is missing.
TEST_F(VoiceFiles, TheCheckNamesTheTileOrWordWithoutItsFile) {
    fixture::ContentFixture f;
    std::vector<content::Problem> problems;
    const content::ContentSet set = content::readContent(f.contentDir(), "content/", &problems);
    const auto items = content::voiceItems(set);
    ASSERT_FALSE(items.empty());
    int made = 0;
    std::string error;
    ASSERT_TRUE(content::buildVoices(items, dir / "cache", dir / "assets", &made, &error)) << error;
    EXPECT_EQ(made, static_cast<int>(items.size()));
    EXPECT_TRUE(content::checkVoices(items, dir / "assets").empty()) << "every synthesised file passes";

    const content::VoiceItem& gone = items.front();
    fs::remove(dir / "assets" / art::voicePath(gone.line));
    const auto missing = content::checkVoices(items, dir / "assets");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].at.file, gone.at.file);
    EXPECT_EQ(missing[0].at.line, gone.at.line);
    EXPECT_NE(missing[0].message.find("«" + gone.line.text + "»"), std::string::npos) << missing[0].message;
    EXPECT_NE(missing[0].message.find("is missing"), std::string::npos) << missing[0].message;

    // Built again from the cache, every file comes back byte for byte.
    made = 0;
    ASSERT_TRUE(content::buildVoices(items, dir / "cache", dir / "again", &made, &error)) << error;
    EXPECT_EQ(made, 0);
    for (const auto& item : items) {
        const std::string rel = art::voicePath(item.line);
        if (rel == art::voicePath(gone.line)) continue;
        EXPECT_EQ(content::digestFiles({dir / "assets" / rel}, dir / "assets"),
                  content::digestFiles({dir / "again" / rel}, dir / "again"))
            << rel;
    }
}

// Where the content puts the stress, the voice says it there; a syllable alone is always stressed.
TEST(VoiceStress, TheGivenVowelCarriesTheStress) {
    struct Case {
        art::VoiceLine line;
        int stressed;
    };
    const Case cases[] = {
        {{"лиса", true, {1}}, 1},  // the dictionary says лИса
        {{"лиса", true, {0}}, 0},
        {{"яблоко", true, {0}}, 0},  // where the dictionary already agrees
        {{"молоко", true, {2}}, 2},
        {{"замок", true, {0}}, 0},
        {{"замок", true, {1}}, 1},
        {{"но", false, {}}, 0},  // a little word the dictionary leaves unstressed
        {{"кре", false, {}}, 0},
        {{"Новая Зеландия", true, {0, 1}}, 0},  // a name of two words, the first stress first
    };
    for (const Case& c : cases) {
        const std::string phonemes = art::voicePhonemes(c.line);
        EXPECT_EQ(art::stressedVowelOf(phonemes), c.stressed) << c.line.text << " " << phonemes;
    }
}

}  // namespace
