// Checks the loose files of the asset tree: pictures, fonts with Russian letters, decodable sounds.
#include <SDL.h>
#include <SDL_mixer.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "../support/soundFiles.h"
#include "content/art/sounds.h"
#include "content/common/contentCommon.h"

namespace {

// Opens the built asset tree at ZORVEL_ASSETS_DIR and checks that its pictures decode, its fonts
// hold the needed letters and its sounds have the right length, so the tree must be built before
// these tests run. The sound file test shares one audio device, opened by its fixture before the
// first test of the suite. The loudness tests need neither the tree nor the device: they measure
// tones made here and the samples art::renderSound returns, before any encoding. The specs from
// art::soundSpecs link the two halves, giving the expected lengths to one and the sounds to render
// to the other.
const std::filesystem::path kAssets = ZORVEL_ASSETS_DIR;

TEST(FilesOutput, EveryPictureIsPresentAndDecodes) {
    // The list is kept by hand: a listed file that is absent fails under its path, while a picture
    // not listed goes unchecked.
    std::vector<std::string> files = {"images/main_background_standart.jpg",
                                      "images/main_background_dailyPuzzle.jpg",
                                      "images/mm_bg.jpg",
                                      "images/mm_shelf.jpg",
                                      "images/mm_zorvel.png",
                                      "images/boxes.png",
                                      "images/levelselect_background.jpg",
                                      "images/up_border.png",
                                      "images/down_border.png",
                                      "images/packImages/packImageSoon.png",
                                      "images/arcadeMachine.png",
                                      "images/welcome_zorvel.png",
                                      "images/age_zorvel.png",
                                      "images/zorvel.png",
                                      "images/zorvel_cheer.png",
                                      "images/dailyPuzzle/border.png",
                                      "images/dialogs/locked.png",
                                      "images/dialogs/clock.png",
                                      "Launch.png",
                                      "Launch@2x.png",
                                      "Launch@3x.png"};
    for (const char* t : {"animal", "plants", "countries", "architecture", "sports", "human", "guns", "space",
                          "fish", "food", "clothes", "transport", "cinema", "music"})
        files.push_back(std::string("images/dailyPuzzle/") + t + ".jpg");
    for (const auto& f : files) {
        std::string error;
        // The extension picks the decoder, so a PNG stored under a .jpg name fails as well.
        cairo_surface_t* s = f.ends_with(".jpg") ? content::readJpeg(kAssets / f, &error)
                                                 : content::readPng(kAssets / f, &error);
        ASSERT_TRUE(s) << error;
        EXPECT_GT(cairo_image_surface_get_width(s), 100) << f;
        cairo_surface_destroy(s);
    }
    // The launch pictures follow the resolution multiplier.
    std::string error;
    cairo_surface_t* one = content::readPng(kAssets / "Launch.png", &error);
    cairo_surface_t* three = content::readPng(kAssets / "Launch@3x.png", &error);
    ASSERT_TRUE(one && three);
    EXPECT_EQ(cairo_image_surface_get_width(three), 3 * cairo_image_surface_get_width(one));
    cairo_surface_destroy(one);
    cairo_surface_destroy(three);
}

TEST(FilesOutput, FontsCoverRussianLetters) {
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (const char* f : {"9527.ttf", "calibrib.ttf", "DroidSansBold.ttf", "13477.otf"}) {
        FT_Face face;
        ASSERT_EQ(FT_New_Face(lib, (kAssets / f).c_str(), 0, &face), 0) << f;
        // Ё and ё lie outside the run U+0410 to U+044F, which holds the other 64 letters, so they
        // are added by hand to make 66.
        std::vector<FT_ULong> letters = {0x401, 0x451};  // Ё ё
        for (FT_ULong c = 0x410; c <= 0x44F; ++c) letters.push_back(c);
        // FreeType returns glyph index 0 for a character the font does not map, so any other value
        // means the letter is present.
        for (FT_ULong c : letters)
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << f << " lacks U+" << std::hex << c;
        for (FT_ULong c : {FT_ULong('0'), FT_ULong('9'), FT_ULong('+'), FT_ULong('A')})
            EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << f;
        // The face is released before the library that owns it.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
}

// Opens SDL audio once for the whole suite, since starting the device for every test would be
// slow, and closes it in the reverse order.
class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already set in the environment. The dummy driver lets
        // the test run without sound hardware, and it has to be chosen before SDL_Init reads the
        // variable.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_Init returns the set of decoders that are ready, not an error code, so the MP3 bit
        // is tested by itself.
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(art::kSampleRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

// Every effect and track decodes to exactly the length it was made with; the tracks last a minute.
TEST_F(SoundFiles, DecodeWithExpectedLengths) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another format than the one asked for, and the length below has to
    // be worked out from the real one.
    Mix_QuerySpec(&freq, &format, &channels);
    const std::vector<std::string>& effects = testsupport::soundFiles();
    std::map<std::string, double> made;
    for (const auto& s : art::soundSpecs(ZORVEL_SOURCE_DIR)) made[s.path] = s.seconds;
    for (const auto& e : effects) {
        const std::string path = "sounds/" + e + ".mp3";
        ASSERT_TRUE(made.count(path)) << path;
        Mix_Chunk* chunk = Mix_LoadWAV((kAssets / path).c_str());
        ASSERT_TRUE(chunk) << path << ": " << Mix_GetError();
        // Mix_LoadWAV has decoded the sound into the device format, so the byte count divided by
        // bytes per second gives the length. At 44100 Hz, mono and 16 bits, 88200 bytes are one
        // second.
        const double seconds = double(chunk->alen) / (freq * channels * SDL_AUDIO_BITSIZE(format) / 8);
        // The Info frame lets the decoder drop encoder delay and padding: a loop has no gap.
        EXPECT_NEAR(seconds, made[path], 0.003) << path;
        if (e.starts_with("game_music"))
            EXPECT_GE(seconds, 60.0) << path;
        else
            EXPECT_LE(seconds, 3.2) << path;
        Mix_FreeChunk(chunk);
    }
}

// The loudness meter against tones of known loudness: a full-scale 997 Hz sine reads -3.01 LUFS,
// 10 kHz reads 3.35 dB louder through the K-weighting, and the gates ignore silence after a sound.
TEST(SoundLevels, LoudnessOfReferenceTones) {
    struct Case {
        double freq, amplitude, seconds, silenceAfter, lufs, tolerance;
    };
    // Amplitude 0.1 is 20 dB below full scale, so -3.01 becomes -23.01, and the 3.35 dB for 10 kHz
    // gives -19.66. Without gates, the 10 silent seconds after 3 seconds of tone would lower the
    // last reading by about 6.4 dB; its tolerance is wider for the blocks that straddle the end of
    // the tone.
    const Case cases[] = {{997, 1.0, 3, 0, -3.01, 0.1},
                          {997, 0.1, 3, 0, -23.01, 0.1},
                          {10000, 0.1, 3, 0, -19.66, 0.1},
                          {997, 0.1, 3, 10, -23.01, 0.3}};
    for (const auto& c : cases) {
        // The buffer starts as zeros over its full length and the loop fills only the tone, which
        // leaves the silence behind it.
        std::vector<float> b(static_cast<size_t>((c.seconds + c.silenceAfter) * art::kSampleRate), 0.0f);
        for (size_t i = 0; i < static_cast<size_t>(c.seconds * art::kSampleRate); ++i)
            b[i] = static_cast<float>(c.amplitude * std::sin(2 * M_PI * c.freq * i / art::kSampleRate));
        EXPECT_NEAR(art::integratedLoudness(b), c.lufs, c.tolerance) << c.freq << " Hz at " << c.amplitude;
    }
}

// What is encoded: every sound really sounds, effects rise from and fall back to silence (no click
// at either end), effects share one loudness unless their peak holds them back, music sits lower.
TEST(SoundLevels, EffectsSoundWithCleanEndsAndMatchedLoudness) {
    for (const auto& s : art::soundSpecs(ZORVEL_SOURCE_DIR)) {
        const std::vector<float> b = art::renderSound(s);
        ASSERT_FALSE(b.empty()) << s.path;
        float peak = 0;
        for (float v : b) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f) << s.path << " is all but silent";
        EXPECT_LE(peak, 0.9f) << s.path;
        const double lufs = art::integratedLoudness(b);
        // Music is held to its own level, and the checks of the two ends below are skipped for it.
        if (s.music) {
            EXPECT_NEAR(lufs, -20.0, 1.0) << s.path;
            continue;
        }
        // Samples in one millisecond, rounded down: 44 at a rate of 44100.
        const size_t ms = art::kSampleRate / 1000;
        EXPECT_LE(std::fabs(b.front()), 1e-3f) << s.path << " starts on a step";
        EXPECT_LE(std::fabs(b.back()), 1e-3f) << s.path << " ends on a step";
        float tail = 0;
        // Looks at the last millisecond only. The sound must be at least that long, as the
        // unsigned start index would wrap otherwise.
        for (size_t i = b.size() - ms; i < b.size(); ++i) tail = std::max(tail, std::fabs(b[i]));
        EXPECT_LE(tail, 0.1f * peak) << s.path << " is cut off instead of dying away";
        // A peak under 0.88 is not near the 0.9 ceiling, so nothing holds the sound back and it
        // must reach the common loudness. A sound nearer the ceiling may stay quieter, and only
        // the upper bound below applies to it.
        if (peak < 0.88f) {
            EXPECT_NEAR(lufs, -15.0, 0.5) << s.path;
        }
        EXPECT_LE(lufs, -14.5) << s.path;
    }
}

}  // namespace
