#pragma once
// Where the voice file of a syllable tile or a word lies in the asset tree. The content tool writes
// the files under these names and the game finds them by the same rule, so the two never disagree.

#include <algorithm>
#include <string>

namespace common {

// "voice/syllables/кре.mp3", "voice/words/яблоко.mp3"; a space of a two-word name becomes "_".
inline std::string voicePath(std::string text, bool word) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return std::string(word ? "voice/words/" : "voice/syllables/") + text + ".mp3";
}

}  // namespace common
