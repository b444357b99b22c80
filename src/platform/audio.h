#pragma once
// Audio channels 1 to 8 over SDL_mixer, or a silent backend in headless runs that still reports
// completions on the app clock (it knows each sound's length from its file).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LoadedSound;
using SoundHandle = std::shared_ptr<LoadedSound>;

struct PlayOptions {
    int channel = 0;    // 1..8; 0 = the first free channel
    int loops = 0;      // extra repetitions; -1 = forever
    double fadeIn = 0;  // ms
    // Called once on the app thread: true when the sound ended by itself, false when stopped.
    std::function<void(bool completed)> onComplete;
};

// One sound a backend was asked to play, as the silent backend remembers it for the driver.
struct PlayedSound {
    std::string file;  // resource-relative, as loaded
    int channel = 0;
    double startMs = 0;      // on the app clock
    double endMs = -1;       // -1 while it plays
    bool completed = false;  // ended by itself rather than stopped or cut short
};

class Audio {
public:
    virtual ~Audio() = default;
    static constexpr int kChannels = 8;

    // A short effect decoded into memory, or a stream for music. Null when the file is missing or
    // cannot be decoded.
    virtual SoundHandle loadSound(const std::string& file) = 0;
    virtual SoundHandle loadStream(const std::string& file) = 0;
    // Returns the channel used, or 0 when nothing could be played.
    virtual int play(const SoundHandle& sound, const PlayOptions& options = {}) = 0;
    // Channel 0 means every channel (the master volume).
    virtual void setVolume(double volume, int channel = 0) = 0;
    virtual double getVolume(int channel = 0) const = 0;
    virtual void pause(int channel = 0) = 0;
    virtual void resume(int channel = 0) = 0;
    virtual void stop(int channel = 0) = 0;  // 0: stop all
    virtual bool isChannelPlaying(int channel) const = 0;
    virtual bool isChannelPaused(int channel) const = 0;
    // Length of a loaded sound in ms (0 when unknown).
    virtual double duration(const SoundHandle& sound) const = 0;
    // Ambient mix: the game's audio mixes with other apps' audio. Desktop audio always mixes.
    virtual void setAmbientMix(bool ambient) = 0;
    // Delivers the completions that arrived since the last call (the app calls it every frame;
    // the silent backend completes on the app clock by itself).
    virtual void update() {}
    // True for the backend that plays nothing.
    virtual bool silent() const = 0;
    // The latest sounds played, oldest first (the silent backend keeps the last few hundred; a
    // backend that plays for real keeps none).
    virtual std::vector<PlayedSound> played() const { return {}; }
};

// The length of a WAV, MP3 or OGG file in ms from its headers and frames, without playing it;
// nothing when the file is missing or not a sound.
std::optional<double> soundFileDuration(const std::string& path);

Audio& audio();
// Installs the backend (the app does this at start: SDL_mixer in a window, silent headless).
void setAudio(std::unique_ptr<Audio> backend);
std::unique_ptr<Audio> makeSilentAudio();
std::unique_ptr<Audio> makeMixerAudio();  // falls back to silent when no audio device opens

}  // namespace engine
