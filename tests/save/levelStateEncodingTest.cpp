// The stored text of a saved level state is written directly, without a JSON tree: it must stay
// byte for byte what the JSON library writes for the same state, whatever the syllables hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/game/levelState.h"

namespace zorvel {
namespace {

using nlohmann::json;

std::string throughTheLibrary(const LevelState& state) {
    return toJson(state).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A two-word level whose first tile carries `text` as its syllable, in the panel and among the
// remaining words too.
LevelState stateWith(const std::string& text) {
    LevelState st;
    const std::vector<WordCellState> cells = {
        {text, 1, 1, 1, false, true}, {"ка", 2, 1, 2, false, false}, {"кот", 3, 2, 1, true, false}};
    for (const auto& c : cells) {
        st.controlPanel.slogs.push_back(c.slog);
        st.controlPanel.wordIndex.push_back(c.wordIndex);
        st.controlPanel.cells.push_back(c);
    }
    st.wordPanel = {{text}, {1}};
    st.wordsIndicArr = {text + "ка", std::nullopt};
    return st;
}

TEST(LevelStateEncoding, SameBytesAsTheJsonLibrary) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"plain Cyrillic", "ма"},
        {"empty syllable", ""},
        {"ASCII", "ab"},
        {"four-byte character", "\xF0\x9F\x90\xB1"},
        {"quote and backslash", "a\"b\\c"},
        {"control characters", std::string("\x01\b\t\n\f\r\x1F", 7)},
        {"a zero byte", std::string("a\0b", 3)},
        {"delete is not escaped", "\x7F"},
        {"lone continuation byte", "\x80ма"},
        {"truncated sequence at the end", "ма\xD0"},
        {"truncated sequence inside", "\xE2\x82ма"},
        {"overlong form", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"invalid lead byte", "\xFF"},
        {"highest code point", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [what, text] : cases) {
        const LevelState st = stateWith(text);
        EXPECT_EQ(encodeLevelState(st), throughTheLibrary(st)) << what;
    }
}

TEST(LevelStateEncoding, EmptyAndFinishedStates) {
    LevelState empty;
    EXPECT_EQ(encodeLevelState(empty), throughTheLibrary(empty));
    // Found words after the last remaining one are left out; a finished level keeps none.
    LevelState found = stateWith("ма");
    found.wordsIndicArr = {std::nullopt, "мак", std::nullopt, std::nullopt};
    EXPECT_EQ(encodeLevelState(found), throughTheLibrary(found));
    found.wordsIndicArr = {std::nullopt, std::nullopt};
    EXPECT_EQ(encodeLevelState(found), throughTheLibrary(found));
    LevelState negative = stateWith("ма");
    negative.controlPanel.cells[0].index = -1000000;
    negative.wordPanel.indexes = {1000000};
    EXPECT_EQ(encodeLevelState(negative), throughTheLibrary(negative));
}

}  // namespace
}  // namespace zorvel
