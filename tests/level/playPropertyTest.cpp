// Random play on generated levels and on the levels in content/: every step keeps the saved
// state consistent and the grid packed, and every level can be finished.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "playProperty.h"

namespace zorvel {
namespace {

using test::LevelWords;

// Levels built from a few short syllables so that words share syllables, repeat syllables
// (мама) and sometimes repeat whole words: the cases where borrowing matters.
std::vector<LevelWords> generatedLevels(unsigned seed, int count) {
    static const std::vector<std::string> pool = {"ма", "па", "ко", "ро", "ва", "т", "ка", "ба"};
    std::mt19937 rng(seed);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<LevelWords> levels;
    for (int l = 0; l < count; ++l) {
        LevelWords level;
        level.name = "generated " + std::to_string(l);
        int words = draw(1, 8);
        for (int w = 0; w < words; ++w) {
            if (w > 0 && draw(0, 5) == 0) {  // the same word twice
                level.words.push_back(level.words[w - 1]);
                level.slogs.push_back(level.slogs[w - 1]);
                continue;
            }
            std::string word, slogs;
            int parts = draw(1, 4);
            for (int p = 0; p < parts; ++p) {
                const auto& s = pool[draw(0, static_cast<int>(pool.size()) - 1)];
                word += s;
                slogs += (p ? "*" : "") + s;
            }
            level.words.push_back(word);
            level.slogs.push_back(slogs);
        }
        levels.push_back(level);
    }
    return levels;
}

// Daily puzzles: theme words cut by length, some with a space.
std::vector<LevelWords> generatedDailyLevels() {
    return {
        {"daily fruit", true, {"груша", "банан", "яблоко", "киви", "лимон", "персик", "ананас", "дыня"}, {}},
        {"daily spaces", true, {"ёж кот", "кот", "кот", "и ёж", "сом", "мак", "кокос"}, {}},
        {"daily long", true, {"баклажан", "брокколи", "картошка", "помидор", "кукуруза"}, {}},
    };
}

// The pack levels written in content/: the level files name their words, the lexicon cuts them.
std::vector<LevelWords> contentLevels() {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(ZORVEL_SOURCE_DIR) / "content";
    std::map<std::string, std::string> slogsOf;
    std::ifstream lexicon(content / "lexicon.tsv");
    for (std::string line; std::getline(lexicon, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string word, slogs;
        std::getline(fields, word, '\t');
        std::getline(fields, slogs, '\t');
        std::replace(slogs.begin(), slogs.end(), '|', '*');  // a cut on a word part's border is a cut too
        std::erase(slogs, '+');                              // the stress mark is no letter of a tile
        slogsOf[word] = slogs;
    }
    std::vector<LevelWords> levels;
    if (!fs::is_directory(content / "levels")) return levels;
    for (const auto& file : fs::directory_iterator(content / "levels")) {
        std::ifstream in(file.path());
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
            if (fields.size() < 4) continue;
            LevelWords level;
            level.name = file.path().filename().string() + " level " + fields[0];
            std::istringstream words(fields[3]);
            for (std::string w; words >> w;) {
                level.words.push_back(w);
                level.slogs.push_back(slogsOf.count(w) ? slogsOf[w] : w);
            }
            levels.push_back(level);
        }
    }
    return levels;
}

TEST(PlayProperty, GeneratedPackLevels) {
    auto levels = generatedLevels(7, 80);
    for (size_t l = 0; l < levels.size(); ++l)
        for (unsigned seed = 0; seed < 3; ++seed) {
            test::playLevelProperty(levels[l], seed * 1000 + static_cast<unsigned>(l));
            if (HasFailure()) return;
        }
}

TEST(PlayProperty, GeneratedDailyLevels) {
    for (const auto& level : generatedDailyLevels())
        for (unsigned seed = 0; seed < 20; ++seed) {
            test::playLevelProperty(level, seed);
            if (HasFailure()) return;
        }
}

TEST(PlayProperty, ContentLevels) {
    auto levels = contentLevels();
    if (levels.empty()) GTEST_SKIP() << "no level files under content/levels";
    // A different random sample of the levels on every run; the seed is printed to replay one.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("sample seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int play = 0; play < 80; ++play) {
        const auto& level = levels[std::uniform_int_distribution<size_t>(0, levels.size() - 1)(rng)];
        test::playLevelProperty(level, rng());
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace zorvel
