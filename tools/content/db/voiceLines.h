#pragma once
// What the game says aloud, taken from the content: every distinct syllable tile of the pack levels
// and every word of the pack levels and the daily themes, each once, with the place that asks for it.

#include <filesystem>
#include <string>
#include <vector>

#include "content/art/voices.h"
#include "content/db/contentSources.h"

namespace content {

struct VoiceItem {
    art::VoiceLine line;
    SourceLine at;  // where an author changes what is said
};

// In content order: the pack levels' tiles and words first, then the themes' words.
std::vector<VoiceItem> voiceItems(const ContentSet& content);

// Makes every voice file the content asks for into `out` (the asset tree or a staging copy of it),
// each taken from `cacheDir` when its text, stress and the voice's style are unchanged.
bool buildVoices(const std::vector<VoiceItem>& items, const std::filesystem::path& cacheDir,
                 const std::filesystem::path& out, int* made, std::string* error);
// A problem for each voice file under `assets` that is missing, silent, clipped, too long or late.
std::vector<Problem> checkVoices(const std::vector<VoiceItem>& items, const std::filesystem::path& assets);

// A review sheet in Markdown for the given packs: each level's words and tiles with the phonemes
// the synthesiser will say and the vowel that carries the stress.
std::string voiceReviewSheet(const ContentSet& content, const std::vector<int>& packs);

}  // namespace content
