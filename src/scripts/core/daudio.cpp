/*
 * Plays effects, music tracks and spoken lines on separate channels. `play` checks the player's
 * settings, finds a free effect channel and remembers which track holds the music channel; a track
 * that runs to its end leads to another, drawn at random. Spoken lines are loaded when first said
 * and lower the music while they last. Completion callbacks and timers reach the module through a
 * weak link, so one that fires after the module is gone does nothing.
 */
#include "scripts/core/daudio.h"

#include <algorithm>

#include "common/voicePath.h"
#include "platform/assetArrival.h"
#include "platform/system.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
std::unique_ptr<DAudio>& instance() {
    static std::unique_ptr<DAudio> module;
    return module;
}

// A missing effect throws here and so out of the constructor, unlike a track that may come later.
Sound loadEffect(const std::string& id, const std::string& file) {
    engine::requireAsset(file);
    return {id, file, engine::audio().loadSound(file)};
}

// A track may come after the start (a web page fetches the music once the menu shows): then it
// is loaded when it is first played.
Sound loadTrack(int number) {
    std::string file = "sounds/game_music" + std::to_string(number) + ".mp3";
    // The empty handle marks a track not loaded yet. Its id is set all the same, so `trackNumber`
    // already recognises it as music.
    if (engine::comesLater(file)) return {"gameMusic" + std::to_string(number), file, {}};
    engine::requireAsset(file);
    return {"gameMusic" + std::to_string(number), file, engine::audio().loadStream(file)};
}

constexpr double kTrackPollMs = 250;  // how often a track still on its way is looked for
}  // namespace

DAudio::DAudio() : self_(std::make_shared<DAudio*>(this)) {
    tap = loadEffect("tap", "sounds/tap.mp3");
    cell = loadEffect("cell", "sounds/cell.mp3");
    correctWord = loadEffect("correctWord", "sounds/correct_word.mp3");
    breakWord = loadEffect("breakWord", "sounds/break_word.mp3");
    hint = loadEffect("hint", "sounds/hint.mp3");
    long_fly = loadEffect("long_fly", "sounds/long_fly.mp3");
    wheel_of_fortune_tick = loadEffect("wheel_of_fortune_tick", "sounds/wheel_of_fortune_tick.mp3");
    fly = loadEffect("fly", "sounds/fly.mp3");
    fly_card = loadEffect("fly_card", "sounds/fly_card.mp3");
    point = loadEffect("point", "sounds/point.mp3");
    sniff = loadEffect("sniff", "sounds/sniff.mp3");
    steel = loadEffect("steel", "sounds/steal.mp3");
    gameWin = loadEffect("gameWin", "sounds/game_win.mp3");
    woosh = loadEffect("woosh", "sounds/woosh.mp3");
    level_end_tick = loadEffect("level_end_tick", "sounds/level_end_tick.mp3");
    level_end_tick1 = loadEffect("level_end_tick1", "sounds/level_end_tick1.mp3");
    applause = loadEffect("applause", "sounds/applause.mp3");
    open_star = loadEffect("open_star", "sounds/open_star.mp3");
    alarmClock = loadEffect("alarmClock", "sounds/alarm_clock.mp3");
    cheer = loadEffect("cheer", "sounds/cheer.mp3");
    refuse = loadEffect("refuse", "sounds/refuse.mp3");
    for (int n = 1; n <= 3; ++n) gameMusic[n - 1] = loadTrack(n);

    engine::audio().setVolume(kMusicVolume, kMusicChannel);
    // The effect channels run from 2 to the one before the voice. `play` searches the same range,
    // so the two loops must agree.
    for (int c = 2; c < kVoiceChannel; ++c) engine::audio().setVolume(kEffectsVolume, c);
    engine::audio().setVolume(kVoiceVolume, kVoiceChannel);
}

// Callbacks may still hold the shared pointer for a moment, so the address inside it is cleared
// too; that is why they test both.
DAudio::~DAudio() {
    *self_ = nullptr;
}

// Compares ids one by one and gives null for an unknown one. A new effect has to be added to this
// list as well, or it cannot be found by id.
const Sound* DAudio::find(const std::string& id) const {
    for (const Sound* s : {&tap,
                           &cell,
                           &correctWord,
                           &breakWord,
                           &hint,
                           &long_fly,
                           &wheel_of_fortune_tick,
                           &fly,
                           &fly_card,
                           &point,
                           &sniff,
                           &steel,
                           &gameWin,
                           &woosh,
                           &level_end_tick,
                           &level_end_tick1,
                           &applause,
                           &open_star,
                           &alarmClock,
                           &cheer,
                           &refuse})
        if (s->id == id) return s;
    for (const Sound& s : gameMusic)
        if (s.id == id) return &s;
    return nullptr;
}

// Matches by id rather than by address, so a copy of a track still counts as music. 0 means the
// sound is not a track.
int DAudio::trackNumber(const Sound& sound) const {
    for (int n = 1; n <= 3; ++n)
        if (!sound.id.empty() && gameMusic[n - 1].id == sound.id) return n;
    return 0;
}

bool DAudio::checkSoundIsMusic(const Sound& sound) const {
    return trackNumber(sound) != 0;
}

void DAudio::play(const Sound& sound, int channel, int loops, double fadeIn) {
    int track = trackNumber(sound);
    // Tracks obey the music setting and all other sounds the sound setting, whichever channel is
    // asked for.
    if (track != 0 ? gv().playMusic != 1 : gv().playSound != 1) return;
    if (!sound.handle) return;
    // Channel 0 asks for any free effect channel; with none free the sound is dropped rather than
    // cutting another one short.
    if (channel == 0) {
        for (int c = 2; c < kVoiceChannel && channel == 0; ++c)
            if (!engine::audio().isChannelPlaying(c)) channel = c;
        if (channel == 0) return;  // every effect channel is busy
    }
    engine::PlayOptions options{.channel = channel, .loops = loops, .fadeIn = fadeIn, .onComplete = {}};
    if (track != 0) {
        // The current track asked for again while it plays goes on rather than restarting.
        if (channel == kMusicChannel && trackOnMusicChannel_ == track &&
            engine::audio().isChannelPlaying(kMusicChannel))
            return;
        std::weak_ptr<DAudio*> self = self_;
        options.onComplete = [self, track](bool completed) {
            if (auto alive = self.lock(); alive && *alive) (*alive)->onTrackFinished(track, completed);
        };
    }
    int used = engine::audio().play(sound.handle, options);
    // Recorded only when the music channel really took the track, since the test for a repeated
    // request relies on it.
    if (track != 0 && used == kMusicChannel) trackOnMusicChannel_ = track;
}

void DAudio::onTrackFinished(int track, bool completed) {
    // A late report from a replaced track must not clear its successor: if track 2 has taken over,
    // the end of track 1 leaves the 2 in place.
    if (trackOnMusicChannel_ == track) trackOnMusicChannel_ = 0;
    if (!completed) return;  // stopped or interrupted: no rotation
    // Zero makes the next call draw again, and the finished track is passed as the exception so
    // that it is not heard twice running.
    selectedIndexForGameMusic = 0;
    playRandomGameMusic(track);
}

void DAudio::playRandomGameMusic(std::optional<int> exceptTrack) {
    // A choice already made is kept, so repeated calls ask for the same track. With `exceptTrack`
    // 2, a draw of 2 is thrown again.
    if (selectedIndexForGameMusic == 0) {
        int pick = 0;
        do {
            pick = engine::sys().random().nextInt(1, 3);
        } while (exceptTrack && pick == *exceptTrack);
        selectedIndexForGameMusic = pick;
    }
    Sound& track = gameMusic[selectedIndexForGameMusic - 1];
    if (!track.handle && !arrivesLater(track)) return;
    play(track, kMusicChannel, 0);
}

// True means the track has just been loaded and can be played at once; false ends this attempt,
// with a poll left running only if the file is on its way.
bool DAudio::arrivesLater(Sound& track) {
    // The earlier poll goes first, even when its own firing led here, so repeated requests do not
    // pile up timers.
    engine::timeline().cancelTimer(trackPoll_);
    trackPoll_ = 0;
    switch (engine::askForAsset(track.file)) {
        case engine::Arrival::Here:
            track.handle = engine::audio().loadStream(track.file);
            return true;
        case engine::Arrival::Unavailable:
            return false;  // no music this time; the next screen that plays it asks again
        case engine::Arrival::Coming:
            break;
    }
    // Played once it has come, unless the music was stopped or switched off meanwhile.
    std::weak_ptr<DAudio*> self = self_;
    trackPoll_ = engine::timeline().timer(
        {.delay = kTrackPollMs,
         .count = 0,
         .onFire =
             [self](int) {
                 auto alive = self.lock();
                 if (!alive || !*alive) return;
                 DAudio& d = **alive;
                 // A selection of 0 has to be caught before the lookup below, where it would give
                 // index -1.
                 if (gv().playMusic != 1 || d.selectedIndexForGameMusic == 0) {
                     engine::timeline().cancelTimer(d.trackPoll_);
                     d.trackPoll_ = 0;
                     return;
                 }
                 // Once the file is no longer on its way, the usual path asks again: it either
                 // loads and plays the track or gives up, and cancels this poll in both cases.
                 if (engine::askForAsset(d.gameMusic[d.selectedIndexForGameMusic - 1].file) !=
                     engine::Arrival::Coming)
                     d.playRandomGameMusic();
             },
         .owner = &timers_});
    return false;
}

void DAudio::pauseGameMusic() {
    if (gv().playMusic == 1) engine::audio().pause(kMusicChannel);
}

void DAudio::resumeGameMusic() {
    if (gv().playMusic == 1) engine::audio().resume(kMusicChannel);
}

void DAudio::say(const std::string& text, bool word) {
    if (gv().playVoice != 1 || text.empty()) return;
    const std::string file = common::voicePath(text, word);
    auto found = voices_.find(file);
    if (found == voices_.end()) {
        // One still on its way stays quiet this time and is said once it has come.
        if (engine::askForAsset(file) != engine::Arrival::Here) return;
        // Content without its voice is caught by the content check; here it only stays quiet.
        found = voices_.emplace(file, engine::audio().loadSound(file)).first;
    }
    // An empty handle stays in `voices_`, so such a line remains quiet without being loaded again.
    if (!found->second) return;
    // Counted before playing: the line it replaces reports its end from inside play().
    const std::uint64_t line = ++voiceLine_;
    std::weak_ptr<DAudio*> self = self_;
    engine::PlayOptions options{
        .channel = kVoiceChannel, .loops = 0, .fadeIn = 0, .onComplete = [self, line](bool) {
            if (auto alive = self.lock(); alive && *alive) (*alive)->onVoiceFinished(line);
        }};
    // The music is lowered only for a line that started; otherwise no end would be reported to
    // bring it back.
    if (engine::audio().play(found->second, options) == 0) return;
    rampMusic(kDuckedMusic, kDuckMs);
}

void DAudio::askAhead(const std::string& text, bool word) {
    // The answer is not needed: asking early gives a later `say` the chance to find the file here.
    if (gv().playVoice == 1 && !text.empty()) engine::askForAsset(common::voicePath(text, word));
}

void DAudio::stopVoice() {
    // A new number makes the stopped line's own report stale, so `onVoiceFinished` does not start
    // a second ramp.
    ++voiceLine_;
    engine::audio().stop(kVoiceChannel);
    rampMusic(1, kUnduckMs);
}

void DAudio::onVoiceFinished(std::uint64_t line) {
    // Only the last line said brings the music back; one cut short by the next keeps it down.
    if (line == voiceLine_) rampMusic(1, kUnduckMs);
}

// Moves the music's volume to `to` (a share of kMusicVolume) in small steps on the app clock.
void DAudio::rampMusic(double to, double ms) {
    constexpr double kStepMs = 10;
    // The new number silences the timer of a ramp still under way. It is taken before the early
    // return, so asking for the present level also halts that ramp.
    const std::uint64_t ramp = ++musicRamp_;
    // Starting from the level reached so far avoids a jump when a ramp is reversed halfway.
    const double from = musicLevel_;
    // 200 ms give 20 steps, and 5 ms still give one.
    const int steps = std::max(1, static_cast<int>(ms / kStepMs));
    if (from == to) return;
    std::weak_ptr<DAudio*> self = self_;
    engine::timeline().timer({.delay = kStepMs,
                              .count = steps,
                              .onFire =
                                  [self, ramp, from, to, steps](int firing) {
                                      auto alive = self.lock();
                                      if (!alive || !*alive || (*alive)->musicRamp_ != ramp) return;
                                      DAudio& d = **alive;
                                      // Going from 1 to 0.4 in 20 steps, firing 10 gives 0.7.
                                      d.musicLevel_ = from + (to - from) * firing / steps;
                                      engine::audio().setVolume(kMusicVolume * d.musicLevel_, kMusicChannel);
                                  },
                              .owner = &timers_});
}

void DAudio::stop(int channel) {
    // Stopping the music drops the poll too, or a track still on its way would start playing after
    // the stop.
    if (channel == 0 || channel == kMusicChannel) {
        engine::timeline().cancelTimer(trackPoll_);
        trackPoll_ = 0;
    }
    engine::audio().stop(channel);
}

void DAudio::stopAllSounds() {
    engine::timeline().cancelTimer(trackPoll_);
    trackPoll_ = 0;
    engine::audio().stop(0);
}

DAudio& daudio() {
    auto& m = instance();
    // The first call loads the effects and can throw; the slot then stays empty, and the next call
    // tries again.
    if (!m) m = std::make_unique<DAudio>();
    return *m;
}

// References from `daudio()` and pointers from `find` end here; the next `daudio()` builds a new
// module.
void resetDaudio() {
    instance().reset();
}

}  // namespace zorvel
