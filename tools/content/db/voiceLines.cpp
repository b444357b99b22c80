/*
 * Turns the words of the levels and themes into a list of lines to speak, then makes, checks or
 * shows those lines. voiceItems builds the list; buildVoices and checkVoices take it and must see
 * the same one, because both derive the file path from the line. voiceReviewSheet walks the levels
 * itself but builds its lines with the same cut and vowelStresses, so it shows the phonemes of the
 * same input. Stress arrives as a letter position and leaves as a vowel's place in its word,
 * counted from 0.
 */
#include "content/db/voiceLines.h"

#include <set>

#include "content/common/contentCommon.h"

namespace content {

namespace {

// Empty pieces are kept: "а**б" gives "а", "" and "б", and a text without a star comes back whole.
std::vector<std::string> cut(const std::string& slogs) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t star; (star = slogs.find('*', start)) != std::string::npos; start = star + 1)
        parts.push_back(slogs.substr(start, star - start));
    parts.push_back(slogs.substr(start));
    return parts;
}

// Takes a whole letter as a string because a Russian letter is two bytes in UTF-8.
bool isVowel(const std::string& letter) {
    static const std::set<std::string> vowels = {"а", "о", "у", "ы", "э", "е", "ё", "и", "ю", "я",
                                                 "А", "О", "У", "Ы", "Э", "Е", "Ё", "И", "Ю", "Я"};
    return vowels.count(letter) > 0;
}

// The lead byte alone gives the length of a letter; the bytes after it are not checked. At a
// cut-off end substr returns what is left and the loop stops.
std::vector<std::string> lettersOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = (text[i] & 0x80) == 0      ? 1
                         : (text[i] & 0xE0) == 0xC0 ? 2
                         : (text[i] & 0xF0) == 0xE0 ? 3
                                                    : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// The content's stresses (letter positions in the whole text, one per space-separated word) as
// the voice counts them: the vowel's place among its own word's vowels; -1 stays unknown.
std::vector<int> vowelStresses(const std::string& text, const std::vector<int>& letterPositions) {
    const std::vector<std::string> letters = lettersOf(text);
    std::vector<int> out;
    for (int at : letterPositions) {
        // The range test must come before the lookup. A position that hits no vowel still yields
        // an entry, so the result stays in step with letterPositions.
        if (at < 0 || at >= static_cast<int>(letters.size()) || !isVowel(letters[at])) {
            out.push_back(-1);
            continue;
        }
        int vowel = 0;
        // Counts the vowels before the stressed one, back to the space that opens its word. In
        // "корова" position 3 has one vowel before it, giving 1; in "мой дом" position 5 stops at
        // the space and gives 0.
        for (int i = at - 1; i >= 0 && letters[i] != " "; --i) vowel += isVowel(letters[i]) ? 1 : 0;
        out.push_back(vowel);
    }
    return out;
}

// The stressed vowel of phonemes shown as the word with that vowel in capitals.
std::string markStress(const std::string& word, std::optional<int> vowel) {
    static const std::vector<std::pair<std::string, std::string>> upper = {
        {"а", "А"}, {"о", "О"}, {"у", "У"}, {"ы", "Ы"}, {"э", "Э"},
        {"е", "Е"}, {"ё", "Ё"}, {"и", "И"}, {"ю", "Ю"}, {"я", "Я"}};
    if (!vowel) return word + " (no stress)";
    std::string out;
    int seen = 0;
    for (size_t i = 0; i < word.size();) {
        size_t n = (word[i] & 0x80) == 0 ? 1 : (word[i] & 0xE0) == 0xC0 ? 2 : 3;
        std::string letter = word.substr(i, n);
        i += n;
        for (const auto& [low, up] : upper)
            if (letter == low) {
                // The count is compared before it grows, so 0 marks the first vowel: "корова" with
                // 1 becomes "корОва". A number past the last vowel, or -1, leaves the word
                // unchanged.
                if (seen++ == *vowel) letter = up;
                break;
            }
        out += letter;
    }
    return out;
}

}  // namespace

std::vector<VoiceItem> voiceItems(const ContentSet& content) {
    std::vector<VoiceItem> items;
    // The kind is part of the key, so a word of one syllable is listed both as a tile and as a
    // word.
    std::set<std::pair<bool, std::string>> seen;
    auto add = [&](const std::string& text, bool word, std::vector<int> stress, const SourceLine& at) {
        // The first place to ask for a text wins: its stress and source line are kept, and later
        // repeats add nothing.
        if (text.empty() || !seen.insert({word, text}).second) return;
        items.push_back({{text, word, std::move(stress)}, at});
    };
    for (const auto& lv : content.levels)
        for (const auto& w : lv.words) {
            const LexiconEntry* e = content.findWord(w);
            if (!e) continue;
            for (const auto& s : cut(e->slogs)) add(s, false, {}, e->at);
            // A level entry is one word with one stress, hence the list of one; theme entries can
            // hold several words and bring their own list.
            add(w, true, vowelStresses(w, {e->stressed}), e->at);
        }
    for (const auto& theme : content.themes)
        for (const auto& w : theme.words) add(w.word, true, vowelStresses(w.word, w.stressed), w.at);
    return items;
}

bool buildVoices(const std::vector<VoiceItem>& items, const std::filesystem::path& cacheDir,
                 const std::filesystem::path& out, int* made, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path cache = cacheDir / "voices";
    fs::create_directories(cache, ec);
    const std::string style = art::voiceStyleKey();
    for (const auto& item : items) {
        const art::VoiceLine& l = item.line;
        std::string stress;
        // The comma after each number keeps lists apart: 1 and 12 give "1,12,", while 11 and 2
        // give "11,2,".
        for (int v : l.stressedVowels) stress += std::to_string(v) + ",";
        // Everything that shapes the sound goes into the name of the cached file, so a changed
        // stress or style leads to a new name and a new recording, while the old file stays in the
        // cache.
        const std::string key =
            digestBytes(style + "|" + (l.word ? "word|" : "syllable|") + l.text + "|" + stress);
        const fs::path cached = cache / (key + ".mp3"), target = out / art::voicePath(l);
        if (!fs::exists(cached)) {
            if (!art::writeVoice(l, cached, error)) return false;
            // Counts only newly synthesised files, and adds to the caller's number without
            // resetting it.
            ++*made;
        }
        // An error here is not tested, since copy_file sets ec anew and fails itself when the
        // directory is absent.
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(cached, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            *error = "cannot copy " + cached.string() + " to " + target.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Goes through the whole list, so one run reports each bad file at the source line that asked for
// it.
std::vector<Problem> checkVoices(const std::vector<VoiceItem>& items, const std::filesystem::path& assets) {
    std::vector<Problem> problems;
    for (const auto& item : items)
        if (auto fault = art::voiceFileFault(assets / art::voicePath(item.line), item.line.word))
            problems.push_back({item.at, std::string(item.line.word ? "the word «" : "the syllable «") +
                                             item.line.text + "»: its voice file " +
                                             art::voicePath(item.line) + " " + *fault});
    return problems;
}

std::string voiceReviewSheet(const ContentSet& content, const std::vector<int>& packs) {
    std::string sheet =
        "# What the voice says\n\n"
        "Each word of the levels below with the phonemes espeak-ng says (its `-x` letters, `'` before "
        "the stressed vowel) and the word with that vowel in capitals, then its tiles as they are said "
        "alone.\n";
    // Sections follow the order of packs; a pack without levels still gets its heading and an
    // empty table.
    for (int pack : packs) {
        sheet += "\n## Pack " + std::to_string(pack) +
                 "\n\n| level | word | stress | phonemes | tiles |\n|---|---|---|---|---|\n";
        for (const auto& lv : content.levels) {
            if (lv.pack != pack) continue;
            for (const auto& w : lv.words) {
                const LexiconEntry* e = content.findWord(w);
                if (!e) continue;
                art::VoiceLine line{w, true, vowelStresses(w, {e->stressed})};
                // The stress column is read back from these phonemes, not from the content, so it
                // shows where the voice really puts the stress.
                const std::string phonemes = art::voicePhonemes(line);
                std::string tiles;
                for (const auto& s : cut(e->slogs))
                    tiles +=
                        (tiles.empty() ? "" : " · ") + s + " `" + art::voicePhonemes({s, false, {}}) + "`";
                sheet += "| " + std::to_string(lv.level) + " | " + w + " | " +
                         markStress(w, art::stressedVowelOf(phonemes)) + " | `" + phonemes + "` | " + tiles +
                         " |\n";
            }
        }
    }
    return sheet;
}

}  // namespace content
