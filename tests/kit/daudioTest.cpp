// The sound module over a recording audio backend: the flags, the channels, the track rotation
// and pause and resume.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "kitFixture.h"
#include "platform/audio.h"
#include "platform/core_testing.h"
#include "platform/system.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"

using namespace zorvel;

namespace {
// Remembers what was loaded and played, and lets a test end a channel's sound by itself.
class RecordingAudio : public engine::Audio {
public:
    struct Played {
        std::string file;
        engine::PlayOptions options;
        int channel = 0;
    };
    // Sounds in the order they started. A request that finds no free channel is not recorded, so
    // tests compare the size of this list to prove that nothing played.
    std::vector<Played> played;
    std::map<int, double> volumes;
    std::vector<std::string> calls;  // "pause 1", "resume 1", "stop 0"

    engine::SoundHandle loadSound(const std::string& file) override { return handleFor(file); }
    engine::SoundHandle loadStream(const std::string& file) override { return handleFor(file); }
    // Mimics a real mixer: an explicit channel is taken as it is, while channel 0 asks for the
    // first free one counting from 1. Returns the channel used, or 0 when all of them are busy.
    int play(const engine::SoundHandle& sound, const engine::PlayOptions& o) override {
        int channel = o.channel;
        for (int c = 1; c <= kChannels && channel == 0; ++c)
            if (!busy_.count(c)) channel = c;
        if (channel == 0) return 0;
        // The interrupted sound's callback runs here, before the channel is marked busy for the
        // new sound.
        end(channel, false);  // a new sound interrupts the old one
        busy_[channel] = o.onComplete;
        // at() throws for a handle that handleFor did not make, so a stray handle fails the test
        // instead of being recorded under a wrong name.
        played.push_back({files_.at(sound.get()), o, channel});
        return channel;
    }
    void setVolume(double v, int channel) override { volumes[channel] = v; }
    double getVolume(int channel) const override { return volumes.count(channel) ? volumes.at(channel) : 1; }
    void pause(int channel) override { calls.push_back("pause " + std::to_string(channel)); }
    void resume(int channel) override { calls.push_back("resume " + std::to_string(channel)); }
    // Channel 0 stands for all channels. Sounds cut off this way report false to their callbacks,
    // which is how the module tells a stop from a natural end.
    void stop(int channel) override {
        calls.push_back("stop " + std::to_string(channel));
        if (channel != 0) return end(channel, false);
        for (int c = 1; c <= kChannels; ++c) end(c, false);
    }
    bool isChannelPlaying(int channel) const override { return busy_.count(channel) > 0; }
    bool isChannelPaused(int) const override { return false; }
    double duration(const engine::SoundHandle&) const override { return 1000; }
    void setAmbientMix(bool) override {}
    bool silent() const override { return false; }

    // The sound on `channel` ends by itself (completed) or is cut off.
    void end(int channel, bool completed) {
        // The callback is copied and its entry erased before the call, because the callback may
        // start the next track on this same channel. Erasing afterwards would delete the new
        // track's entry and leave the channel looking free.
        auto it = busy_.find(channel);
        if (it == busy_.end()) return;
        auto done = it->second;
        busy_.erase(it);
        if (done) done(completed);
    }
    // Makes a channel busy without a sound: nothing is added to played, and the empty callback is
    // skipped when the channel ends.
    void occupy(int channel) { busy_[channel] = {}; }

private:
    // Every load yields a new handle, even for a file loaded before, because each call remembers
    // its own copy of the name. The handle owns nothing, so it must not be used after this backend
    // is gone.
    engine::SoundHandle handleFor(const std::string& file) {
        names_.push_back(file);
        // The handle is only compared, never opened: it points at the remembered name.
        engine::SoundHandle h(std::shared_ptr<void>(),
                              reinterpret_cast<engine::LoadedSound*>(&names_.back()));
        files_[h.get()] = file;
        return h;
    }
    // A deque, because push_back leaves the existing elements where they are. A vector could move
    // the names as it grows, and the handles already given out would then dangle.
    std::deque<std::string> names_;
    std::map<const void*, std::string> files_;
    // A key being present is what makes a channel busy; its callback may be empty.
    std::map<int, std::function<void(bool)>> busy_;
};

class SoundModule : public ::testing::Test {
protected:
    // The order matters. useResources rebuilds the game values, so the flags are set after it, and
    // the backend is installed before the first daudio() call, which loads the sounds through it.
    void SetUp() override {
        engine::resetCoreForTests();
        dir_ = kit::buildFixtureTree("daudio");
        kit::useResources(dir_);
        auto backend = std::make_unique<RecordingAudio>();
        // The engine takes ownership of the backend; this plain pointer is valid only until
        // TearDown installs another one.
        audio_ = backend.get();
        engine::setAudio(std::move(backend));
        resetDaudio();
        gv().playSound = 1;
        gv().playMusic = 1;
    }
    // The module's handles point into the recording backend, so the module is reset before that
    // backend is replaced.
    void TearDown() override {
        resetDaudio();
        engine::setAudio(engine::makeSilentAudio());
        std::filesystem::remove_all(dir_);
    }
    // The number of the track last played on channel 1.
    int lastTrack() const {
        // Searches from the newest sound backwards and reads the digit just before the extension:
        // "sounds/game_music2.mp3" has 22 characters, index 22 - 4 - 1 = 17 holds '2', and the
        // result is 2. This works for single-digit track numbers only; 0 means that no music has
        // played.
        for (auto it = audio_->played.rbegin(); it != audio_->played.rend(); ++it)
            if (it->channel == 1) return it->file[it->file.size() - std::string(".mp3").size() - 1] - '0';
        return 0;
    }
    std::filesystem::path dir_;
    RecordingAudio* audio_ = nullptr;
};
}  // namespace

TEST_F(SoundModule, VolumesAreSetWhenTheModuleLoads) {
    daudio();
    EXPECT_DOUBLE_EQ(audio_->volumes.at(1), 0.2);
    for (int c = 2; c <= 7; ++c) EXPECT_DOUBLE_EQ(audio_->volumes.at(c), 0.6) << "channel " << c;
    EXPECT_DOUBLE_EQ(audio_->volumes.at(8), 1.0) << "the voice, over the tap";
}

TEST_F(SoundModule, FlagsAreReadAtEveryRequest) {
    gv().playSound = 0;
    daudio().play(daudio().tap);
    EXPECT_TRUE(audio_->played.empty());

    gv().playSound = 1;
    daudio().play(daudio().tap);
    ASSERT_EQ(audio_->played.size(), 1u);
    EXPECT_EQ(audio_->played[0].file, "sounds/tap.mp3");

    // The music flag does not gate effects, and the sound flag does not gate music.
    gv().playMusic = 0;
    daudio().play(daudio().steel);
    EXPECT_EQ(audio_->played.back().file, "sounds/steal.mp3");
    gv().playSound = 0;
    gv().playMusic = 1;
    daudio().playRandomGameMusic();
    EXPECT_EQ(audio_->played.size(), 3u);
    EXPECT_EQ(audio_->played.back().channel, 1);
}

TEST_F(SoundModule, MusicOffStillPicksATrack) {
    gv().playMusic = 0;
    daudio().playRandomGameMusic();
    EXPECT_TRUE(audio_->played.empty());
    int picked = daudio().selectedIndexForGameMusic;
    EXPECT_GE(picked, 1);
    EXPECT_LE(picked, 3);

    // Switching music on plays the track already chosen.
    gv().playMusic = 1;
    // The index picked while music was off is still set, so this call starts that track instead of
    // drawing again.
    daudio().playRandomGameMusic();
    EXPECT_EQ(lastTrack(), picked);
}

TEST_F(SoundModule, EffectsTakeTheFirstFreeChannelFromTwo) {
    daudio().playRandomGameMusic();
    // Music holds channel 1 and channel 2 is now taken, so the effect must land on 3.
    audio_->occupy(2);
    daudio().play(daudio().cell);
    EXPECT_EQ(audio_->played.back().channel, 3);
    for (int c = 4; c <= 8; ++c) audio_->occupy(c);
    size_t before = audio_->played.size();
    daudio().play(daudio().cell);  // every effect channel is busy; channel 1 is never taken
    EXPECT_EQ(audio_->played.size(), before);
}

TEST_F(SoundModule, TheNextTrackIsNeverTheOneThatJustEnded) {
    // Many seeds are tried because the next track is random: a single seed could avoid track 2 by
    // luck.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::sys().random().seed(seed);
        daudio().selectedIndexForGameMusic = 2;
        daudio().playRandomGameMusic();
        ASSERT_EQ(lastTrack(), 2);
        // Reporting a natural end runs the module's callback at once, so the next track is already
        // in played when lastTrack reads it.
        audio_->end(1, true);
        int next = lastTrack();
        EXPECT_TRUE(next == 1 || next == 3) << "seed " << seed << " gave track " << next;
        EXPECT_EQ(daudio().selectedIndexForGameMusic, next);
        // Music still playing would make the next round's playRandomGameMusic do nothing, so the
        // channel is freed first.
        daudio().stop(1);
        daudio().selectedIndexForGameMusic = 0;
    }
}

TEST_F(SoundModule, StoppingTheMusicDoesNotRotate) {
    daudio().playRandomGameMusic();
    int track = daudio().selectedIndexForGameMusic;
    size_t before = audio_->played.size();
    // The callback receives false here, which must neither start another track nor change the
    // chosen index.
    daudio().stop(1);
    EXPECT_EQ(audio_->played.size(), before);
    EXPECT_EQ(daudio().selectedIndexForGameMusic, track);

    daudio().playRandomGameMusic();
    EXPECT_EQ(lastTrack(), track);
    // Asked again while it plays, the current track goes on.
    size_t playing = audio_->played.size();
    daudio().playRandomGameMusic();
    EXPECT_EQ(audio_->played.size(), playing);
}

TEST_F(SoundModule, PauseAndResumeOnlyWithMusicOn) {
    gv().playMusic = 0;
    daudio().pauseGameMusic();
    daudio().resumeGameMusic();
    EXPECT_TRUE(audio_->calls.empty());
    gv().playMusic = 1;
    daudio().pauseGameMusic();
    daudio().resumeGameMusic();
    EXPECT_EQ(audio_->calls, (std::vector<std::string>{"pause 1", "resume 1"}));
}

TEST_F(SoundModule, OnlyTheThreeTracksAreMusic) {
    for (const auto& track : daudio().gameMusic) EXPECT_TRUE(daudio().checkSoundIsMusic(track));
    EXPECT_FALSE(daudio().checkSoundIsMusic(daudio().tap));
    EXPECT_FALSE(daudio().checkSoundIsMusic(Sound{}));
    ASSERT_NE(daudio().find("alarmClock"), nullptr);
    EXPECT_EQ(daudio().find("alarmClock")->file, "sounds/alarm_clock.mp3");
}

TEST_F(SoundModule, AMissingFileStopsTheStartNamingIt) {
    resetDaudio();
    // The file is removed before daudio() is called, since loading happens on the first call after
    // a reset.
    std::filesystem::remove(dir_ / "sounds/fly_card.mp3");
    try {
        daudio();
        FAIL() << "no error";
    } catch (const engine::MissingAssetError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/fly_card.mp3"), std::string::npos) << e.what();
    }
}

// The shipped sounds through the engine's silent backend, which ends sounds on the app clock.
TEST(ShippedSounds, TheRotationRunsOnTheSilentBackend) {
    const std::filesystem::path assets = ZORVEL_ASSETS_DIR;
    if (!std::filesystem::exists(assets / "sounds/game_music1.mp3"))
        GTEST_SKIP() << "the asset tree has not been built at " << assets;
    engine::resetCoreForTests();
    engine::System::Config c;
    c.resourceDir = assets;
    c.headless = true;
    engine::sys().configure(c);
    engine::setAudio(engine::makeSilentAudio());
    resetDaudio();
    gv().playMusic = 1;
    gv().playSound = 1;

    daudio().playRandomGameMusic();
    int first = daudio().selectedIndexForGameMusic;
    const Sound& track = daudio().gameMusic[first - 1];
    ASSERT_TRUE(track.handle) << track.file;
    // The silent backend must report a real length, as the clock is moved by it below to bring the
    // track to its end.
    double length = engine::audio().duration(track.handle);
    ASSERT_GT(length, 0);
    EXPECT_TRUE(engine::audio().isChannelPlaying(1));

    daudio().play(daudio().tap);
    EXPECT_TRUE(engine::audio().isChannelPlaying(2));

    // The extra 50 ms carries the clock past the end of the first track, so the rotation has
    // already started the next one when the checks run.
    engine::timeline().advance(length + 50);
    EXPECT_NE(daudio().selectedIndexForGameMusic, first);
    EXPECT_NE(daudio().selectedIndexForGameMusic, 0);
    EXPECT_TRUE(engine::audio().isChannelPlaying(1));
    resetDaudio();
}
