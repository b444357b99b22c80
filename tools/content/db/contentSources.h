#pragma once
// The content sources of content/ read into memory, each item remembering the file and line it came
// from so that every problem can be reported where an author fixes it.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Where a piece of content was written: a path relative to the repository and a 1-based line.
struct SourceLine {
    std::string file;
    int line = 0;
};

// One problem found in the content, printed as "file:line: message".
struct Problem {
    SourceLine at;
    std::string message;
    bool warning = false;  // worth a look, but the build goes on
};
std::string formatProblem(const Problem& problem);
// Whether any of the problems stops the build (warnings do not).
bool hasErrors(const std::vector<Problem>& problems);

struct LexiconEntry {
    std::string word;
    std::string slogs;    // syllables joined by "*", exactly as the word table stores them
    std::string picture;  // code point of the emoji picture, e.g. "1f34e" or "2708-fe0f"
    std::vector<std::string> topics;
    SourceLine at;
    std::string written;  // the syllables as the lexicon writes them: "|" marks a cut on a word part's border
    std::string size;     // how big the thing is beside others: "tiny", "small", "medium" or "large"
    // The stressed vowel: its index among the word's letters (-1 when unmarked) and what is wrong
    // with the lexicon's "+" marks; `slogs` and `written` carry no marks.
    int stressed = -1;
    std::vector<std::string> stressFaults;
};

struct PackSource {
    int id = 0;
    std::string name;
    std::string theme;
    SourceLine at;
};

struct LevelSource {
    int pack = 0;
    int level = 0;
    std::string name;
    std::string backdrop;
    std::vector<std::string> words;
    SourceLine at;
};

struct ThemeWord {
    std::string word;
    SourceLine at;
    // The word's syllables as its theme file writes them beside it, without stress marks: cuts
    // joined by "*" ("|" for a cut on a part's border, as in the lexicon), a space between the two
    // words of a name; empty when the file gives none.
    std::string written;
    std::string slogs;          // the same with every cut as "*", as the database stores it
    std::vector<int> stressed;  // per word, as readStress gives it
    std::vector<std::string> stressFaults;
};

struct ThemeSource {
    int id = 0;
    std::string name;
    std::string description;
    std::vector<ThemeWord> words;
    SourceLine at;
};

struct TextEntry {
    std::string key;
    std::string en;
    std::string ru;
    bool publisher = false;  // an address or key the publisher fills in; may stay empty
    SourceLine at;
};

struct Phrase {
    std::string text;
    SourceLine at;
};

struct Setting {
    std::string name;
    long long value = 0;
    SourceLine at;
};

// A word and the words a player could confuse its picture with.
struct ConflictLine {
    std::string word;
    std::vector<std::string> others;
    SourceLine at;
};

// A rule the daily-puzzle themes keep (themeRules.tsv), so that a list mended once stays mended.
struct ThemeRule {
    enum class Kind {
        Refused,   // `theme` never holds `words` (a kitchen knife among the weapons of the past), `why`
        Synonyms,  // `words` name one thing: a theme holds at most one of them
        Kinds,     // `general` never stands in a theme beside one of its kinds, `words`
        Names,     // `words` are names in `theme`, written there with their capital
    };
    Kind kind = Kind::Refused;
    int theme = 0;
    std::string general;
    std::vector<std::string> words;
    std::string why;
    SourceLine at;
};

// Everything in content/, in file order.
struct ContentSet {
    std::filesystem::path root;  // the content directory
    std::string display;         // prefix of file names in problems, e.g. "content/"
    std::vector<LexiconEntry> lexicon;
    std::vector<PackSource> packs;
    std::vector<LevelSource> levels;  // pack by pack, in file order
    std::vector<ThemeSource> themes;
    std::vector<TextEntry> texts;
    std::vector<Phrase> phrases;
    std::vector<Setting> settings;
    std::vector<ConflictLine> conflicts;
    std::vector<Phrase> refused;  // words no level or theme may show (refused.tsv), the reason beside
    std::vector<ThemeRule> themeRules;
    std::vector<std::filesystem::path> pages;  // pages shipped in the asset tree (privacy, terms, ...)

    const LexiconEntry* findWord(const std::string& word) const;
};

// Reads content/ (the directory holding lexicon.tsv); malformed lines become problems and are
// skipped, so one run reports everything at once. `displayRoot` prefixes the file names printed.
ContentSet readContent(const std::filesystem::path& contentDir, const std::string& displayRoot,
                       std::vector<Problem>* problems);

// Reads one source file's text (`name` as under content/: "lexicon.tsv", "levels/pack2.tsv",
// "themes/4.txt", ...) into `set` in place of what that file gave it before, as readContent
// would have read it; false for a name that is no source file.
bool readContentFile(ContentSet& set, const std::string& name, std::string_view text,
                     std::vector<Problem>* problems);

// Every source file the build reads, for cache keys.
std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& contentDir);

}  // namespace content
