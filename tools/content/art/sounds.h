#pragma once
// The game's sound effects, synthesised, and its music, played from scores; all encoded as MP3.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace art {

constexpr int kSampleRate = 44100;

struct SoundSpec {
    std::string path;  // "sounds/tap.mp3"
    double seconds;    // the length it is synthesised to
    bool music;
    std::function<std::vector<float>()> synth;
};
// Every sound of the game; the music tracks read their scores from content/music/ under `sourceDir`.
std::vector<SoundSpec> soundSpecs(const std::filesystem::path& sourceDir);

// The samples as they are encoded: levelled by loudness (effects louder than music, peaks under
// -1 dBFS); effects start and end in silence, music keeps its loop seam whole.
std::vector<float> renderSound(const SoundSpec& s);
// Integrated loudness in LUFS of mono samples at kSampleRate (K-weighted, gated 400 ms blocks).
double integratedLoudness(const std::vector<float>& samples);

// Renders the sound and writes it as MP3 with an Info frame, so decoders trim encoder delay and padding.
bool writeSound(const SoundSpec& s, const std::filesystem::path& out, std::string* error);
// Writes mono samples at kSampleRate as a constant-rate MP3 with that Info frame.
bool writeMp3(const std::vector<float>& samples, int kbps, const std::filesystem::path& file,
              std::string* error);

}  // namespace art
