#pragma once
// Russian letters as the content rules see them: which are vowels, how a word splits into school
// syllables (a syllable opens with one consonant or an easy pair of them, the consonants before
// that close the syllable before; й, ь and ъ stay with the syllable before them unless the next
// vowel follows them directly).

#include <string>
#include <vector>

namespace content {

// The UTF-8 text cut into code points; nothing when the bytes are not valid UTF-8.
bool decodeUtf8(const std::string& text, std::u32string* out);
std::string encodeUtf8(const std::u32string& text);

// Lower-case Russian letter (а..я and ё).
bool isRussianLetter(char32_t c);
bool isRussianVowel(char32_t c);
int countVowels(const std::string& utf8);
// Letters of a word (code points), or -1 when the text is not valid UTF-8.
int letterCount(const std::string& utf8);

// The school split of a word, e.g. "корова" -> {"ко", "ро", "ва"}, "чайник" -> {"чай", "ник"},
// "трактор" -> {"трак", "тор"}.
std::vector<std::string> schoolSyllables(const std::string& word);

// Splits at every separator, keeping empty pieces (so "a**b" shows up as an empty syllable).
std::vector<std::string> splitAll(const std::string& text, char separator);

}  // namespace content
