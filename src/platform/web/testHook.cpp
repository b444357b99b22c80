// The browser tests' way into the game: one line of the headless driver (tap, tapName, dump, ...)
// run from the page's script, with what it printed. Linked only into the test page.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>
#include "platform/app.h"
#include "platform/system.h"
#include "support/levelPlayer.h"

namespace {
std::string runLine(const std::string& line) {
    std::string out;
    if (auto e = engine::app().runCommand(line, &out); !e.empty()) throw zorvel_test::DriverStopped(e);
    return out;
}

// The level's words as the desktop tests read them, from the working copy of the database.
std::vector<zorvel_test::Spelling> wordsOf(const std::vector<std::string>& args) {
    const auto db = engine::sys().documentsDir() / "zorvel.db";
    return zorvel_test::packLevelWords(db, std::stoi(args.at(0)), std::stoi(args.at(1)));
}

// The test player's commands: `playLevel PACK LEVEL` spells every word left on the open level by
// tapping its tiles, `spellFirst PACK LEVEL` the first word that is still there, `query SQL` reads
// a number from the working copy of the database.
void addTestCommands() {
    static bool added = false;
    if (added) return;
    added = true;
    engine::app().addDriverCommand(
        "playLevel",
        [](const std::vector<std::string>& args, std::string& out) -> std::string {
            if (args.size() != 2) return "usage: playLevel PACK LEVEL";
            zorvel_test::LevelPlayer player(runLine);
            if (!player.waitForGrid(8000)) return "no tiles on the screen";
            out = std::to_string(player.playLevel(wordsOf(args))) + "\n";
            return "";
        },
        "playLevel PACK LEVEL  spells the words left on the open level");
    engine::app().addDriverCommand(
        "spellFirst",
        [](const std::vector<std::string>& args, std::string& out) -> std::string {
            if (args.size() != 2) return "usage: spellFirst PACK LEVEL";
            zorvel_test::LevelPlayer player(runLine);
            if (!player.waitForGrid(8000)) return "no tiles on the screen";
            const auto left = player.remaining(wordsOf(args));
            if (left.empty() || !player.spell(left.front())) return "no word could be spelt";
            out = nlohmann::json(left.front()).dump() + "\n";
            return "";
        },
        "spellFirst PACK LEVEL  spells the first word left on the open level");
    engine::app().addDriverCommand(
        "query",
        [](const std::vector<std::string>& args, std::string& out) -> std::string {
            std::string sql;
            for (const auto& a : args) sql += (sql.empty() ? "" : " ") + a;
            out = std::to_string(zorvel_test::queryInt(engine::sys().documentsDir() / "zorvel.db", sql, -1)) +
                  "\n";
            return "";
        },
        "query SQL  the first column of the first row, as a whole number (-1 for none)");
}
}  // namespace

extern "C" {

// Returns "ok\n" or "error: ...\n" followed by the command's output; the caller frees the text.
EMSCRIPTEN_KEEPALIVE char* zorvel_test_command(const char* line) {
    std::string output;
    std::string error;
    try {
        addTestCommands();
        error = engine::app().runCommand(line ? line : "", &output);
    } catch (const std::exception& e) {
        error = e.what();
    }
    const std::string text = (error.empty() ? std::string("ok\n") : "error: " + error + "\n") + output;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
}
