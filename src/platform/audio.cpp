#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/files_sdl.h"
#include "platform/gameThread.h"
#include "platform/system.h"
#include "platform/timeline.h"

namespace engine {

// What a sound handle points to. The mixer fills chunk for an effect or music for a stream, never
// both; the silent backend leaves both null and uses just the length. The SDL_mixer data is freed
// with the object, so a playing channel keeps its own handle.
struct LoadedSound {
    std::string file;
    bool stream = false;
    double durationMs = 0;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    ~LoadedSound() {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
};

namespace {

// The result keeps its dot, so "a/Song.MP3" gives ".mp3". Taking each character as unsigned char
// matters because tolower is undefined for negative values.
std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Decodes the whole file to learn its byte count, then divides by the byte rate. At 44100 Hz,
// stereo, 16 bits, that rate is 176400 bytes a second, so 88200 bytes last 500 ms.
std::optional<double> wavDuration(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(openForReading(path), 1, &spec, &buf, &len)) return std::nullopt;
    SDL_FreeWAV(buf);
    double bytesPerSecond = spec.freq * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8.0);
    if (bytesPerSecond <= 0) return std::nullopt;
    return len / bytesPerSecond * 1000.0;
}

// Returns nothing when the file cannot be opened or scanned, or holds no samples. The handle must
// be opened and scanned before its length is asked for.
std::optional<double> mp3Duration(const std::string& path) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });  // a no-op on current libmpg123, required on old ones
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return std::nullopt;
    std::optional<double> result;
    long rate = 0;
    int channels = 0, encoding = 0;
    // Scanning reads every frame header, so the length is exact even without a Xing/Info tag.
    SDL_RWops* rw = openForReading(path);
    if (!rw) {
        mpg123_delete(h);
        return std::nullopt;
    }
    // libmpg123 reads through SDL like every other reader; the clean-up closes the file.
    mpg123_replace_reader_handle(
        h,
        [](void* f, void* buf, size_t n) -> ssize_t {
            return static_cast<ssize_t>(SDL_RWread(static_cast<SDL_RWops*>(f), buf, 1, n));
        },
        [](void* f, off_t offset, int whence) -> off_t {
            return static_cast<off_t>(SDL_RWseek(static_cast<SDL_RWops*>(f), offset, whence));
        },
        [](void* f) { SDL_RWclose(static_cast<SDL_RWops*>(f)); });
    if (mpg123_open_handle(h, rw) == MPG123_OK && mpg123_scan(h) == MPG123_OK &&
        mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
        // The length counts samples per channel, so the channel count plays no part: 441000
        // samples at 44100 Hz are 10000 ms.
        off_t samples = mpg123_length(h);
        if (samples > 0) result = samples * 1000.0 / rate;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return result;
}

// Reads the length through vorbisfile, with SDL doing the file access. Until the open succeeds the
// file belongs to this function, which is why the failure path closes it by hand.
std::optional<double> oggDuration(const std::string& path) {
    SDL_RWops* rw = openForReading(path);
    if (!rw) return std::nullopt;
    const ov_callbacks callbacks = {
        [](void* buf, size_t size, size_t count, void* f) {
            return SDL_RWread(static_cast<SDL_RWops*>(f), buf, size, count);
        },
        [](void* f, ogg_int64_t offset, int whence) {
            // SDL returns the new position, while vorbisfile expects 0 for success and -1 for
            // failure.
            return SDL_RWseek(static_cast<SDL_RWops*>(f), offset, whence) < 0 ? -1 : 0;
        },
        [](void* f) { return SDL_RWclose(static_cast<SDL_RWops*>(f)); },
        [](void* f) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(f))); },
    };
    OggVorbis_File vf;
    // On success the decoder owns the file and closes it in ov_clear.
    if (ov_open_callbacks(rw, &vf, nullptr, 0, callbacks) != 0) {
        SDL_RWclose(rw);
        return std::nullopt;
    }
    // -1 asks for the whole file rather than one logical stream; a negative answer is an error,
    // not a length.
    double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    if (seconds < 0) return std::nullopt;
    return seconds * 1000.0;
}

// Absolute paths are used as they stand; others are looked up in the asset tree.
std::string resolveSound(const std::string& file) {
    std::filesystem::path p(file);
    return p.is_absolute() ? file : sys().resourcePath(file).string();
}

// Channel 0 is not valid here: callers give it a meaning of their own first, such as the master
// volume, every channel, or the first free one.
bool validChannel(int ch) {
    return ch >= 1 && ch <= Audio::kChannels;
}

// ---------------------------------------------------------------------------------------------
// Plays nothing but keeps every channel's state, and ends each sound on the app clock after its
// length times its repetitions.
class SilentAudio : public Audio {
public:
    ~SilentAudio() override { lifetime_.end(); }

    SoundHandle loadSound(const std::string& file) override { return load(file, false); }
    SoundHandle loadStream(const std::string& file) override { return load(file, true); }

    // Returns the channel used, or 0 when nothing was started. Channel 0 in the options picks the
    // lowest idle channel and fails when all are busy; naming a busy channel cuts its sound off,
    // and that sound's handler is told false.
    int play(const SoundHandle& sound, const PlayOptions& options) override {
        if (!sound) return 0;
        int ch = options.channel;
        if (ch == 0) {
            for (int i = 1; i <= kChannels && ch == 0; ++i) {
                if (!channels_[i].active) ch = i;
            }
            if (ch == 0) return 0;
        }
        if (!validChannel(ch)) return 0;
        finish(ch, false);
        Channel& c = channels_[ch];
        c.active = true;
        c.paused = false;
        c.sound = sound;
        c.onComplete = options.onComplete;
        c.generation = ++generation_;
        // Dropping the oldest 200 of 400 entries shifts every index, so the log generation moves
        // on and channels that logged before the drop no longer write through their old index.
        if (log_.size() >= kLogSize) {
            log_.erase(log_.begin(), log_.begin() + kLogSize / 2);
            ++logGeneration_;
        }
        log_.push_back({sound->file, ch, timeline().now(), -1, false});
        c.logged = log_.size() - 1;
        c.loggedGeneration = logGeneration_;
        // A sound of 1500 ms with loops 2 ends after 4500 ms. Negative loops get no timer, so such
        // a sound lasts until it is stopped or replaced.
        if (options.loops >= 0) {
            double total = sound->durationMs * (options.loops + 1);
            std::uint64_t gen = c.generation;
            c.timer = timeline().after(
                total,
                [this, ch, gen] {
                    // The generation check keeps a timer from ending a later sound that has taken
                    // the same channel.
                    if (channels_[ch].active && channels_[ch].generation == gen) finish(ch, true);
                },
                &lifetime_);
        }
        return ch;
    }

    void setVolume(double volume, int channel) override {
        volume = std::clamp(volume, 0.0, 1.0);
        if (channel == 0) master_ = volume;
        if (validChannel(channel)) channels_[channel].volume = volume;
    }
    double getVolume(int channel) const override {
        if (channel == 0) return master_;
        return validChannel(channel) ? channels_[channel].volume : 0;
    }
    // The end timer is paused with the channel, so the time spent paused does not count towards
    // the sound's length.
    void pause(int channel) override {
        forEach(channel, [&](int ch) {
            Channel& c = channels_[ch];
            if (!c.active || c.paused) return;
            c.paused = true;
            if (c.timer) timeline().pauseTimer(c.timer);
        });
    }
    void resume(int channel) override {
        forEach(channel, [&](int ch) {
            Channel& c = channels_[ch];
            if (!c.active || !c.paused) return;
            c.paused = false;
            if (c.timer) timeline().resumeTimer(c.timer);
        });
    }
    void stop(int channel) override {
        forEach(channel, [&](int ch) { finish(ch, false); });
    }
    bool isChannelPlaying(int channel) const override {
        return validChannel(channel) && channels_[channel].active && !channels_[channel].paused;
    }
    bool isChannelPaused(int channel) const override {
        return validChannel(channel) && channels_[channel].active && channels_[channel].paused;
    }
    double duration(const SoundHandle& sound) const override { return sound ? sound->durationMs : 0; }
    void setAmbientMix(bool) override {}
    bool silent() const override { return true; }
    std::vector<PlayedSound> played() const override { return log_; }

private:
    static constexpr size_t kLogSize = 400;
    struct Channel {
        bool active = false;
        bool paused = false;
        double volume = 1;
        SoundHandle sound;
        std::function<void(bool)> onComplete;
        TimerId timer = 0;
        std::uint64_t generation = 0;
        size_t logged = 0;  // its entry in log_
        std::uint64_t loggedGeneration = 0;
    };

    // Only the length is read from the file. A file whose length cannot be found gives a null
    // handle, which play answers with 0. The handle keeps the name as it was asked for, and that
    // name goes into the log.
    SoundHandle load(const std::string& file, bool stream) {
        auto length = soundFileDuration(resolveSound(file));
        if (!length) return nullptr;
        auto s = std::make_shared<LoadedSound>();
        s->file = file;
        s->stream = stream;
        s->durationMs = *length;
        return s;
    }

    // Channel 0 stands for all of them; a number outside the range does nothing.
    template <typename F>
    void forEach(int channel, F f) {
        if (channel == 0) {
            for (int ch = 1; ch <= kChannels; ++ch) f(ch);
        } else if (validChannel(channel)) {
            f(channel);
        }
    }

    // Frees the channel first so that a completion handler may play on it again at once.
    void finish(int ch, bool completed) {
        Channel& c = channels_[ch];
        if (!c.active) return;
        if (c.timer) timeline().cancelTimer(c.timer);
        auto callback = std::move(c.onComplete);
        if (c.loggedGeneration == logGeneration_ && c.logged < log_.size()) {
            log_[c.logged].endMs = timeline().now();
            log_[c.logged].completed = completed;
        }
        // Everything but the volume returns to its default, since a volume belongs to the channel
        // and outlives the sound. The handler was moved out beforehand because this assignment
        // would erase it.
        c = Channel{false, false, c.volume, nullptr, nullptr, 0, 0, 0, 0};
        if (callback) callback(completed);
    }

    // Indexed by channel number, so element 0 is unused.
    std::array<Channel, kChannels + 1> channels_;
    double master_ = 1;
    std::uint64_t generation_ = 0;
    std::vector<PlayedSound> log_;
    std::uint64_t logGeneration_ = 0;  // moves on when the log drops its older half
    Lifetime lifetime_;
};

// ---------------------------------------------------------------------------------------------
// SDL_mixer: effects on mixer channels 0..7 (our 1..8), one stream at a time on the music track,
// bound to the channel it was played on. Completions arrive on the audio thread and are handed
// to the app thread through a queue.
class MixerAudio;
// SDL_mixer's finished hooks are plain functions without a user pointer, so they find the mixer
// through this.
MixerAudio* activeMixer = nullptr;

class MixerAudio : public Audio {
public:
    // Returns null when the audio system or the device cannot be opened, after undoing what had
    // been set up. The device's format is noted here because ensureOpen compares later devices
    // with it, and the quiet count starts at once, so a device nobody uses closes again.
    static std::unique_ptr<MixerAudio> open() {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (!openDevice()) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto m = std::unique_ptr<MixerAudio>(new MixerAudio());
        activeMixer = m.get();
        Mix_QuerySpec(&m->spec_.freq, &m->spec_.format, &m->spec_.channels);
        m->closeWhenQuiet();
        return m;
    }

    // The hooks come off before the halts, so that halting queues no completions for an object
    // being destroyed. Channels release their sounds while the device is still open. A device
    // already closed by the quiet timer skips the mixer calls, but the libraries are shut down
    // either way.
    ~MixerAudio() override {
        lifetime_.end();
        if (deviceOpen_) {
            Mix_ChannelFinished(nullptr);
            Mix_HookMusicFinished(nullptr);
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        activeMixer = nullptr;
        for (auto& c : channels_) c.sound.reset();
        if (deviceOpen_) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Needs an open device, because SDL_mixer converts the samples to the device's format as it
    // loads them. The length is therefore worked out from the device's byte rate, not the file's.
    SoundHandle loadSound(const std::string& file) override {
        if (!ensureOpen()) return nullptr;
        const QuietAfter quietAfter{this};  // loading plays nothing
        std::string path = resolveSound(file);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(openForReading(path), 1);
        if (!chunk) return nullptr;
        auto s = std::make_shared<LoadedSound>();
        s->file = file;
        s->chunk = chunk;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        double bytesPerSecond = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
        s->durationMs = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond * 1000.0 : 0;
        return s;
    }

    SoundHandle loadStream(const std::string& file) override {
        if (!ensureOpen()) return nullptr;
        const QuietAfter quietAfter{this};
        std::string path = resolveSound(file);
        Mix_Music* music = Mix_LoadMUS_RW(openForReading(path), 1);
        if (!music) return nullptr;
        auto s = std::make_shared<LoadedSound>();
        s->file = file;
        s->stream = true;
        s->music = music;
        double seconds = Mix_MusicDuration(music);
        // When SDL_mixer cannot tell the length, the file is measured directly; if that fails too,
        // the stream still loads with length 0.
        s->durationMs = seconds > 0 ? seconds * 1000.0 : soundFileDuration(path).value_or(0);
        return s;
    }

    int play(const SoundHandle& sound, const PlayOptions& options) override {
        // Handles ends already queued first, so a sound that has run out frees its channel and is
        // reported as completed rather than as cut off.
        update();
        if (!sound) return 0;
        int ch = options.channel;
        if (ch == 0) {
            for (int i = 1; i <= kChannels && ch == 0; ++i) {
                if (!channels_[i].active) ch = i;
            }
            if (ch == 0) return 0;
        }
        if (!validChannel(ch) || !ensureOpen()) return 0;
        finish(ch, false);
        if (sound->music) {
            // One music track: a stream on another channel gives way.
            for (int i = 1; i <= kChannels; ++i) {
                if (channels_[i].active && channels_[i].sound->music) finish(i, false);
            }
        }
        Channel& c = channels_[ch];
        // Halting the previous sound may have queued an end with the number finish gave the
        // channel. If that was 5, this sound gets 6, and update throws the old entry away.
        c.generation.fetch_add(1);
        // Negative fades count as none, and fractions of a millisecond are dropped.
        int fade = static_cast<int>(std::max(0.0, options.fadeIn));
        int started = -1;
        if (sound->music) {
            // Mix_PlayMusic counts plays, not repetitions.
            int plays = options.loops < 0 ? -1 : options.loops + 1;
            Mix_VolumeMusic(mixVolume(ch));
            // Set before the music starts, so that the hook finds the right channel even if the
            // stream ends at once.
            musicChannel_.store(ch);
            started =
                fade > 0 ? Mix_FadeInMusic(sound->music, plays, fade) : Mix_PlayMusic(sound->music, plays);
        } else {
            Mix_Volume(ch - 1, mixVolume(ch));
            // Unlike the music call, this one takes repetitions: loops 0 plays once and -1 plays
            // on without end.
            started = fade > 0 ? Mix_FadeInChannel(ch - 1, sound->chunk, options.loops, fade)
                               : Mix_PlayChannel(ch - 1, sound->chunk, options.loops);
        }
        // The channel is still idle here, as it is marked active only after a successful start.
        // ensureOpen cancelled the quiet count, so it has to begin again.
        if (started == -1) {
            closeWhenQuiet();
            return 0;
        }
        c.active = true;
        c.paused = false;
        c.sound = sound;
        c.onComplete = options.onComplete;
        timeline().cancelTimer(quietTimer_);  // the sound it gave way to ended on the way
        quietTimer_ = 0;
        return ch;
    }

    void setVolume(double volume, int channel) override {
        volume = std::clamp(volume, 0.0, 1.0);
        if (channel == 0) master_ = volume;
        if (validChannel(channel)) channels_[channel].volume = volume;
        // A change of the master volume reaches every channel, so all are set again. The music
        // track has its own volume in SDL_mixer and follows the channel its stream is bound to.
        for (int ch = 1; ch <= kChannels; ++ch) {
            Mix_Volume(ch - 1, mixVolume(ch));
            if (channels_[ch].active && channels_[ch].sound->music) Mix_VolumeMusic(mixVolume(ch));
        }
    }
    double getVolume(int channel) const override {
        if (channel == 0) return master_;
        return validChannel(channel) ? channels_[channel].volume : 0;
    }
    void pause(int channel) override {
        forEach(channel, [&](int ch) {
            Channel& c = channels_[ch];
            if (!c.active || c.paused) return;
            c.paused = true;
            c.sound->music ? Mix_PauseMusic() : Mix_Pause(ch - 1);
        });
    }
    void resume(int channel) override {
        forEach(channel, [&](int ch) {
            Channel& c = channels_[ch];
            if (!c.active || !c.paused) return;
            c.paused = false;
            c.sound->music ? Mix_ResumeMusic() : Mix_Resume(ch - 1);
        });
    }
    void stop(int channel) override {
        forEach(channel, [&](int ch) { finish(ch, false); });
    }
    bool isChannelPlaying(int channel) const override {
        return validChannel(channel) && channels_[channel].active && !channels_[channel].paused;
    }
    bool isChannelPaused(int channel) const override {
        return validChannel(channel) && channels_[channel].active && channels_[channel].paused;
    }
    double duration(const SoundHandle& sound) const override { return sound ? sound->durationMs : 0; }
    void setAmbientMix(bool) override {}
    bool silent() const override { return false; }

    void update() override {
        // The queue is swapped out so that the lock is not held while handlers run: a handler may
        // call play, which calls update and takes the same mutex. Entries whose generation no
        // longer matches belong to sounds already stopped or replaced.
        std::vector<std::pair<int, std::uint64_t>> done;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            done.swap(queue_);
        }
        for (auto [ch, gen] : done) {
            if (channels_[ch].active && channels_[ch].generation.load() == gen) finish(ch, true, false);
        }
    }

private:
    MixerAudio() = default;

    struct Channel {
        bool active = false;
        bool paused = false;
        double volume = 1;
        SoundHandle sound;
        std::function<void(bool)> onComplete;
        // The one field the audio thread reads, hence atomic. Being atomic also makes the channel
        // impossible to assign as a whole, so finish clears it field by field.
        std::atomic<std::uint64_t> generation{0};
    };

    // Scales the product of master and channel volume to SDL_mixer's 0 to 128: 0.5 and 0.5 give
    // 32.
    int mixVolume(int ch) const {
        return static_cast<int>(std::lround(master_ * channels_[ch].volume * MIX_MAX_VOLUME));
    }

    template <typename F>
    void forEach(int channel, F f) {
        if (channel == 0) {
            for (int ch = 1; ch <= kChannels; ++ch) f(ch);
        } else if (validChannel(channel)) {
            f(channel);
        }
    }

    // Pass halt as false when the mixer has already ended the sound by itself, as update does.
    void finish(int ch, bool completed, bool halt = true) {
        Channel& c = channels_[ch];
        if (!c.active) return;
        // Marked idle before halting, so the finished hook that halting triggers is ignored.
        c.active = false;
        c.paused = false;
        c.generation.fetch_add(1);
        // With 0 here the music hook queues nothing for a stream that is being stopped on purpose.
        if (c.sound->music) musicChannel_.store(0);
        if (halt)
            c.sound->music ? static_cast<void>(Mix_HaltMusic()) : static_cast<void>(Mix_HaltChannel(ch - 1));
        auto callback = std::move(c.onComplete);
        c.onComplete = nullptr;
        c.sound.reset();
        if (callback) callback(completed);
        // Comes after the handler, so a sound it has just started keeps the device from being
        // counted as quiet.
        closeWhenQuiet();
    }

    // An open device keeps SDL's audio thread mixing silence many times a second, which costs an
    // untouched screen more than everything else it does. After a few quiet seconds the device
    // closes; the next sound opens it again (loaded sounds keep their samples).
    static constexpr double kQuietBeforeClose = 3000;  // ms
    // Starts the quiet count again as it goes out of scope.
    struct QuietAfter {
        MixerAudio* m;
        ~QuietAfter() { m->closeWhenQuiet(); }
    };

    // Used for the first opening and for each reopening, so the channels and hooks are set up
    // again every time. The buffer of 1024 samples is about 23 ms at 44100 Hz.
    static bool openDevice() {
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
        Mix_AllocateChannels(kChannels);
        Mix_ChannelFinished(&MixerAudio::channelDone);
        Mix_HookMusicFinished(&MixerAudio::musicDone);
        return true;
    }

    bool anyActive() const {
        return std::any_of(channels_.begin(), channels_.end(), [](const Channel& c) { return c.active; });
    }

    // Each call restarts the count, so the device closes three seconds after the latest one.
    // Nothing is scheduled while a sound is active, and a paused sound counts as active.
    void closeWhenQuiet() {
        if (!deviceOpen_ || keepOpen_ || anyActive()) return;
        timeline().cancelTimer(quietTimer_);
        quietTimer_ = timeline().after(
            kQuietBeforeClose,
            [this] {
                quietTimer_ = 0;
                // Checked again when the timer fires, since the state may have changed during the
                // wait.
                if (!deviceOpen_ || anyActive()) return;
                Mix_ChannelFinished(nullptr);
                Mix_HookMusicFinished(nullptr);
                Mix_CloseAudio();
                deviceOpen_ = false;
            },
            &lifetime_);
    }

    // Cancels the quiet count even when the device is already open. A caller that then plays
    // nothing must start it again, as the loaders do through QuietAfter.
    bool ensureOpen() {
        timeline().cancelTimer(quietTimer_);
        quietTimer_ = 0;
        if (deviceOpen_) return true;
        if (!openDevice()) return false;
        deviceOpen_ = true;
        Spec now;
        Mix_QuerySpec(&now.freq, &now.format, &now.channels);
        // The loaded sounds hold samples in the first device's format; a device that came back
        // different stays open from now on rather than change again under them.
        if (now.freq != spec_.freq || now.format != spec_.format || now.channels != spec_.channels)
            keepOpen_ = true;
        // Newly allocated mixer channels start at full volume, so the stored volumes are applied
        // again.
        for (int ch = 1; ch <= kChannels; ++ch) Mix_Volume(ch - 1, mixVolume(ch));
        return true;
    }

    // Called from the mixer's hooks, usually on the audio thread, so it touches only the locked
    // queue and the atomic generation, and leaves the channel's other fields to update.
    void enqueue(int ch) {
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            queue_.emplace_back(ch, channels_[ch].generation.load());
        }
        // The game may be waiting for events with nothing on screen moving: the sound's end is one.
        wakeGameThread();
    }

    // Mixer channels count from 0 and ours from 1, so mixer channel 0 is queued as 1.
    static void channelDone(int mixChannel) {
        if (activeMixer && mixChannel >= 0 && mixChannel < kChannels) activeMixer->enqueue(mixChannel + 1);
    }
    static void musicDone() {
        if (!activeMixer) return;
        if (int ch = activeMixer->musicChannel_.load(); ch != 0) activeMixer->enqueue(ch);
    }

    std::array<Channel, kChannels + 1> channels_;
    double master_ = 1;
    std::mutex queueMutex_;
    std::vector<std::pair<int, std::uint64_t>> queue_;
    std::atomic<int> musicChannel_{0};  // the channel the stream plays on, read by the audio thread
    struct Spec {
        int freq = 0;
        Uint16 format = 0;
        int channels = 0;
    } spec_;  // the device's format when the sounds were loaded
    // Starts true because open() constructs the object only once the device is open.
    bool deviceOpen_ = true;
    bool keepOpen_ = false;
    TimerId quietTimer_ = 0;
    Lifetime lifetime_;
};

std::unique_ptr<Audio>& backend() {
    static std::unique_ptr<Audio> instance;
    return instance;
}

}  // namespace

// Anything that is not a regular file, a directory included, has no length, and the error code
// keeps the check from throwing. A known extension settles the decoder: a ".wav" that fails to
// load is not tried as another format.
std::optional<double> soundFileDuration(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::string ext = lowerExtension(path);
    if (ext == ".wav") return wavDuration(path);
    if (ext == ".mp3") return mp3Duration(path);
    if (ext == ".ogg") return oggDuration(path);
    // Unknown extension: try each decoder in turn.
    if (auto d = oggDuration(path)) return d;
    if (auto d = wavDuration(path)) return d;
    return mp3Duration(path);
}

Audio& audio() {
    if (!backend()) backend() = makeSilentAudio();
    return *backend();
}

// The previous backend is destroyed here. Passing null leaves none, and the next call of audio()
// creates a silent one.
void setAudio(std::unique_ptr<Audio> b) {
    backend() = std::move(b);
}

std::unique_ptr<Audio> makeSilentAudio() {
    return std::make_unique<SilentAudio>();
}

// Never returns null: without a usable device the game runs on the silent backend, where sounds
// still end on time and their handlers still run.
std::unique_ptr<Audio> makeMixerAudio() {
    if (auto m = MixerAudio::open()) return m;
    return makeSilentAudio();
}

}  // namespace engine
