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

bool isSign(char32_t c) {
    return c == U'ь' || c == U'ъ' || c == U'й';
}

// Two consonants a child reads at the start of a syllable as easily as one: a noisy consonant before
// р or л (бло, гру, пла), and с, з, ш, ж, щ before a noisy consonant (шка, ска, сто, зда). Every
// other pair is cut between its letters.
bool easyPair(char32_t a, char32_t b) {
    const std::u32string_view sonorants = U"рлмн";
    const std::u32string_view sibilants = U"сзшжщ";
    const bool aSonorant = sonorants.find(a) != std::u32string_view::npos;
    const bool bSonorant = sonorants.find(b) != std::u32string_view::npos;
    if (aSonorant || isSign(a) || isSign(b) || isRussianVowel(a) || isRussianVowel(b) || a == b) return false;
    if (b == U'р' || b == U'л') return true;
    return sibilants.find(a) != std::u32string_view::npos && !bSonorant;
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
        // The consonants between two vowels: р, л, м, н right after the vowel close its syllable
        // (пер-сик, солн-це, ал-маз, пин-гвин); otherwise the next syllable begins with the last
        // consonant, or with the last two when they make an easy pair (я-бло-ко, ко-шка), and the
        // others close the syllable before (трак-тор, мед-ведь, лест-ни-ца). A doubled consonant is
        // shared out (ван-на). A й, ь or ъ closes its syllable when
        // a consonant follows it (чай-ник, конь-ки); before the vowel itself it goes forward with its
        // consonant, which then opens the syllable alone (сви-нья, лис-тья, ком-пью-тер).
        const size_t first = vowels[k] + 1;
        const size_t next = vowels[k + 1];
        size_t cut = first;
        size_t run = first;  // р, л, м, н side by side close the syllable, leaving one consonant at least
        while (run + 1 < next && isSonorant(w[run]) && (run == first || w[run] != w[run - 1])) ++run;
        if (run > first && !isSign(w[run])) {
            cut = run;
        } else if (next > first) {
            size_t onset = next - 1;
            if (isSign(w[onset]) && w[onset] != U'й' && onset > first) {
                onset -= 1;
            } else if (onset > first && easyPair(w[onset - 1], w[onset])) {
                onset -= 1;
            }
            cut = onset;
        }
        for (size_t j = first; j + 1 < next; ++j)
            if (isSign(w[j])) cut = std::max(cut, j + 1);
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
