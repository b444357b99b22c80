// School syllables as the lexicon stores them, and the letter counting the rules rely on.

#include <gtest/gtest.h>

#include "content/db/syllables.h"

namespace {

std::string split(const std::string& word) {
    std::string joined;
    for (const auto& s : content::schoolSyllables(word)) joined += (joined.empty() ? "" : "*") + s;
    return joined;
}

TEST(Syllables, SchoolSplit) {
    const std::pair<const char*, const char*> cases[] = {
        {"корова", "ко*ро*ва"},  // open syllables
        {"кошка", "ко*шка"},     // noisy consonants go forward
        {"арбуз", "ар*буз"},     // a sonorant before a noisy consonant stays behind
        {"персик", "пер*сик"},
        {"манго", "ман*го"},
        {"ванна", "ван*на"},      // a doubled consonant is shared out
        {"облако", "о*бла*ко"},   // р or л after a noisy consonant go forward with it
        {"чайник", "чай*ник"},    // й stays behind
        {"коньки", "конь*ки"},    // ь stays behind
        {"подъезд", "по*дъезд"},  // ... but goes forward with its consonant before a vowel
        {"семья", "се*мья"},
        {"свинья", "сви*нья"},
        {"платье", "пла*тье"},
        {"бильярд", "би*льярд"},
        {"компьютер", "ком*пью*тер"},
        {"обезьяна", "о*бе*зья*на"},
        {"солнце", "солн*це"},  // sonorants side by side stay behind
        {"ёлка", "ёл*ка"},      // ё is a vowel
        {"радио", "ра*ди*о"},   // vowels side by side
        {"кот", "кот"},         // one syllable: one tile
        {"бобр", "бобр"},
        {"майка", "май*ка"},
        // A hard pair of noisy consonants is cut between its letters, an easy one opens the syllable.
        {"трактор", "трак*тор"},
        {"кактус", "как*тус"},
        {"саксофон", "сак*со*фон"},
        {"медведь", "мед*ведь"},
        {"лодка", "лод*ка"},
        {"яблоко", "я*бло*ко"},
        {"маска", "ма*ска"},
        {"лестница", "лест*ни*ца"},
        {"листья", "лис*тья"},  // a consonant before ь and a vowel opens the syllable alone
        // Sonorants close the syllable before any consonant, leaving at least one to open the next.
        {"алмаз", "ал*маз"},
        {"волна", "вол*на"},
        {"молния", "мол*ни*я"},
        {"пингвин", "пин*гвин"},
        {"портфель", "пор*тфель"},  // the lexicon marks the part border instead: порт|фель
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(split(word), expected) << word;
}

TEST(Syllables, VowelsAndLetters) {
    EXPECT_EQ(content::countVowels("ёж"), 1);
    EXPECT_EQ(content::countVowels("рковь"), 1);
    EXPECT_EQ(content::countVowels("бр"), 0);
    EXPECT_EQ(content::countVowels("оа"), 2);
    EXPECT_EQ(content::letterCount("белый медведь"), 13);  // the space is a character
    EXPECT_EQ(content::letterCount("\xD0"), -1);           // a cut-off letter is not text
    EXPECT_FALSE(content::isRussianLetter(U'Ё'));          // the game shows lower case only
}

TEST(Syllables, SplitAllKeepsEmptyPieces) {
    EXPECT_EQ(content::splitAll("ко**ва", '*'), (std::vector<std::string>{"ко", "", "ва"}));
    EXPECT_EQ(content::splitAll("кот", '*'), (std::vector<std::string>{"кот"}));
}

}  // namespace
