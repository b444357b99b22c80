/*
 * Turns the author's text files under a content folder into one ContentSet, and collects what it
 * cannot take as problems that name the file. Text is cut into rows, and the reader chosen by the
 * file's name puts them in place of what that file gave before. A whole folder is loaded in one
 * go, while a single file can be taken again later into the same set. Order matters: the pack list
 * comes before the levels and the theme list before the theme words, because the lists decide
 * where those go. A line that cannot be taken is dropped with a problem and reading goes on, so
 * one run can report many mistakes.
 */
#include "content/db/contentSources.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/utf8.h"
#include "content/common/contentCommon.h"
#include "content/db/syllables.h"

namespace content {

namespace fs = std::filesystem;

std::string formatProblem(const Problem& problem) {
    std::string where = problem.at.file;
    if (problem.at.line > 0) where += ":" + std::to_string(problem.at.line);
    return where + ": " + (problem.warning ? "warning: " : "") + problem.message;
}

// Warnings alone do not count, so a list with nothing but warnings gives false, as an empty list
// does.
bool hasErrors(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return !p.warning; });
}

// Walks the lexicon from the front, so of two entries with the same word the first is found. The
// pointer leads into the lexicon vector and dangles once the lexicon is read again.
const LexiconEntry* ContentSet::findWord(const std::string& word) const {
    for (const auto& entry : lexicon)
        if (entry.word == word) return &entry;
    // Null means the word is not in the lexicon, so callers must test the result before using it.
    return nullptr;
}

namespace {

// One meaningful line of a source file: its number and its tab-separated columns.
struct Row {
    SourceLine at;
    std::vector<std::string> cols;
};

// The non-empty, non-comment lines of a source file's text. A line that is not valid UTF-8 is a
// problem and is left out: nothing downstream (the database, the text table's JSON, the fonts)
// can take it.
std::vector<Row> rowsOf(std::string_view text, const std::string& shownName, std::vector<Problem>* problems) {
    std::vector<Row> rows;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so blank lines and comments count too and the number
        // matches what an editor shows.
        ++number;
        // getline cuts at '\n' only, so a file with Windows line ends would otherwise keep a '\r'
        // at the end of its last column, and a number there would fail to parse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested ahead of the comment test below, so bad bytes inside a comment are reported as
        // well. The offset counts from 0 and the message from 1.
        if (auto bad = utf8::firstInvalid(line); bad != std::string::npos) {
            problems->push_back(
                {{shownName, number}, "byte " + std::to_string(bad + 1) + " of the line is not valid UTF-8"});
            continue;
        }
        // Only a '#' in the very first place makes a comment. A line holding just a space or a tab
        // is not empty and still becomes a row.
        if (line.empty() || line[0] == '#') continue;
        rows.push_back({{shownName, number}, splitAll(line, '\t')});
    }
    return rows;
}

// Nothing means the file could not be opened; an empty file gives an empty string, so callers can
// tell the two apart. Binary mode hands the bytes on unchanged.
std::optional<std::string> fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole text must be the number: "12" passes, while "12a", " 12", "+12", an empty cell and a
// number too big for long long fail. After a failure *value may still have been written ("12a"
// leaves 12), so use it only when the result is true.
bool parseInt(const std::string& text, long long* value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "\n" in a text cell is a line break; "\\" a backslash.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Any other backslash stays as it is, also one at the very end of the cell.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            // Steps over the second character of the pair, so that an escaped backslash followed
            // by an n gives a backslash and an n, not a line break.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at any run of white space, so double spaces give no empty words and a blank cell gives an
// empty list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The count must match exactly, so a surplus tab is refused just as a missing one is. Callers
// index row.cols only after this returned true.
bool needColumns(const Row& row, size_t count, const std::string& what, std::vector<Problem>* problems) {
    if (row.cols.size() == count) return true;
    problems->push_back({row.at, what + " needs " + std::to_string(count) + " tab-separated columns, found " +
                                     std::to_string(row.cols.size())});
    return false;
}

// What one source file holds, taken into the set in place of what that file held before. Each
// reader takes the rows of exactly one file, so a file can be read again on its own.
void takeLexicon(ContentSet& set, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    set.lexicon.clear();
    for (const auto& row : rows)
        if (needColumns(row, 5, "a lexicon line", problems)) {
            StressedSyllables stress = readStress(row.cols[1]);
            // The entry keeps the syllables in two spellings: the one from readStress, where '|'
            // may stand, and this copy with '*' in place of each '|'.
            std::string slogs = stress.syllables;
            std::replace(slogs.begin(), slogs.end(), '|', '*');
            LexiconEntry entry{row.cols[0], slogs, row.cols[2], words(row.cols[3]), row.at, stress.syllables,
                               row.cols[4], -1,    {}};
            // A single stress position is kept only when the cell holds exactly one word; with
            // none or several it is -1.
            entry.stressed = stress.stressed.size() == 1 ? stress.stressed[0] : -1;
            // Has to come before the push below, since this assignment replaces the whole list and
            // would wipe out a fault added earlier.
            entry.stressFaults = std::move(stress.faults);
            if (stress.stressed.size() > 1)
                entry.stressFaults.push_back("'" + row.cols[1] + "' is more than one word");
            set.lexicon.push_back(std::move(entry));
        }
}

// Replaces the pack list only; levels already in the set stay as they are. Two lines with the same
// number both go in.
void takePacks(ContentSet& set, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    set.packs.clear();
    for (const auto& row : rows) {
        if (!needColumns(row, 3, "a pack line", problems)) continue;
        long long id = 0;
        if (!parseInt(row.cols[0], &id)) {
            problems->push_back({row.at, "pack number '" + row.cols[0] + "' is not a whole number"});
            continue;
        }
        set.packs.push_back({static_cast<int>(id), row.cols[1], row.cols[2], row.at});
    }
}

// Builds the levels without touching a set. The pack number comes from the caller, since a level
// line holds only its own number within the pack.
std::vector<LevelSource> levelsOf(int pack, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    std::vector<LevelSource> levels;
    for (const auto& row : rows) {
        if (!needColumns(row, 4, "a level line", problems)) continue;
        long long number = 0;
        if (!parseInt(row.cols[0], &number)) {
            problems->push_back({row.at, "level number '" + row.cols[0] + "' is not a whole number"});
            continue;
        }
        levels.push_back(
            {pack, static_cast<int>(number), row.cols[1], row.cols[2], words(row.cols[3]), row.at});
    }
    return levels;
}

// The levels of one pack in the place of that pack's levels (pack by pack, as the packs come).
void takeLevels(ContentSet& set, int pack, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    const std::vector<LevelSource> levels = levelsOf(pack, rows, problems);
    // A pack's place in packs.tsv, which need not follow its number. A pack that is not listed
    // gets the place past the end, so its levels sort behind those of the listed packs.
    auto rank = [&](int id) {
        return std::find_if(set.packs.begin(), set.packs.end(),
                            [id](const PackSource& p) { return p.id == id; }) -
               set.packs.begin();
    };
    auto& all = set.levels;
    all.erase(std::remove_if(all.begin(), all.end(), [pack](const LevelSource& l) { return l.pack == pack; }),
              all.end());
    // The new levels go in front of the first level whose pack is listed later. With packs 1, 2, 3
    // and pack 2 read again, its old levels are gone by now and the new ones land before the first
    // level of pack 3. When no later pack has levels, they go to the end.
    auto at =
        std::find_if(all.begin(), all.end(), [&](const LevelSource& l) { return rank(l.pack) > rank(pack); });
    all.insert(at, levels.begin(), levels.end());
}

// The themes' list; each theme keeps the words its own file gave it before.
void takeThemes(ContentSet& set, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    // Built beside the old list, because the loop below still looks up words in set.themes;
    // clearing that first would lose them.
    std::vector<ThemeSource> themes;
    for (const auto& row : rows) {
        if (!needColumns(row, 3, "a theme line", problems)) continue;
        long long id = 0;
        if (!parseInt(row.cols[0], &id)) {
            problems->push_back({row.at, "theme number '" + row.cols[0] + "' is not a whole number"});
            continue;
        }
        ThemeSource theme{static_cast<int>(id), row.cols[1], row.cols[2], {}, row.at};
        // Matched by theme number, so a theme may move or be renamed and keep its words. A new
        // number starts without words until its own file is read.
        for (const auto& old : set.themes)
            if (old.id == theme.id) theme.words = old.words;
        themes.push_back(std::move(theme));
    }
    set.themes = std::move(themes);
}

void takeThemeWords(ContentSet& set, int theme, const std::vector<Row>& rows,
                    std::vector<Problem>* problems) {
    std::vector<ThemeWord> words;
    for (const auto& w : rows) {
        // Both a bare word and a word with its syllables are allowed, so needColumns with its
        // single count does not fit here.
        if (w.cols.size() > 2) {
            problems->push_back(
                {w.at, "a theme word line is the word, or the word and its syllables after a tab"});
            continue;
        }
        // A line without a second column leaves the syllables and stresses empty, which marks that
        // this file gives none for the word.
        ThemeWord word{w.cols[0], w.at, "", "", {}, {}};
        if (w.cols.size() == 2) {
            StressedSyllables stress = readStress(w.cols[1]);
            word.written = stress.syllables;
            word.slogs = stress.syllables;
            std::replace(word.slogs.begin(), word.slogs.end(), '|', '*');
            word.stressed = std::move(stress.stressed);
            word.stressFaults = std::move(stress.faults);
        }
        words.push_back(std::move(word));
    }
    // Fills every theme with this number, hence the copy instead of a move. If no theme has the
    // number, the words are dropped without a problem, so the theme list must be in the set first.
    for (auto& t : set.themes)
        if (t.id == theme) t.words = words;
}

void takeTexts(ContentSet& set, bool publisher, const std::vector<Row>& rows,
               std::vector<Problem>* problems) {
    // Two files share set.texts, so the entries of the other file are carried over and only those
    // of the file being read are replaced.
    std::vector<TextEntry> texts;
    for (const auto& t : set.texts)
        if (t.publisher != publisher) texts.push_back(t);
    // The game's texts come first, the publisher's after them.
    auto at = publisher ? texts.end() : texts.begin();
    // Collected apart from texts, so that the position taken above stays valid until the single
    // insert at the end.
    std::vector<TextEntry> mine;
    for (const auto& row : rows) {
        // Publisher values may be blank, and an editor may drop the tabs of blank trailing cells.
        if (publisher && row.cols.size() >= 1 && row.cols.size() <= 3) {
            std::vector<std::string> c = row.cols;
            // Fills up the dropped cells: a line with only a key becomes the key and two empty
            // values. A publisher line with four or more columns goes to the other branch and is
            // reported there.
            c.resize(3);
            mine.push_back({c[0], unescape(c[1]), unescape(c[2]), true, row.at});
        } else if (needColumns(row, 3, "a text line", problems)) {
            mine.push_back({row.cols[0], unescape(row.cols[1]), unescape(row.cols[2]), publisher, row.at});
        }
    }
    texts.insert(at, mine.begin(), mine.end());
    set.texts = std::move(texts);
}

// Takes the first column only, so anything after a tab is ignored.
void takePhrases(ContentSet& set, const std::vector<Row>& rows) {
    set.phrases.clear();
    for (const auto& row : rows) set.phrases.push_back({row.cols[0], row.at});
}

// Keys are not compared here: a key given twice ends up in the list twice, in file order.
void takeSettings(ContentSet& set, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    set.settings.clear();
    for (const auto& row : rows) {
        if (!needColumns(row, 2, "a settings line", problems)) continue;
        long long value = 0;
        if (!parseInt(row.cols[1], &value)) {
            problems->push_back({row.at, "value of " + row.cols[0] + " is not a whole number"});
            continue;
        }
        set.settings.push_back({row.cols[0], value, row.at});
    }
}

void takeConflicts(ContentSet& set, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    set.conflicts.clear();
    for (const auto& row : rows) {
        // The words are parted by spaces within the first column; what follows a tab is not read.
        std::vector<std::string> group = words(row.cols[0]);
        if (group.size() < 2) {
            problems->push_back({row.at, "a conflict line needs a word and at least one other"});
            continue;
        }
        // The first word is the one the line is about and the rest are its conflicts: "a b c"
        // gives a with b and c.
        set.conflicts.push_back({group[0], {group.begin() + 1, group.end()}, row.at});
    }
}

// One rule a line: its kind first, then what the kind needs (see themeRules.tsv's own header).
void takeThemeRules(ContentSet& set, const std::vector<Row>& rows, std::vector<Problem>* problems) {
    set.themeRules.clear();
    for (const auto& row : rows) {
        const std::string& kind = row.cols[0];
        ThemeRule rule;
        rule.at = row.at;
        // Reads a theme number into the rule and reports a bad one itself, so callers just skip
        // the line on false. The upper bound keeps the cast to int within range.
        auto theme = [&](const std::string& text) {
            long long id = 0;
            if (!parseInt(text, &id) || id < 1 || id > 1000000) {
                problems->push_back({row.at, "theme number '" + text + "' is not a whole number above 0"});
                return false;
            }
            rule.theme = static_cast<int>(id);
            return true;
        };
        if (kind == "refused") {
            // The column count is tested first and || stops there on failure, so row.cols[1] is
            // never read from a line that is too short.
            if (!needColumns(row, 4, "a refused rule (refused, theme, words, why)", problems) ||
                !theme(row.cols[1]))
                continue;
            rule.kind = ThemeRule::Kind::Refused;
            rule.words = words(row.cols[2]);
            rule.why = row.cols[3];
            if (rule.words.empty() || rule.why.empty()) {
                problems->push_back({row.at, "a refused rule needs its words and why they are refused"});
                continue;
            }
        } else if (kind == "synonyms") {
            if (!needColumns(row, 2, "a synonyms rule (synonyms, words)", problems)) continue;
            rule.kind = ThemeRule::Kind::Synonyms;
            rule.words = words(row.cols[1]);
            if (rule.words.size() < 2) {
                problems->push_back({row.at, "a synonyms rule needs at least two words"});
                continue;
            }
        } else if (kind == "kinds") {
            if (!needColumns(row, 3, "a kinds rule (kinds, general name, its kinds)", problems)) continue;
            rule.kind = ThemeRule::Kind::Kinds;
            rule.general = row.cols[1];
            rule.words = words(row.cols[2]);
            // The general name is stored as the cell's text, but it must hold exactly one word;
            // the kinds may be one or more.
            if (words(rule.general).size() != 1 || rule.words.empty()) {
                problems->push_back({row.at, "a kinds rule needs one general name and at least one kind"});
                continue;
            }
        } else if (kind == "names") {
            if (!needColumns(row, 3, "a names rule (names, theme, names)", problems) || !theme(row.cols[1]))
                continue;
            rule.kind = ThemeRule::Kind::Names;
            rule.words = words(row.cols[2]);
            if (rule.words.empty()) {
                problems->push_back({row.at, "a names rule needs at least one name"});
                continue;
            }
        } else {
            problems->push_back(
                {row.at, "unknown theme rule '" + kind + "' (refused, synonyms, kinds or names)"});
            continue;
        }
        // Each faulty line has left through a continue by now, so only complete rules get here.
        // The move is fine because rule is made anew for each row.
        set.themeRules.push_back(std::move(rule));
    }
}

// The number in "levels/pack12.tsv" or "themes/12.txt", or nothing when the name is not of that form.
std::optional<int> numberIn(const std::string& name, const std::string& before, const std::string& after) {
    // Demands at least one character between the two parts, which also keeps them from
    // overlapping. "levels/pack12.tsv" has 17 characters, 11 before and 4 after, which leaves the
    // 2 of "12".
    if (name.size() <= before.size() + after.size() || name.rfind(before, 0) != 0 ||
        name.compare(name.size() - after.size(), after.size(), after) != 0)
        return std::nullopt;
    long long n = 0;
    // Zero passes, and so do leading zeros: "themes/012.txt" gives 12 just as "themes/12.txt"
    // does. The bound keeps the cast below within int.
    if (!parseInt(name.substr(before.size(), name.size() - before.size() - after.size()), &n) || n < 0 ||
        n > 1000000)
        return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

// False means only that no reader goes by this name, and the set is then unchanged. True does not
// mean the text was faultless; for that look at problems, which is added to and never cleared
// here.
bool readContentFile(ContentSet& set, const std::string& name, std::string_view text,
                     std::vector<Problem>* problems) {
    // The two are joined as they stand, so set.display must be empty or end in '/'.
    const std::vector<Row> rows = rowsOf(text, set.display + name, problems);
    if (name == "lexicon.tsv") {
        takeLexicon(set, rows, problems);
    } else if (name == "packs.tsv") {
        takePacks(set, rows, problems);
    } else if (auto pack = numberIn(name, "levels/pack", ".tsv")) {
        takeLevels(set, *pack, rows, problems);
    } else if (name == "themes.tsv") {
        takeThemes(set, rows, problems);
    } else if (auto theme = numberIn(name, "themes/", ".txt")) {
        takeThemeWords(set, *theme, rows, problems);
    } else if (name == "texts.tsv" || name == "publisher.tsv") {
        takeTexts(set, name == "publisher.tsv", rows, problems);
    } else if (name == "phrases.txt") {
        takePhrases(set, rows);
    } else if (name == "settings.tsv") {
        takeSettings(set, rows, problems);
    } else if (name == "conflicts.tsv") {
        takeConflicts(set, rows, problems);
    } else if (name == "themeRules.tsv") {
        takeThemeRules(set, rows, problems);
    } else if (name == "refused.tsv") {
        // Like the phrases, this takes only the first column of each line.
        set.refused.clear();
        for (const auto& row : rows) set.refused.push_back(Phrase{row.cols[0], row.at});
    } else {
        return false;
    }
    return true;
}

ContentSet readContent(const fs::path& contentDir, const std::string& displayRoot,
                       std::vector<Problem>* problems) {
    ContentSet set;
    set.root = contentDir;
    // Gives the shown root exactly one '/' to join on: "content" becomes "content/", while an
    // empty root stays empty and files are shown by their bare names.
    set.display = displayRoot.empty() || displayRoot.back() == '/' ? displayRoot : displayRoot + "/";
    // Reads one file into the set; a missing file is reported at `missingAt` (or at the file).
    auto read = [&](const std::string& name, const SourceLine* missingAt = nullptr) {
        const auto text = fileText(contentDir / name);
        if (!text) {
            const std::string shown = set.display + name;
            problems->push_back({missingAt ? *missingAt : SourceLine{shown, 0}, "missing file " + shown});
            return;
        }
        readContentFile(set, name, *text, problems);
    };
    read("lexicon.tsv");
    read("packs.tsv");
    // Pack by pack as packs.tsv lists them (a pack listed twice has its levels twice).
    for (const auto& pack : set.packs) {
        const std::string name = "levels/pack" + std::to_string(pack.id) + ".tsv";
        const auto text = fileText(contentDir / name);
        if (!text) {
            problems->push_back({pack.at, "missing file " + set.display + name});
            continue;
        }
        // Appends through levelsOf rather than takeLevels, which would first remove the levels a
        // repeated pack had already brought.
        const auto levels = levelsOf(pack.id, rowsOf(*text, set.display + name, problems), problems);
        set.levels.insert(set.levels.end(), levels.begin(), levels.end());
    }
    read("themes.tsv");
    // Walks a copy, because each read changes set.themes; the address of theme.at points into that
    // copy and holds during the call.
    for (const auto& theme : std::vector<ThemeSource>(set.themes))
        read("themes/" + std::to_string(theme.id) + ".txt", &theme.at);
    for (const char* file : {"texts.tsv", "publisher.tsv", "phrases.txt", "settings.tsv", "conflicts.tsv"})
        read(file);

    // These two files are optional: without them their lists stay empty and no problem is
    // reported.
    if (fs::exists(contentDir / "refused.tsv")) read("refused.tsv");
    if (fs::exists(contentDir / "themeRules.tsv")) read("themeRules.tsv");

    // With the error code a missing pages folder gives an empty loop instead of an exception, so
    // the set simply has no pages.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir / "pages", ec))
        if (entry.path().extension() == ".html") set.pages.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the result the same from run to run.
    std::sort(set.pages.begin(), set.pages.end());
    return set;
}

// Lists every regular file in the folder and its subfolders, also those no reader knows. A folder
// that cannot be opened gives an empty list.
std::vector<fs::path> contentFiles(const fs::path& contentDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(contentDir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Sorted for the same reason as the pages, so that two lists of the same folder can be
    // compared one to one.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace content
