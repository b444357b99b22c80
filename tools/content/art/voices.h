#pragma once
// The game's voice: every syllable tile and every word said by Debian's espeak-ng (its Russian voice),
// trimmed, levelled like the effects and encoded as MP3, plus the measurements the checks rely on.

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace art {

// One thing to say: a syllable in isolation (always with its vowel full) or a whole word.
struct VoiceLine {
    std::string text;  // lower case, as the tiles and the word table hold it
    bool word = false;
    // For each space-separated word of a line, the vowel that carries its stress, counted from 0
    // over that word's vowel letters; a missing or negative entry leaves it to the synthesiser's
    // dictionary.
    std::vector<int> stressedVowels;
};

// Where the game finds a line's file inside the asset tree: "voice/syllables/кре.mp3",
// "voice/words/яблоко.mp3" (common::voicePath).
std::string voicePath(const VoiceLine& line);

// What the synthesiser will say, in its own phoneme letters (' before the stressed vowel), after
// the stress has been moved to `stressedVowels`.
std::string voicePhonemes(const VoiceLine& line);
// The vowel the synthesiser stresses first in `phonemes`, counted like VoiceLine::stressedVowels.
std::optional<int> stressedVowelOf(const std::string& phonemes);

// A digest of everything a line's sound depends on besides its text: this voice's settings and the
// synthesiser's version and Russian data. Part of each file's cache key.
std::string voiceStyleKey();

// The line said, at 44.1 kHz mono: silence cut to a few milliseconds before the voice, levelled to
// the effects' loudness with the peak under -1 dBFS, faded in and out so it never clicks.
std::vector<float> renderVoice(const VoiceLine& line, std::string* error);
// Renders the line and writes it as MP3 (with the Info frame that lets decoders trim the padding).
bool writeVoice(const VoiceLine& line, const std::filesystem::path& file, std::string* error);

// The measurements of a decoded voice file that the content check judges.
struct VoiceMeasure {
    double seconds = 0;
    double peakDb = -HUGE_VAL;  // sample peak, dBFS
    double leadMs = 0;          // silence before the first sample above -40 dBFS
};
std::optional<VoiceMeasure> measureVoiceFile(const std::filesystem::path& file, std::string* error);
// What is wrong with a voice file for a syllable or a word, or nothing: missing, silent, clipped,
// too long (1.5 s for a syllable, 3 s for a word) or late to start (over 20 ms of silence).
std::optional<std::string> voiceFileFault(const std::filesystem::path& file, bool word);

}  // namespace art
