#pragma once
// The content rules: everything an author can get wrong in content/ that the game would show wrong
// or trip over. Every problem names its file and line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/db/contentSources.h"

namespace content {

// Limits the game's screens rely on.
struct ContentLimits {
    static constexpr int maxTiles = 25;  // the grid shows at most 25 tiles without crowding
    static constexpr int minWords = 3;
    static constexpr int maxWords = 8;
    static constexpr int minThemeWords = 10;  // the daily puzzle draws up to 10 words of a theme
    static constexpr int minThemes = 8;       // the theme wheel shows 8 different themes
    static constexpr int themePictures = 14;  // theme cards exist for themes 1 to 14
    static constexpr int hintPrice = 25;      // coins a hint costs
    static constexpr int startHints = 2;      // the starting balance buys at least this many hints
    static constexpr int minContentVersion = 24;
    static constexpr std::uintmax_t maxPictureBytes = 400 * 1024;
    static constexpr std::uintmax_t maxAllPictureBytes = 60ull * 1024 * 1024;
    // Variety inside a pack: a word in at most a fifth of its levels (but always in two), and at
    // most this many pairs of levels that share three words and differ by at most two each.
    static constexpr int wordShareOfLevels = 5;
    static constexpr int wordLevelsAlways = 2;
    static constexpr int maxNearPairs = 6;
};

// How hard the packs are: tiles per level on average, over the whole pack and over its first and
// last thirds (a pack ramps up within itself), and how long its words are (syllables and letters a
// word, over every word of every level, so a word met twice counts twice).
struct PackDifficulty {
    int pack = 0;
    double average = 0, firstThird = 0, lastThird = 0;
    double syllablesPerWord = 0, lettersPerWord = 0;
};
std::vector<PackDifficulty> difficultyCurve(const ContentSet& content);
// The curve as the check prints it, one pack a line.
std::string difficultyReport(const ContentSet& content);

// The size classes of the lexicon, smallest first, and the rank of one (-1 when unknown).
const std::vector<std::string>& sizeClasses();
int sizeRank(const std::string& sizeClass);

// Backdrops the picture renderer knows.
const std::vector<std::string>& knownBackdrops();
// Settings keys of the database and text keys of the text table the game reads.
const std::vector<std::string>& requiredSettings();
std::vector<std::string> requiredTextKeys();

// Checks the sources. `pictureExists` tells whether the emoji package has a code point.
std::vector<Problem> checkContent(const ContentSet& content,
                                  const std::function<bool(const std::string&)>& pictureExists);

// The checks that read what the source file `name` gives (named as for readContentFile): after a
// change of that file alone, the problems the change can bring, without the checks it cannot
// touch. A name that is no source file gets the whole check.
std::vector<Problem> checkContentAfter(const ContentSet& content, const std::string& name,
                                       const std::function<bool(const std::string&)>& pictureExists);

// Checks the built level pictures and thumbnails under an asset tree: present, and within size.
std::vector<Problem> checkPictures(const ContentSet& content, const std::filesystem::path& assetsDir);

// The tile count of a level (syllables of all its words); words missing from the lexicon count 0.
int levelTiles(const ContentSet& content, const LevelSource& level);

}  // namespace content
