#pragma once
// The game's music: scores written as note sequences in content/music/, played through FluidSynth
// with a General MIDI soundfont into looping mono tracks.

#include <filesystem>
#include <string>
#include <vector>

namespace art {

// The soundfont the tracks are played with: FluidR3_GM from Debian's fluid-soundfont-gm (MIT).
inline const char* const kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

struct ScoreNote {
    double start = 0, length = 0;  // in eighths from the start of the loop
    std::vector<int> keys;         // MIDI keys sounding together; empty for a rest
};

struct ScoreVoice {
    std::string name;
    int channel = 0, program = 0, velocity = 100;  // channel 9 is the General MIDI drum kit
    std::vector<ScoreNote> notes;
};

struct Score {
    double bpm = 0;
    int bars = 0;  // of four beats; the loop
    std::vector<ScoreVoice> voices;
    double seconds() const { return bars * 4 * 60.0 / bpm; }
};

// Reads a score ("tempo", "bars", "voice NAME CHANNEL PROGRAM VELOCITY" and "NAME: notes" lines).
// False with the reason, as "file:line: message", when the text is not a score or a voice does not
// last exactly the loop.
bool parseScore(const std::string& text, const std::string& file, Score* score, std::string* error);

// Plays the score into mono samples at `sampleRate`, exactly one loop long: the notes still ringing
// at the loop's end are folded back onto its start, so the track loops without a seam.
bool renderScore(const Score& score, const std::filesystem::path& soundFont, int sampleRate,
                 std::vector<float>* samples, std::string* error);

}  // namespace art
