#include "content/db/contentSources.h"

#include <algorithm>
#include <charconv>
#include <fstream>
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

bool hasErrors(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return !p.warning; });
}

const LexiconEntry* ContentSet::findWord(const std::string& word) const {
    for (const auto& entry : lexicon)
        if (entry.word == word) return &entry;
    return nullptr;
}

namespace {

// One meaningful line of a source file: its number and its tab-separated columns.
struct Row {
    SourceLine at;
    std::vector<std::string> cols;
};

// Reads the non-empty, non-comment lines of a file; false when the file cannot be read. A line
// that is not valid UTF-8 is a problem and is left out: nothing downstream (the database, the
// text table's JSON, the fonts) can take it.
bool readRows(const fs::path& file, const std::string& shownName, std::vector<Row>* rows,
              std::vector<Problem>* problems) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto bad = utf8::firstInvalid(line); bad != std::string::npos) {
            problems->push_back(
                {{shownName, number}, "byte " + std::to_string(bad + 1) + " of the line is not valid UTF-8"});
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        rows->push_back({{shownName, number}, splitAll(line, '\t')});
    }
    return true;
}

bool parseInt(const std::string& text, long long* value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "\n" in a text cell is a line break; "\\" a backslash.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Loads one file's rows, reporting a missing file at `missingAt` (or at the file itself).
bool load(const fs::path& dir, const std::string& shownDir, const std::string& name, std::vector<Row>* rows,
          std::vector<Problem>* problems, const SourceLine* missingAt = nullptr) {
    std::string shown = shownDir + name;
    if (readRows(dir / name, shown, rows, problems)) return true;
    problems->push_back({missingAt ? *missingAt : SourceLine{shown, 0}, "missing file " + shown});
    return false;
}

bool needColumns(const Row& row, size_t count, const std::string& what, std::vector<Problem>* problems) {
    if (row.cols.size() == count) return true;
    problems->push_back({row.at, what + " needs " + std::to_string(count) + " tab-separated columns, found " +
                                     std::to_string(row.cols.size())});
    return false;
}

}  // namespace

ContentSet readContent(const fs::path& contentDir, const std::string& displayRoot,
                       std::vector<Problem>* problems) {
    ContentSet set;
    set.root = contentDir;
    std::string shown = displayRoot.empty() || displayRoot.back() == '/' ? displayRoot : displayRoot + "/";
    set.display = shown;
    std::vector<Row> rows;

    if (load(contentDir, shown, "lexicon.tsv", &rows, problems))
        for (const auto& row : rows)
            if (needColumns(row, 5, "a lexicon line", problems)) {
                StressedSyllables stress = readStress(row.cols[1]);
                std::string slogs = stress.syllables;
                std::replace(slogs.begin(), slogs.end(), '|', '*');
                LexiconEntry entry{row.cols[0],        slogs,  row.cols[2],
                                   words(row.cols[3]), row.at, stress.syllables,
                                   row.cols[4],        -1,     {}};
                entry.stressed = stress.stressed.size() == 1 ? stress.stressed[0] : -1;
                entry.stressFaults = std::move(stress.faults);
                if (stress.stressed.size() > 1)
                    entry.stressFaults.push_back("'" + row.cols[1] + "' is more than one word");
                set.lexicon.push_back(std::move(entry));
            }

    rows.clear();
    if (load(contentDir, shown, "packs.tsv", &rows, problems)) {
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
    for (const auto& pack : set.packs) {
        std::vector<Row> levelRows;
        std::string name = "levels/pack" + std::to_string(pack.id) + ".tsv";
        if (!load(contentDir, shown, name, &levelRows, problems, &pack.at)) continue;
        for (const auto& row : levelRows) {
            if (!needColumns(row, 4, "a level line", problems)) continue;
            long long number = 0;
            if (!parseInt(row.cols[0], &number)) {
                problems->push_back({row.at, "level number '" + row.cols[0] + "' is not a whole number"});
                continue;
            }
            set.levels.push_back(
                {pack.id, static_cast<int>(number), row.cols[1], row.cols[2], words(row.cols[3]), row.at});
        }
    }

    rows.clear();
    if (load(contentDir, shown, "themes.tsv", &rows, problems)) {
        for (const auto& row : rows) {
            if (!needColumns(row, 3, "a theme line", problems)) continue;
            long long id = 0;
            if (!parseInt(row.cols[0], &id)) {
                problems->push_back({row.at, "theme number '" + row.cols[0] + "' is not a whole number"});
                continue;
            }
            ThemeSource theme{static_cast<int>(id), row.cols[1], row.cols[2], {}, row.at};
            std::vector<Row> wordRows;
            std::string name = "themes/" + std::to_string(id) + ".txt";
            if (load(contentDir, shown, name, &wordRows, problems, &row.at))
                for (const auto& w : wordRows) {
                    if (w.cols.size() > 2) {
                        problems->push_back(
                            {w.at,
                             "a theme word line is the word, or the word and its syllables after a tab"});
                        continue;
                    }
                    ThemeWord word{w.cols[0], w.at, "", "", {}, {}};
                    if (w.cols.size() == 2) {
                        StressedSyllables stress = readStress(w.cols[1]);
                        word.written = stress.syllables;
                        word.slogs = stress.syllables;
                        std::replace(word.slogs.begin(), word.slogs.end(), '|', '*');
                        word.stressed = std::move(stress.stressed);
                        word.stressFaults = std::move(stress.faults);
                    }
                    theme.words.push_back(std::move(word));
                }
            set.themes.push_back(std::move(theme));
        }
    }

    for (const char* file : {"texts.tsv", "publisher.tsv"}) {
        bool publisher = std::string(file) == "publisher.tsv";
        rows.clear();
        if (!load(contentDir, shown, file, &rows, problems)) continue;
        for (const auto& row : rows) {
            // Publisher values may be blank, and an editor may drop the tabs of blank trailing cells.
            if (publisher && row.cols.size() >= 1 && row.cols.size() <= 3) {
                std::vector<std::string> c = row.cols;
                c.resize(3);
                set.texts.push_back({c[0], unescape(c[1]), unescape(c[2]), true, row.at});
            } else if (needColumns(row, 3, "a text line", problems)) {
                set.texts.push_back(
                    {row.cols[0], unescape(row.cols[1]), unescape(row.cols[2]), publisher, row.at});
            }
        }
    }

    rows.clear();
    if (load(contentDir, shown, "phrases.txt", &rows, problems))
        for (const auto& row : rows) set.phrases.push_back({row.cols[0], row.at});

    rows.clear();
    if (load(contentDir, shown, "settings.tsv", &rows, problems)) {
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

    rows.clear();
    if (load(contentDir, shown, "conflicts.tsv", &rows, problems)) {
        for (const auto& row : rows) {
            std::vector<std::string> group = words(row.cols[0]);
            if (group.size() < 2) {
                problems->push_back({row.at, "a conflict line needs a word and at least one other"});
                continue;
            }
            set.conflicts.push_back({group[0], {group.begin() + 1, group.end()}, row.at});
        }
    }

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir / "pages", ec))
        if (entry.path().extension() == ".html") set.pages.push_back(entry.path());
    std::sort(set.pages.begin(), set.pages.end());
    return set;
}

std::vector<fs::path> contentFiles(const fs::path& contentDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(contentDir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace content
