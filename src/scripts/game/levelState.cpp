#include "scripts/game/levelState.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/jsonNumber.h"

namespace zorvel {

using nlohmann::json;

json toJson(const LevelState& state) {
    json cells = json::array();
    for (const auto& c : state.controlPanel.cells)
        cells.push_back({{"slog", c.slog},
                         {"index", c.index},
                         {"wordIndex", c.wordIndex},
                         {"slogAtWordInx", c.slogAtWordInx},
                         {"isGuess", c.isGuess},
                         {"isSelection", c.isSelection}});
    // Found words after the last remaining one are left out, as the game always wrote it.
    size_t kept = state.wordsIndicArr.size();
    while (kept > 0 && !state.wordsIndicArr[kept - 1]) --kept;
    json words = json::array();
    for (size_t k = 0; k < kept; ++k)
        words.push_back(state.wordsIndicArr[k] ? json(*state.wordsIndicArr[k]) : json(nullptr));
    return {{"wordPanel", {{"slogs", state.wordPanel.slogs}, {"indexes", state.wordPanel.indexes}}},
            {"controlPanel",
             {{"slogs", state.controlPanel.slogs},
              {"wordIndex", state.controlPanel.wordIndex},
              {"cells", cells}}},
            {"wordsIndicArr", words}};
}

std::string encodeLevelState(const LevelState& state) {
    // Text that is not UTF-8 is refused where it is read from the database; should any still
    // arrive, its bad bytes become U+FFFD rather than stop the level.
    return toJson(state).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// Type-checked readers: a member of the wrong type makes the whole state unfit.
// Whole numbers may be written with a zero fraction ("1.0"), as a JavaScript encoder does.
bool readInt(const json& j, int& out) {
    auto v = json_number::whole<int>(j);
    if (!v || *v < -1000000 || *v > 1000000) return false;
    out = *v;
    return true;
}

bool readStrings(const json& obj, const char* key, std::vector<std::string>& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return false;
    for (const auto& e : *it) {
        if (!e.is_string()) return false;
        out.push_back(e.get<std::string>());
    }
    return true;
}

bool readInts(const json& obj, const char* key, std::vector<int>& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return false;
    for (const auto& e : *it) {
        int v = 0;
        if (!readInt(e, v)) return false;
        out.push_back(v);
    }
    return true;
}

bool readCell(const json& j, WordCellState& c) {
    if (!j.is_object()) return false;
    auto s = j.find("slog"), i = j.find("index"), w = j.find("wordIndex"), p = j.find("slogAtWordInx"),
         g = j.find("isGuess"), sel = j.find("isSelection");
    if (s == j.end() || i == j.end() || w == j.end() || p == j.end() || g == j.end() || sel == j.end())
        return false;
    if (!s->is_string() || !g->is_boolean() || !sel->is_boolean()) return false;
    c.slog = s->get<std::string>();
    c.isGuess = g->get<bool>();
    c.isSelection = sel->get<bool>();
    return readInt(*i, c.index) && readInt(*w, c.wordIndex) && readInt(*p, c.slogAtWordInx);
}

bool readShape(const json& j, LevelState& st) {
    if (!j.is_object()) return false;
    auto wp = j.find("wordPanel"), cp = j.find("controlPanel"), wi = j.find("wordsIndicArr");
    if (wp == j.end() || cp == j.end() || wi == j.end()) return false;
    if (!wp->is_object() || !cp->is_object() || !wi->is_array()) return false;
    if (!readStrings(*wp, "slogs", st.wordPanel.slogs) || !readInts(*wp, "indexes", st.wordPanel.indexes))
        return false;
    if (!readStrings(*cp, "slogs", st.controlPanel.slogs)) return false;
    // The built word list is written but never read back: a state without it is whole.
    if (cp->contains("wordIndex") && !readInts(*cp, "wordIndex", st.controlPanel.wordIndex)) return false;
    auto cells = cp->find("cells");
    if (cells == cp->end() || !cells->is_array()) return false;
    for (const auto& c : *cells) {
        WordCellState cell;
        if (!readCell(c, cell)) return false;
        st.controlPanel.cells.push_back(std::move(cell));
    }
    for (const auto& w : *wi) {
        if (w.is_null())
            st.wordsIndicArr.emplace_back();
        else if (w.is_string())
            st.wordsIndicArr.emplace_back(w.get<std::string>());
        else
            return false;
    }
    return true;
}

}  // namespace

StateProblem checkLevelState(const LevelState& st, int wordCount) {
    const auto& cp = st.controlPanel;
    const auto& wp = st.wordPanel;
    const int n = static_cast<int>(cp.cells.size());
    if (cp.slogs.size() != cp.cells.size() || wp.slogs.size() != wp.indexes.size() ||
        static_cast<int>(st.wordsIndicArr.size()) > wordCount)
        return StateProblem::unequalLengths;
    // The built word list is written and never read back, but a list of another length is not
    // a state this game wrote.
    if (!cp.wordIndex.empty() && cp.wordIndex.size() != cp.cells.size()) return StateProblem::unequalLengths;

    std::set<int> inPanel;
    for (size_t k = 0; k < wp.indexes.size(); ++k) {
        int t = wp.indexes[k];
        if (t < 1 || t > n || !inPanel.insert(t).second) return StateProblem::tileOutOfRange;
        if (wp.slogs[k] != cp.slogs[t - 1]) return StateProblem::selectionMismatch;
    }
    for (int k = 1; k <= n; ++k) {
        const auto& c = cp.cells[k - 1];
        if (c.isSelection != (inPanel.count(k) > 0) || (c.isSelection && c.isGuess))
            return StateProblem::selectionMismatch;
        if (c.index < 1 || c.index > n) return StateProblem::tileOutOfRange;
        if (c.wordIndex < 1 || c.wordIndex > wordCount || c.slogAtWordInx < 1 || c.slogAtWordInx > n)
            return StateProblem::wordOutOfRange;
        if (c.slog != cp.slogs[k - 1]) return StateProblem::wordsMismatch;
    }

    // Every word keeps one tile per syllable position, all found or all in play, and a
    // remaining word's text is spelt by its tiles; otherwise the level could never be finished.
    std::map<int, std::map<int, const WordCellState*>> byWord;
    for (const auto& c : cp.cells)
        if (!byWord[c.wordIndex].emplace(c.slogAtWordInx, &c).second) return StateProblem::wordOutOfRange;
    for (int w = 1; w <= wordCount; ++w) {
        auto it = byWord.find(w);
        if (it == byWord.end()) return StateProblem::wordsMismatch;
        const auto& tiles = it->second;
        if (tiles.rbegin()->first != static_cast<int>(tiles.size())) return StateProblem::wordOutOfRange;
        bool remains = w <= static_cast<int>(st.wordsIndicArr.size()) && st.wordsIndicArr[w - 1].has_value();
        std::string spelt;
        for (const auto& [pos, cell] : tiles) {
            if (cell->isGuess == remains) return StateProblem::wordsMismatch;
            spelt += cell->slog;
        }
        if (remains && spelt != *st.wordsIndicArr[w - 1]) return StateProblem::wordsMismatch;
    }
    return StateProblem::none;
}

DecodedState decodeLevelStateChecked(const std::optional<std::string>& text, int wordCount) {
    if (!text || *text == "NULL" || text->empty()) return {std::nullopt, StateProblem::noValue};
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) return {std::nullopt, StateProblem::notJson};
    LevelState st;
    if (!readShape(j, st)) return {std::nullopt, StateProblem::wrongShape};
    if (auto problem = checkLevelState(st, wordCount); problem != StateProblem::none)
        return {std::nullopt, problem};
    return {std::move(st), StateProblem::none};
}

std::optional<LevelState> decodeLevelState(const std::optional<std::string>& text, int wordCount) {
    return decodeLevelStateChecked(text, wordCount).state;
}

}  // namespace zorvel
