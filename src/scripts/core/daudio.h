#pragma once
// Every sound of the game: the effects and the three music tracks, loaded once, played only when
// the player's sound or music flag allows it, the music on channel 1 in a random rotation; and the
// voice that reads syllables and words aloud on a channel of its own, the music ducked under it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio.h"
#include "platform/timeline.h"

namespace zorvel {

// A loaded effect or track, named by its id.
struct Sound {
    std::string id;
    std::string file;  // resource-relative
    engine::SoundHandle handle;
};

// The sound module.
class DAudio {
public:
    static constexpr int kMusicChannel = 1;
    static constexpr double kMusicVolume = 0.2;
    static constexpr double kEffectsVolume = 0.6;
    // The voice has the last channel to itself, so a new syllable cuts the one before it short and
    // the effects never take its place.
    static constexpr int kVoiceChannel = engine::Audio::kChannels;
    static constexpr double kVoiceVolume = 1.0;
    // While the voice speaks the music plays at a third of its volume, back within a quarter second.
    static constexpr double kDuckedMusic = 1.0 / 3;
    static constexpr double kDuckMs = 60, kUnduckMs = 250;

    // Loads every effect and track and sets the channel volumes; a missing file stops the start
    // with engine::MissingAssetError naming it.
    DAudio();
    ~DAudio();
    DAudio(const DAudio&) = delete;
    DAudio& operator=(const DAudio&) = delete;

    Sound tap, cell, correctWord, breakWord, hint, long_fly, wheel_of_fortune_tick, fly, fly_card, point,
        sniff, steel, gameWin, woosh, level_end_tick, level_end_tick1, applause, open_star, alarmClock, cheer,
        refuse;
    // Tracks 1 to 3 are gameMusic[0] to gameMusic[2].
    std::array<Sound, 3> gameMusic;

    // The current track, 1 to 3, or 0 when none is chosen.
    int selectedIndexForGameMusic = 0;

    // Plays a track only when `playMusic` is 1 and any other sound only when `playSound` is 1.
    // Channel 0 means the first free one from 2 upwards; loops counts the repeats.
    void play(const Sound& sound, int channel = 0, int loops = 0, double fadeIn = 0);
    // Says a syllable tile (`word` false) or a whole word when the player's voice flag is 1: its file
    // from the asset tree, loaded on first use; a line without a file is skipped.
    void say(const std::string& text, bool word);
    // Asks for the voice of a syllable or word that may be said soon, so that a file which comes
    // after the start (the web page fetches the voice as it is needed) is there when it is said.
    void askAhead(const std::string& text, bool word);
    // Silences the voice at once and brings the music back (a scene that ends mid-word).
    void stopVoice();
    // Picks a track when none is current (never `exceptTrack`), then plays the current track once
    // on channel 1.
    void playRandomGameMusic(std::optional<int> exceptTrack = std::nullopt);
    void pauseGameMusic();
    void resumeGameMusic();
    void stop(int channel);
    void stopAllSounds();
    bool checkSoundIsMusic(const Sound& sound) const;

    // The sound of an id ("tap", "correctWord", "gameMusic2"), or null.
    const Sound* find(const std::string& id) const;

private:
    int trackNumber(const Sound& sound) const;  // 1..3, or 0 for an effect
    void onTrackFinished(int track, bool completed);

    // Loads a track that came after the start; false while it is still on its way (it is then
    // played once it has come) or when it cannot come.
    bool arrivesLater(Sound& track);
    void rampMusic(double to, double ms);
    void onVoiceFinished(std::uint64_t line);

    int trackOnMusicChannel_ = 0;
    std::map<std::string, engine::SoundHandle> voices_;  // by file; null for a file that is not there
    std::uint64_t voiceLine_ = 0;                        // counts the lines said
    std::uint64_t musicRamp_ = 0;                        // the music volume ramp in progress
    double musicLevel_ = 1;                              // of kMusicVolume
    std::uint64_t trackPoll_ = 0;                        // looks for a track still on its way
    engine::Lifetime timers_;
    // Completion handlers of the audio backend may outlive a module that tests replaced.
    std::shared_ptr<DAudio*> self_;
};

// The shared module, loaded on first use.
DAudio& daudio();
// Drops the module so that the next use loads it afresh from the current audio backend (tests).
void resetDaudio();

}  // namespace zorvel
