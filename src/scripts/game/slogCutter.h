#pragma once
// Cutting a level's words into syllable tiles: pack words by their stored "*"-joined syllables,
// daily-puzzle words by character count. Pure text work, no display.

#include <functional>
#include <string>
#include <vector>

namespace zorvel {

// Draws a whole number uniformly from lo to hi inclusive (the game's seeded random source).
using RandomInt = std::function<int(int lo, int hi)>;

// The syllables of a pack word: its `slogs` value cut at every "*", in order.
std::vector<std::string> cutPackSlogs(const std::string& slogs);

// The characters (UTF-8 code points) of a text; a space is a character of its own.
std::vector<std::string> splitCharacters(const std::string& text);

// The tile lengths, in characters, of a daily word of n characters, before shuffling.
std::vector<int> dailyPartLengths(int n);

// The tiles of a daily word: the part lengths shuffled, then consecutive characters grouped.
std::vector<std::string> cutDailyWord(const std::string& word, const RandomInt& random);

}  // namespace zorvel
