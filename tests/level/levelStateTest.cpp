// The saved level state: its JSON text and the defensive reading of stored rows.

#include <gtest/gtest.h>

#include <functional>

#include "scripts/game/levelState.h"
#include "scripts/game/wordChecker.h"

namespace zorvel {
namespace {

using nlohmann::json;

// Level мама / мак / кот with the player halfway: кот found, "ма" of мак in the panel.
LevelState sampleState() {
    LevelState st;
    // Each row gives slog, index, wordIndex, slogAtWordInx, isGuess and isSelection in that order.
    // Tiles 1 and 5 spell мама although they are not neighbours, tiles 2 and 3 spell мак, and
    // tiles 4 and 6 are the found кот.
    const std::vector<WordCellState> cells = {
        {"ма", 1, 1, 1, false, false}, {"ма", 2, 2, 1, false, true},  {"к", 3, 2, 2, false, false},
        {"ко", 4, 3, 1, true, false},  {"ма", 5, 1, 2, false, false}, {"т", 6, 3, 2, true, false},
    };
    // The three lists run in parallel, one entry per tile, so they are filled from the same row; a
    // cells list shorter than slogs is refused on decoding as unequalLengths.
    for (const auto& c : cells) {
        st.controlPanel.slogs.push_back(c.slog);
        st.controlPanel.wordIndex.push_back(c.wordIndex);
        st.controlPanel.cells.push_back(c);
    }
    // The panel has to agree with the flags above: tile 2 is the one cell with isSelection set,
    // and its syllable is ма.
    st.wordPanel = {{"ма"}, {2}};
    st.wordsIndicArr = {"мама", "мак", std::nullopt};
    return st;
}

// An entry's position in wordsIndicArr is its word number. Dropping a leading null would make мак
// word 1, while a trailing null can go without moving another word.
TEST(LevelStateJson, MembersAndShorterWordsList) {
    json j = toJson(sampleState());
    EXPECT_EQ(j["wordPanel"]["slogs"], json({"ма"}));
    EXPECT_EQ(j["wordPanel"]["indexes"], json({2}));
    EXPECT_EQ(j["controlPanel"]["slogs"].size(), 6u);
    EXPECT_EQ(j["controlPanel"]["wordIndex"], json({1, 2, 2, 3, 1, 3}));
    EXPECT_EQ(j["controlPanel"]["cells"][1], json({{"slog", "ма"},
                                                   {"index", 2},
                                                   {"wordIndex", 2},
                                                   {"slogAtWordInx", 1},
                                                   {"isGuess", false},
                                                   {"isSelection", true}}));
    // The found last word is left out; a found word before a remaining one stays as null.
    EXPECT_EQ(j["wordsIndicArr"], json({"мама", "мак"}));
    auto st = sampleState();
    st.wordsIndicArr = {std::nullopt, "мак", std::nullopt};
    EXPECT_EQ(toJson(st)["wordsIndicArr"], json::parse(R"([null, "мак"])"));
}

TEST(LevelStateJson, RoundTripAfterAnExchange) {
    auto st = sampleState();
    // The panel ма (tile 2, of мак) completes мама with tile 1: the checker swaps it with tile 5.
    st.wordPanel = {{"ма", "ма"}, {1, 2}};
    // Tile 1 joins the panel beside tile 2, so its flag must be set too, or decoding would report
    // selectionMismatch.
    st.controlPanel.cells[0].isSelection = true;
    std::vector<WordCellInfo> infos;
    for (const auto& c : st.controlPanel.cells)
        infos.push_back({c.slog, c.index, c.wordIndex, c.slogAtWordInx});
    // These pointers reach into infos, which must not grow or shrink while they are in use; the
    // exchange is read from infos afterwards.
    std::vector<WordCellInfo*> view;
    for (auto& i : infos) view.push_back(&i);
    ASSERT_TRUE(acceptPanelTiles(1, view, st.wordPanel.indexes));
    // Only the four exchanged fields go back. The isGuess and isSelection flags stay with their
    // cell, and controlPanel.wordIndex is left alone, which the last check relies on.
    for (size_t k = 0; k < infos.size(); ++k) {
        auto& c = st.controlPanel.cells[k];
        c.slog = infos[k].slog;
        c.index = infos[k].index;
        c.wordIndex = infos[k].wordIndex;
        c.slogAtWordInx = infos[k].slogAtWordInx;
    }
    // мама needs its second syllable from tile 5, but the panel holds tile 2. So the second cell
    // now belongs to word 1 and the fifth to word 2. The index moves as well: the fifth cell
    // carries 2, so after an exchange index need not equal position plus one.
    ASSERT_EQ(st.controlPanel.cells[1].wordIndex, 1);
    ASSERT_EQ(st.controlPanel.cells[4].wordIndex, 2);
    ASSERT_EQ(st.controlPanel.cells[4].index, 2);

    auto back = decodeLevelState(encodeLevelState(st), 3);
    ASSERT_TRUE(back.has_value());
    st.wordsIndicArr.pop_back();  // written shorter, read back as it was written
    EXPECT_EQ(*back, st);
    // The built word numbers are written as they were, not as exchanged.
    EXPECT_EQ(back->controlPanel.wordIndex, (std::vector<int>{1, 2, 2, 3, 1, 3}));
}

TEST(LevelStateDecode, NoSavedState) {
    struct Case {
        std::optional<std::string> text;
        StateProblem problem;
    };
    // Upper-case NULL counts as no value at all, whereas lower-case null is valid JSON of the
    // wrong kind and so gives wrongShape, not notJson.
    const Case cases[] = {
        {std::nullopt, StateProblem::noValue}, {"NULL", StateProblem::noValue},
        {"", StateProblem::noValue},           {"{\"wordPanel\":", StateProblem::notJson},
        {"not json", StateProblem::notJson},   {"[]", StateProblem::wrongShape},
        {"{}", StateProblem::wrongShape},      {"null", StateProblem::wrongShape},
    };
    for (const auto& c : cases) {
        auto d = decodeLevelStateChecked(c.text, 3);
        EXPECT_FALSE(d.state.has_value()) << c.text.value_or("<none>");
        EXPECT_EQ(d.problem, c.problem) << c.text.value_or("<none>");
    }
}

TEST(LevelStateDecode, DecodesButDoesNotFit) {
    struct Case {
        const char* what;
        // Works on the JSON tree, not on a LevelState, so a case can also write what the struct
        // could not hold, such as the text "1" or 2.5 for a tile number.
        std::function<void(json&)> spoil;
        StateProblem problem;
    };
    // Some cases break two rules, and the expected problem fixes which is reported. Panel tile 0
    // also leaves tile 2 selected outside the panel, yet tileOutOfRange must come before
    // selectionMismatch. The pushed кот lands in place 3, its own word number, because the
    // trailing null was not written.
    const Case cases[] = {
        {"cells shorter than slogs", [](json& j) { j["controlPanel"]["cells"].erase(5); },
         StateProblem::unequalLengths},
        {"panel lists of unequal length", [](json& j) { j["wordPanel"]["slogs"].push_back("к"); },
         StateProblem::unequalLengths},
        {"more words than the level",
         [](json& j) {
             // Four entries for a level of three words; a shorter list, as the sample itself
             // writes, is accepted.
             j["wordsIndicArr"] = {"мама", "мак", nullptr, "кот"};
         },
         StateProblem::unequalLengths},
        {"panel tile 0", [](json& j) { j["wordPanel"]["indexes"][0] = 0; }, StateProblem::tileOutOfRange},
        {"panel tile past the end", [](json& j) { j["wordPanel"]["indexes"][0] = 7; },
         StateProblem::tileOutOfRange},
        {"tile index past the end", [](json& j) { j["controlPanel"]["cells"][0]["index"] = 9; },
         StateProblem::tileOutOfRange},
        {"selected tile missing from the panel",
         [](json& j) { j["controlPanel"]["cells"][0]["isSelection"] = true; },
         StateProblem::selectionMismatch},
        {"panel tile not selected", [](json& j) { j["controlPanel"]["cells"][1]["isSelection"] = false; },
         StateProblem::selectionMismatch},
        {"panel syllable not the tile's", [](json& j) { j["wordPanel"]["slogs"][0] = "к"; },
         StateProblem::selectionMismatch},
        {"word number 0", [](json& j) { j["controlPanel"]["cells"][0]["wordIndex"] = 0; },
         StateProblem::wordOutOfRange},
        {"word number past the level", [](json& j) { j["controlPanel"]["cells"][2]["wordIndex"] = 4; },
         StateProblem::wordOutOfRange},
        {"two tiles on one syllable place",
         [](json& j) { j["controlPanel"]["cells"][4]["slogAtWordInx"] = 1; }, StateProblem::wordOutOfRange},
        {"found flag of a remaining word", [](json& j) { j["controlPanel"]["cells"][0]["isGuess"] = true; },
         StateProblem::wordsMismatch},
        {"remaining word the tiles do not spell", [](json& j) { j["wordsIndicArr"][0] = "мыло"; },
         StateProblem::wordsMismatch},
        {"found word listed as remaining", [](json& j) { j["wordsIndicArr"].push_back("кот"); },
         StateProblem::wordsMismatch},
        {"a number as text", [](json& j) { j["controlPanel"]["cells"][0]["index"] = "1"; },
         StateProblem::wrongShape},
        {"a fraction", [](json& j) { j["wordPanel"]["indexes"][0] = 2.5; }, StateProblem::wrongShape},
        {"a number in the words list", [](json& j) { j["wordsIndicArr"][0] = 1; }, StateProblem::wrongShape},
        {"no cells", [](json& j) { j["controlPanel"].erase("cells"); }, StateProblem::wrongShape},
    };
    // The unspoilt sample must decode first, otherwise the refusals below would prove nothing
    // about the spoiling.
    ASSERT_TRUE(decodeLevelState(encodeLevelState(sampleState()), 3).has_value());
    for (const auto& c : cases) {
        // Built anew for each case, since spoil changes the tree in place.
        json j = toJson(sampleState());
        c.spoil(j);
        auto d = decodeLevelStateChecked(j.dump(), 3);
        EXPECT_FALSE(d.state.has_value()) << c.what;
        EXPECT_EQ(d.problem, c.problem) << c.what;
    }
    // The same state read for a level of only two words no longer fits.
    EXPECT_EQ(decodeLevelStateChecked(encodeLevelState(sampleState()), 2).problem,
              StateProblem::wordOutOfRange);
}

TEST(LevelStateDecode, EveryWordFoundStillDecodes) {
    auto st = sampleState();
    for (auto& c : st.controlPanel.cells) {
        c.isGuess = true;
        c.isSelection = false;
    }
    // With no tile selected any more, a panel still naming tile 2 would be refused.
    st.wordPanel = {};
    st.wordsIndicArr = {std::nullopt, std::nullopt, std::nullopt};
    auto text = encodeLevelState(st);
    // Every entry is a trailing null, so the list shrinks to nothing; the word count of 3 comes
    // from the caller, not from the text.
    EXPECT_EQ(json::parse(text)["wordsIndicArr"], json::array());
    EXPECT_TRUE(decodeLevelState(text, 3).has_value());
}

}  // namespace
}  // namespace zorvel
