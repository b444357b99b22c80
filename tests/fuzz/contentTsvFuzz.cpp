// The content tool's readers and checks: any bytes as any one source file (the first byte picks
// which, the rest is its text) are read into the content set in place of that file, or reported
// as problems with a file and line, and the checks that read that file then run over the set.
// Lines that are not UTF-8 never get through. The shipped content is read once; each input
// changes one file of a copy of it, so a run spends its time on the input, not on the rest.
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "content/db/contentCheck.h"
#include "content/db/contentSources.h"
#include "fuzzCheck.h"

namespace {

const char* const kSources[] = {"lexicon.tsv",  "packs.tsv",     "levels/pack1.tsv", "themes.tsv",
                                "themes/1.txt", "texts.tsv",     "publisher.tsv",    "phrases.txt",
                                "settings.tsv", "conflicts.tsv", "themeRules.tsv"};

// The shipped content, with the levels of its first pack and the words of its first theme only:
// the check compares every level with every other, so all the packs would make each input pay
// for the square of their levels, while one pack's levels already take every path of the check. Each input
// changes the part its file gives and puts it back afterwards, so no input pays for a copy of the rest
// either.
content::ContentSet& loaded() {
    static content::ContentSet set = [] {
        std::vector<content::Problem> problems;
        content::ContentSet s =
            content::readContent(std::filesystem::path(ZORVEL_SOURCE_DIR) / "content", "content/", &problems);
        const int first = s.packs.empty() ? 0 : s.packs.front().id;
        std::erase_if(s.levels, [first](const content::LevelSource& l) { return l.pack != first; });
        // Likewise every theme's words are checked, and one theme's words take every path.
        for (size_t i = 1; i < s.themes.size(); ++i) s.themes[i].words.clear();
        return s;
    }();
    return set;
}

// Keeps the part of the set that one source file gives, and puts it back when it goes.
template <typename Part>
class Kept {
public:
    explicit Kept(Part& part) : part_(part), kept_(part) {}
    ~Kept() { part_ = std::move(kept_); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    Part& part_;
    Part kept_;
};

void readAndCheck(content::ContentSet& set, const std::string& name, std::string_view text) {
    std::vector<content::Problem> problems;
    FUZZ_REQUIRE(content::readContentFile(set, name, text, &problems), "a source file was not taken");
    for (const auto& t : set.texts)
        FUZZ_REQUIRE(utf8::valid(t.key) && utf8::valid(t.en) && utf8::valid(t.ru),
                     "a text that is not UTF-8");
    for (const auto& w : set.lexicon)
        FUZZ_REQUIRE(utf8::valid(w.word) && utf8::valid(w.slogs), "a word that is not UTF-8");
    for (const auto& p : content::checkContentAfter(set, name, [](const std::string&) { return true; }))
        FUZZ_REQUIRE(!p.message.empty(), "a problem without a message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string name = kSources[data[0] % std::size(kSources)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    content::ContentSet& set = loaded();
    if (name == "lexicon.tsv") {
        // The lexicon is read afresh from the input alone: moved aside rather than copied.
        std::vector<content::LexiconEntry> shipped = std::move(set.lexicon);
        set.lexicon.clear();
        readAndCheck(set, name, text);
        set.lexicon = std::move(shipped);
    } else if (name == "packs.tsv") {
        Kept packs(set.packs);
        readAndCheck(set, name, text);
    } else if (name.rfind("levels/", 0) == 0) {
        Kept levels(set.levels);
        readAndCheck(set, name, text);
    } else if (name.rfind("themes", 0) == 0) {
        Kept themes(set.themes);
        readAndCheck(set, name, text);
    } else if (name == "texts.tsv" || name == "publisher.tsv") {
        Kept texts(set.texts);
        readAndCheck(set, name, text);
    } else if (name == "phrases.txt") {
        Kept phrases(set.phrases);
        readAndCheck(set, name, text);
    } else if (name == "settings.tsv") {
        Kept settings(set.settings);
        readAndCheck(set, name, text);
    } else if (name == "themeRules.tsv") {
        Kept rules(set.themeRules);
        readAndCheck(set, name, text);
    } else {
        Kept conflicts(set.conflicts);
        readAndCheck(set, name, text);
    }
    return 0;
}
