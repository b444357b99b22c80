#pragma once
// Builds small game databases for tests and benchmarks: the game's schema with as many packs,
// levels, themes and phrases as a case needs, and temporary directories to put them in.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zorvel::testing {

struct GameDbPlan {
    std::int64_t version = 24;
    int packs = 7;
    int levelsPerPack = 30;
    int wordsPerLevel = 2;
    bool withThemes = true;  // old releases had no "themes" table
    int themes = 8;
    // Words of every theme; each theme gets them all, prefixed by nothing (tests count bytes).
    std::vector<std::string> themeWords = {"кот",  "пёс",  "лиса", "волк", "заяц", "ёж",
                                           "бобр", "лось", "рысь", "енот", "крот"};
    std::vector<std::string> phrases = {"Отлично!", "Молодец!"};
    // Starting values of the settings table; versionDB comes from `version`.
    std::map<std::string, std::int64_t> settings = {
        {"starts", 0},    {"firstStartTime", 0},  {"lastPackPlayed", 0}, {"lastLevelPlayed", 0},
        {"playSound", 1}, {"playMusic", 1},       {"adsShow", 1},        {"guessedWords", 0},
        {"playerAge", 0}, {"policyAndTerms", 0},  {"firstPlay", 0},      {"coins", 100},
        {"scores", 0},    {"dailyPuzzleTime", 0}, {"rateDialogCnt", 0},  {"rateDialogDenied", 0}};
    // Extra SQL run after the rows are in (for example to mark progress of an old file).
    std::vector<std::string> afterSql;
};

// Writes a fresh database file (replacing any file of that name).
void buildGameDb(const std::filesystem::path& file, const GameDbPlan& plan);

// A directory under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Every row of every table as text, tables by name and rows in stored order: two files with the
// same dump hold the same data.
std::string dumpTables(const std::filesystem::path& file);

// The whole file as bytes.
std::string readFileBytes(const std::filesystem::path& file);

}  // namespace zorvel::testing
