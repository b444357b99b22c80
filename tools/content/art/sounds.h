#pragma once
// The game's sound effects and music, synthesised and encoded as MP3.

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
const std::vector<SoundSpec>& soundSpecs();

// Levels the samples (music and effects to their own loudness) and writes them as MP3.
bool writeSound(const SoundSpec& s, const std::filesystem::path& out, std::string* error);

}  // namespace art
