// Sound lengths from files, and the silent backend's channels and completions on the app clock.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.h"
#include "platform/audio.h"
#include "platform/core_testing.h"
#include "platform/timeline.h"

namespace {

engine::PlayOptions on(int channel, int loops = 0, std::function<void(bool)> done = {}) {
    engine::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = std::move(done);
    return o;
}

class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        audio = engine::makeSilentAudio();
        fixtures::writeWav(dir.file("beep.wav"), 250);
        beep = audio->loadSound(dir.file("beep.wav"));
        ASSERT_TRUE(beep);
    }
    void TearDown() override {
        audio.reset();
        engine::resetCoreForTests();
    }

    // Plays `sound` and records each completion: 1 for ended by itself, 0 for stopped.
    int play(engine::PlayOptions o = {}) {
        o.onComplete = [this](bool completed) { results.push_back(completed ? 1 : 0); };
        return audio->play(beep, o);
    }

    fixtures::TempDir dir;
    std::unique_ptr<engine::Audio> audio;
    engine::SoundHandle beep;
    std::vector<int> results;
};

TEST(SoundFileDuration, ReadsWavMp3AndOggWithoutPlaying) {
    fixtures::TempDir dir;
    fixtures::writeWav(dir.file("a.wav"), 1234, 22050);
    fixtures::writeMp3(dir.file("b.mp3"), 1500, 44100);
    fixtures::writeOgg(dir.file("c.ogg"), 800, 44100);
    EXPECT_NEAR(engine::soundFileDuration(dir.file("a.wav")).value_or(-1), 1234, 1);
    // MP3 frames round the length up to the encoder's granule.
    EXPECT_NEAR(engine::soundFileDuration(dir.file("b.mp3")).value_or(-1), 1500, 60);
    EXPECT_NEAR(engine::soundFileDuration(dir.file("c.ogg")).value_or(-1), 800, 5);
}

TEST(SoundFileDuration, MissingOrBrokenFilesHaveNone) {
    fixtures::TempDir dir;
    std::ofstream(dir.file("junk.wav")) << "not a riff file";
    std::ofstream(dir.file("junk.ogg")) << "not an ogg file";
    EXPECT_FALSE(engine::soundFileDuration(dir.file("missing.mp3")));
    EXPECT_FALSE(engine::soundFileDuration(dir.file("junk.wav")));
    EXPECT_FALSE(engine::soundFileDuration(dir.file("junk.ogg")));
    EXPECT_FALSE(engine::soundFileDuration(dir.path().string()));  // a directory
}

TEST_F(SilentAudioTest, MissingFileLoadsAsNothingAndPlaysNowhere) {
    EXPECT_FALSE(audio->loadSound(dir.file("missing.wav")));
    EXPECT_FALSE(audio->loadStream(dir.file("missing.mp3")));
    EXPECT_EQ(audio->play(nullptr), 0);
}

TEST_F(SilentAudioTest, EndsByItselfAfterItsLengthOnTheAppClock) {
    EXPECT_NEAR(audio->duration(beep), 250, 1);
    int ch = play();
    EXPECT_EQ(ch, 1);
    EXPECT_TRUE(audio->isChannelPlaying(1));
    engine::timeline().advance(249);
    EXPECT_TRUE(results.empty());
    engine::timeline().advance(2);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_FALSE(audio->isChannelPlaying(1));
    engine::timeline().advance(1000);
    EXPECT_EQ(results, std::vector<int>{1});  // exactly once
}

TEST_F(SilentAudioTest, StoppedIsToldApartFromCompleted) {
    play(on(3));
    engine::timeline().advance(100);
    audio->stop(3);
    EXPECT_EQ(results, std::vector<int>{0});
    engine::timeline().advance(1000);
    EXPECT_EQ(results, std::vector<int>{0});  // the pending end never fires
    audio->stop(3);                           // stopping an idle channel says nothing
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(SilentAudioTest, StopAllStopsEveryChannel) {
    play(on(2));
    play(on(5));
    audio->stop();
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

TEST_F(SilentAudioTest, LoopsRepeatTheLengthAndForeverNeverEnds) {
    play(on(1, 2));
    play(on(2, -1));
    engine::timeline().advance(749);
    EXPECT_TRUE(results.empty());
    engine::timeline().advance(2);
    EXPECT_EQ(results, std::vector<int>{1});
    engine::timeline().advance(100000);
    EXPECT_TRUE(audio->isChannelPlaying(2));
    audio->stop(2);
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
}

TEST_F(SilentAudioTest, PausedTimeDoesNotCount) {
    play(on(4));
    engine::timeline().advance(100);
    audio->pause(4);
    EXPECT_TRUE(audio->isChannelPaused(4));
    EXPECT_FALSE(audio->isChannelPlaying(4));
    engine::timeline().advance(1000);
    EXPECT_TRUE(results.empty());
    audio->resume(4);
    engine::timeline().advance(149);
    EXPECT_TRUE(results.empty());
    engine::timeline().advance(2);
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(SilentAudioTest, ChannelChoiceAndTakeOver) {
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(play(), 2);       // the first free one
    EXPECT_EQ(play(on(1)), 1);  // a busy channel gives way: its sound counts as stopped
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(play(on(9)), 0);
    for (int ch = 3; ch <= 8; ++ch) EXPECT_EQ(play(), ch);
    EXPECT_EQ(play(), 0);  // all eight busy
}

TEST_F(SilentAudioTest, ACompletionMayPlayAgainOnItsChannel) {
    int plays = 0;
    std::function<void(bool)> again = [&](bool completed) {
        if (completed && ++plays < 3) audio->play(beep, on(6, 0, again));
    };
    audio->play(beep, on(6, 0, again));
    engine::timeline().advance(251);
    engine::timeline().advance(251);
    EXPECT_EQ(plays, 2);
    EXPECT_TRUE(audio->isChannelPlaying(6));
    engine::timeline().advance(251);
    EXPECT_EQ(plays, 3);
    EXPECT_FALSE(audio->isChannelPlaying(6));
}

TEST_F(SilentAudioTest, VolumesPerChannelAndMaster) {
    audio->setVolume(0.5);
    audio->setVolume(0.25, 2);
    audio->setVolume(7, 3);
    EXPECT_EQ(audio->getVolume(), 0.5);
    EXPECT_EQ(audio->getVolume(2), 0.25);
    EXPECT_EQ(audio->getVolume(3), 1);  // clamped
    EXPECT_EQ(audio->getVolume(1), 1);
}

TEST_F(SilentAudioTest, StreamsCompleteLikeSounds) {
    fixtures::writeMp3(dir.file("music.mp3"), 500);
    auto music = audio->loadStream(dir.file("music.mp3"));
    ASSERT_TRUE(music);
    bool done = false;
    audio->play(music, on(1, 0, [&](bool c) { done = c; }));
    engine::timeline().advance(audio->duration(music) + 1);
    EXPECT_TRUE(done);
}

}  // namespace

namespace {

// The dummy device consumes samples in real time: waits for a completion, up to three seconds,
// without a fixed sleep.
void waitForAnEnd(engine::Audio& audio, const std::vector<int>& results) {
    for (int i = 0; i < 300 && results.empty(); ++i) {
        SDL_Delay(10);
        audio.update();
    }
}

// SDL_mixer on SDL's dummy audio device: completions travel from the audio thread to update().
TEST(MixerAudio, CompletionsArriveThroughUpdate) {
    engine::resetCoreForTests();
    fixtures::TempDir dir;
    fixtures::writeWav(dir.file("short.wav"), 100, 44100);
    auto audio = engine::makeMixerAudio();
    if (audio->silent()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    auto sound = audio->loadSound(dir.file("short.wav"));
    ASSERT_TRUE(sound);
    EXPECT_NEAR(audio->duration(sound), 100, 2);
    std::vector<int> results;
    auto record = [&](bool completed) { results.push_back(completed ? 1 : 0); };
    EXPECT_EQ(audio->play(sound, on(2, 0, record)), 2);
    EXPECT_EQ(audio->play(sound, on(3, -1, record)), 3);
    waitForAnEnd(*audio, results);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_TRUE(audio->isChannelPlaying(3));
    audio->stop(3);
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    SDL_Delay(50);
    audio->update();  // the halt's own finished hook is not a second completion
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    EXPECT_FALSE(audio->loadSound(dir.file("missing.wav")));

    // A stream on the music track reports its end the same way, on the channel it was given.
    fixtures::writeOgg(dir.file("music.ogg"), 150);
    auto music = audio->loadStream(dir.file("music.ogg"));
    ASSERT_TRUE(music);
    EXPECT_NEAR(audio->duration(music), 150, 5);
    results.clear();
    EXPECT_EQ(audio->play(music, on(5, 0, record)), 5);
    waitForAnEnd(*audio, results);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_FALSE(audio->isChannelPlaying(5));
}

// An open device keeps SDL's audio thread busy even in silence: after a few quiet seconds on the
// app clock it closes, and the next sound, or a sound loaded later, opens it again and plays.
TEST(MixerAudio, TheDeviceClosesWhenQuietAndOpensForTheNextSound) {
    engine::resetCoreForTests();
    fixtures::TempDir dir;
    fixtures::writeWav(dir.file("short.wav"), 50, 44100);
    auto audio = engine::makeMixerAudio();
    if (audio->silent()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    auto deviceOpen = [] {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        return Mix_QuerySpec(&freq, &format, &channels) != 0;
    };
    auto sound = audio->loadSound(dir.file("short.wav"));
    ASSERT_TRUE(sound);
    auto& t = engine::timeline();
    t.advance(2900);
    EXPECT_TRUE(deviceOpen()) << "a moment's quiet keeps the device";
    std::vector<int> results;
    auto record = [&](bool completed) { results.push_back(completed ? 1 : 0); };
    ASSERT_EQ(audio->play(sound, on(1, 0, record)), 1);
    t.advance(5000);  // the app clock runs ahead; the sound still plays in real time
    EXPECT_TRUE(deviceOpen()) << "never while something plays";
    waitForAnEnd(*audio, results);
    ASSERT_EQ(results, std::vector<int>{1});
    t.advance(2900);
    EXPECT_TRUE(deviceOpen());
    t.advance(200);
    EXPECT_FALSE(deviceOpen()) << "three quiet seconds after the last sound";

    // Paused, a sound holds the device open however long the pause.
    ASSERT_EQ(audio->play(sound, on(2, -1, record)), 2);
    EXPECT_TRUE(deviceOpen());
    EXPECT_TRUE(audio->isChannelPlaying(2));
    audio->pause(2);
    t.advance(10000);
    EXPECT_TRUE(deviceOpen());
    audio->stop(2);
    t.advance(3100);
    EXPECT_FALSE(deviceOpen());

    // A sound loaded while closed comes out right, and plays to its end.
    auto later = audio->loadSound(dir.file("short.wav"));
    ASSERT_TRUE(later);
    EXPECT_NEAR(audio->duration(later), 50, 2);
    results.clear();
    ASSERT_EQ(audio->play(later, on(3, 0, record)), 3);
    waitForAnEnd(*audio, results);
    EXPECT_EQ(results, std::vector<int>{1});
    t.advance(3100);
    EXPECT_FALSE(deviceOpen());
    // Loading alone opens it for the load, and it closes again after the quiet seconds.
    ASSERT_TRUE(audio->loadSound(dir.file("short.wav")));
    t.advance(2900);
    EXPECT_TRUE(deviceOpen());
    t.advance(200);
    EXPECT_FALSE(deviceOpen());
}

}  // namespace
