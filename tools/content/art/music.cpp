/*
 * Turns the text of a score into a looping mono track. parseScore reads the lines into a Score and
 * checks that each voice fills the loop exactly, with keyOf translating the note names.
 * renderScore turns the notes into press and release events counted in samples, plays them through
 * FluidSynth and folds the ringing tail back onto the start. A Score should pass parseScore first,
 * since renderScore divides by its tempo and does not check it again.
 */
#include "content/art/music.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <sstream>

namespace art {

namespace {

// "c5" -> 72, "f#4" -> 66, "bb3" -> 58, "42" -> 42 (a drum); -1 when the token is no note.
int keyOf(const std::string& token) {
    // The last character is the octave digit and an optional sign stands before it. For "bb3" the
    // first b gives 11, the second lowers it to 10, and (3 + 1) * 12 + 10 makes 58.
    if (token.empty()) return -1;
    if (std::isdigit(static_cast<unsigned char>(token[0]))) {
        if (!std::all_of(token.begin(), token.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return -1;
        const int key = std::stoi(token);
        return key <= 127 ? key : -1;
    }
    static const std::map<char, int> steps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5},
                                              {'g', 7}, {'a', 9}, {'b', 11}};
    auto step = steps.find(token[0]);
    if (step == steps.end()) return -1;
    int semis = step->second;
    size_t at = 1;
    // A 'b' counts as a flat only when something follows it, so "b3" stays the note b, while "bb"
    // has no octave digit and is refused below.
    if (at < token.size() && (token[at] == '#' || token[at] == 'b') && at + 1 < token.size()) {
        semis += token[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[at]))) return -1;
    const int key = (token[at] - '0' + 1) * 12 + semis;
    // Octave 9 runs past the MIDI range: "g9" is 127 and still passes, "g#9" would be 128 and
    // gives -1.
    return key >= 0 && key <= 127 ? key : -1;
}

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // The synth goes first because it still uses the settings it was created with. The null checks
    // cover a renderScore that returns before both exist.
    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

}  // namespace

// Works line by line and stops at the first fault, with the reason in `error`; `score` is then
// left half filled. A voice must be declared before its notes, and its notes may be spread over
// several lines.
bool parseScore(const std::string& text, const std::string& file, Score* score, std::string* error) {
    *score = Score{};
    // Holds indices rather than pointers, because score->voices may move its elements as it grows.
    std::map<std::string, size_t> voiceIndex;
    std::istringstream lines(text);
    std::string line;
    auto fail = [&](int n, const std::string& why) {
        *error = file + ":" + std::to_string(n) + ": " + why;
        return false;
    };
    for (int n = 1; std::getline(lines, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "tempo") {
            if (!(words >> score->bpm) || score->bpm < 30 || score->bpm > 300)
                return fail(n, "tempo needs beats a minute");
        } else if (head == "bars") {
            if (!(words >> score->bars) || score->bars < 1)
                return fail(n, "bars needs the loop's length in bars");
        } else if (head == "voice") {
            ScoreVoice v;
            if (!(words >> v.name >> v.channel >> v.program >> v.velocity) || v.channel < 0 ||
                v.channel > 15 || v.program < 0 || v.program > 127 || v.velocity < 1 || v.velocity > 127)
                return fail(n, "a voice is: voice NAME CHANNEL(0-15) PROGRAM(0-127) VELOCITY(1-127)");
            voiceIndex[v.name] = score->voices.size();
            score->voices.push_back(v);
        } else if (!head.empty() && head.back() == ':') {
            auto it = voiceIndex.find(head.substr(0, head.size() - 1));
            if (it == voiceIndex.end())
                return fail(n, "no voice named '" + head.substr(0, head.size() - 1) + "'");
            ScoreVoice& v = score->voices[it->second];
            // A further line for the same voice carries on where its last note ended: after notes
            // of 2 and 4 eighths the next one starts at 6.
            double at = v.notes.empty() ? 0 : v.notes.back().start + v.notes.back().length;
            for (std::string token; words >> token;) {
                if (token == "|") continue;
                const size_t colon = token.find(':');
                double length = 0;
                try {
                    length = colon == std::string::npos ? 0 : std::stod(token.substr(colon + 1));
                } catch (const std::exception&) {
                    // A missing, unreadable or out-of-range length becomes 0, so one check below
                    // reports them all.
                    length = 0;
                }
                if (length <= 0) return fail(n, "'" + token + "' needs a length in eighths after ':'");
                ScoreNote note{at, length, {}};
                // The part before the colon is a chord joined by '+': "c5+e5:2" gives keys 72 and
                // 76 for two eighths. "r" leaves the keys empty but still moves the time on.
                const std::string keys = token.substr(0, colon);
                if (keys != "r") {
                    std::istringstream parts(keys);
                    for (std::string part; std::getline(parts, part, '+');) {
                        const int key = keyOf(part);
                        if (key < 0) return fail(n, "'" + part + "' is no note");
                        note.keys.push_back(key);
                    }
                }
                v.notes.push_back(note);
                at += length;
            }
        } else {
            return fail(n, "unknown line '" + head + "'");
        }
    }
    if (score->bpm <= 0 || score->bars <= 0 || score->voices.empty())
        return fail(0, "a score needs a tempo, its bars and at least one voice");
    for (const auto& v : score->voices) {
        const double end = v.notes.empty() ? 0 : v.notes.back().start + v.notes.back().length;
        // A bar holds 8 eighths, so 4 bars need 32. The tolerance absorbs the rounding left by
        // adding up fractional lengths.
        if (std::abs(end - score->bars * 8.0) > 1e-9)
            return fail(0, "voice '" + v.name + "' lasts " + std::to_string(end / 8) + " bars, the loop " +
                               std::to_string(score->bars));
    }
    return true;
}

bool renderScore(const Score& score, const std::filesystem::path& soundFont, int sampleRate,
                 std::vector<float>* samples, std::string* error) {
    // Silences warnings, information and debug output; FluidSynth's error messages keep their
    // handler.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // Frees the synth and settings on every return below, the failures included.
    Synth s;
    s.settings = new_fluid_settings();
    if (!s.settings) return (*error = "FluidSynth has no settings", false);
    // Set before the synth is created, which reads its sample rate from these settings.
    fluid_settings_setnum(s.settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(s.settings, "synth.gain", 0.4);
    fluid_settings_setint(s.settings, "synth.reverb.active", 1);
    fluid_settings_setint(s.settings, "synth.chorus.active", 0);
    s.synth = new_fluid_synth(s.settings);
    if (!s.synth) return (*error = "FluidSynth could not start", false);
    if (fluid_synth_sfload(s.synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return (*error = "FluidSynth cannot load the soundfont " + soundFont.string() +
                         " (Debian package fluid-soundfont-gm)",
                false);
    // Channel 9 keeps its drum kit, so the program given for a drum voice has no effect. This
    // comes after loading the soundfont, which resets the channels' presets.
    for (const auto& v : score.voices)
        if (v.channel != 9) fluid_synth_program_change(s.synth, v.channel, v.program);

    // Every key pressed and released, in time order; a release before a press at the same sample.
    struct Event {
        size_t at;
        bool on;
        int channel, key, velocity;
    };
    // Samples in one eighth: 11025 at 120 beats a minute and 44100 Hz. A note of two eighths from
    // the start is then released at sample 20286 instead of 22050.
    const double eighth = 30.0 / score.bpm * sampleRate;
    std::vector<Event> events;
    for (const auto& v : score.voices)
        for (const auto& note : v.notes)
            for (int key : note.keys) {
                const size_t on = static_cast<size_t>(note.start * eighth);
                // Held a little short of the next note, so repeated keys are struck again.
                const size_t off = static_cast<size_t>((note.start + note.length * 0.92) * eighth);
                events.push_back({on, true, v.channel, key, v.velocity});
                events.push_back({off, false, v.channel, key, 0});
            }
    // Were a press to come first at the same sample, the release of the earlier note on that key
    // would silence the new one at once.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : (!a.on && b.on);
    });

    const size_t loop = static_cast<size_t>(score.seconds() * sampleRate);
    const size_t total = loop + static_cast<size_t>(3.0 * sampleRate);  // the last notes ring out
    std::vector<float> left(total), right(total);
    size_t done = 0, next = 0;
    // Renders in pieces that end exactly at the next event, so notes begin on their own sample and
    // not at a block boundary.
    while (done < total) {
        while (next < events.size() && events[next].at <= done) {
            const Event& e = events[next++];
            if (e.on)
                fluid_synth_noteon(s.synth, e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(s.synth, e.channel, e.key);
        }
        size_t until = next < events.size() ? std::min(total, events[next].at) : total;
        // Caps a piece at 4096 samples, so long rests and the ending are rendered in several
        // calls.
        until = std::min(until, done + 4096);
        if (until == done) until = done + 1;
        const int n = static_cast<int>(until - done);
        if (fluid_synth_write_float(s.synth, n, left.data() + done, 0, 1, right.data() + done, 0, 1) !=
            FLUID_OK)
            return (*error = "FluidSynth failed while playing", false);
        done = until;
    }
    samples->assign(loop, 0.0f);
    // Samples past the loop's end wrap round by the modulo and add to the start. A loop of 0.8 s,
    // one bar at 300 beats a minute, is shorter than the 3 s tail, which then wraps several times.
    for (size_t i = 0; i < total; ++i) (*samples)[i % loop] += 0.5f * (left[i] + right[i]);
    return true;
}

}  // namespace art
