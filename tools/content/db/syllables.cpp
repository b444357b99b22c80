/*
 * Turns UTF-8 into code points and back, so Russian letters can be classified and words cut by
 * letter, not by byte. schoolSyllables decodes a word, finds its vowels, picks one cut between
 * each neighbouring pair and re-encodes the pieces, while splitAll works on the raw bytes. The
 * functions share no state. The letter tests know only lower-case Cyrillic, so a capital vowel is
 * not counted and forms no syllable.
 */
#include "content/db/syllables.h"

#include <algorithm>

namespace content {

bool decodeUtf8(const std::string& text, std::u32string* out) {
    out->clear();
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, and a stray
        // continuation byte gives -1. For к, bytes D0 BA, extra is 1 and the code point is (0x10
        // << 6) | 0x3A = 0x43A.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The subtraction cannot wrap, as the loop body runs only for non-empty text. On failure
        // out keeps what was decoded so far, so callers must check the result.
        if (extra < 0 || i + extra > text.size() - 1) return false;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out->push_back(cp);
        i += extra + 1;
    }
    return true;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool isRussianLetter(char32_t c) {
    // ё (U+0451) lies outside the range а..я (U+0430 to U+044F), so it needs its own test.
    return (c >= U'а' && c <= U'я') || c == U'ё';
}

bool isRussianVowel(char32_t c) {
    return std::u32string_view(U"аеёиоуыэюя").find(c) != std::u32string_view::npos;
}

int countVowels(const std::string& utf8) {
    std::u32string letters;
    // Invalid UTF-8 gives 0, the same as a word without vowels; letterCount tells it apart with
    // -1.
    if (!decodeUtf8(utf8, &letters)) return 0;
    int n = 0;
    for (char32_t c : letters) n += isRussianVowel(c) ? 1 : 0;
    return n;
}

int letterCount(const std::string& utf8) {
    std::u32string letters;
    return decodeUtf8(utf8, &letters) ? static_cast<int>(letters.size()) : -1;
}

namespace {
bool isSonorant(char32_t c) {
    return c == U'р' || c == U'л' || c == U'м' || c == U'н';
}
}  // namespace

std::vector<std::string> schoolSyllables(const std::string& word) {
    std::u32string w;
    if (!decodeUtf8(word, &w)) return {word};
    std::vector<size_t> vowels;
    for (size_t i = 0; i < w.size(); ++i)
        if (isRussianVowel(w[i])) vowels.push_back(i);
    if (vowels.size() < 2) return {word};
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t k = 0; k + 1 < vowels.size(); ++k) {
        // Consonants between two vowels open the next syllable, except that sonorants before a noisy
        // consonant close the current one (пер-сик, ман-го, солн-це), a doubled consonant is shared
        // out (ван-на), and a й, ь or ъ (with whatever stands before it) closes the current one when
        // a consonant follows it (чай-ник, конь-ки); before the vowel itself it opens the next
        // syllable with its consonant (сви-нья, пла-тье, ма-йор).
        const size_t first = vowels[k] + 1;
        const size_t next = vowels[k + 1];
        auto isPlainConsonant = [&](size_t j) {
            return j < next && w[j] != U'ь' && w[j] != U'ъ' && w[j] != U'й';
        };
        size_t cut = first;
        if (next - first >= 2) {
            const char32_t a = w[first], b = w[first + 1];
            if (a == b && isPlainConsonant(first + 1)) cut = first + 1;
            // In солнце the run covers л and н, so the cut falls before ц, at index 4. It stops at
            // a repeated letter, so мм before к is still split between the two.
            size_t run = first;
            while (run < next && isSonorant(w[run]) && (run == first || w[run] != w[run - 1])) ++run;
            if (run > first && isPlainConsonant(run) && !isSonorant(w[run])) cut = std::max(cut, run);
        }
        // The bound skips the letter directly before the vowel: in майор, й is at 2 and the vowel
        // at 3, so the cut stays at 2.
        for (size_t j = first; j + 1 < next; ++j)
            if (w[j] == U'й' || w[j] == U'ь' || w[j] == U'ъ') cut = std::max(cut, j + 1);
        // The cut never passes the next vowel, so each part holds exactly one.
        parts.push_back(encodeUtf8(w.substr(start, cut - start)));
        start = cut;
    }
    parts.push_back(encodeUtf8(w.substr(start)));
    return parts;
}

// N separators give N + 1 pieces, so empty text gives one empty piece.
std::vector<std::string> splitAll(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}

}  // namespace content
