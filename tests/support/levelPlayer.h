#pragma once
// A test player: plays a level the way a person does, through the headless driver's commands
// and what a `dump` shows, never through the game's own objects. It knows the words from the
// database (as a player knows them from the picture), finds the tiles by their names
// (`wordCell<N>`) and texts, and taps them in order; tiles of equal text are interchangeable.
//
// It works over any driver: the game binary reading commands from a pipe (GameProcess) or an
// in-process app, e.g.
//     zorvel_test::LevelPlayer player([](const std::string& line) {
//         std::string out;
//         if (auto e = engine::app().runCommand(line, &out); !e.empty()) throw zorvel_test::DriverStopped(e);
//         return out;
//     });

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvel_test {

// A driver command that failed, or a game that is gone.
struct DriverStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs one driver command and returns what it printed; throws DriverStopped when it failed.
using DriverRun = std::function<std::string(const std::string& line)>;

// One word as the player spells it: its tiles' texts in order.
using Spelling = std::vector<std::string>;

// The spellings of a pack level's words, read from a database file (the working copy in a data
// directory, or the shipped one); empty when the level has none.
std::vector<Spelling> packLevelWords(const std::filesystem::path& db, int pack, int level);
// The words of the daily themes the database marks as drawn; their cuts are read off the tiles.
std::vector<std::string> drawnThemeWords(const std::filesystem::path& db);
// One integer from a query on the database (settings, counters); `fallback` when there is no
// such row or no database yet.
long long queryInt(const std::filesystem::path& db, const std::string& sql, long long fallback = 0);

// Runs statements on a database file (tests that prepare a player's progress before a start).
void execSql(const std::filesystem::path& db, const std::string& sql);

// A tile as the dump shows it.
struct Tile {
    int index = 0;  // N of wordCell<N>
    std::string text;
    bool free = false;       // shown and not part of a found word
    bool selected = false;   // tapped into the word being spelt
    bool dim = false;        // faded, as the tutorial fades the tiles it does not want
    bool touchable = false;  // listening for taps now
};

// The scene names and the grid's tiles of one dump.
struct Screen {
    std::string current, previous, overlay;
    std::vector<Tile> tiles;
    nlohmann::json tree;
    // The screen has just come up and takes no touch yet (the engine's hold while it appears).
    bool appearing = false;
    // Whether a shown node of that name (or, with byText, a shown text) is on the screen.
    bool has(const std::string& key, bool byText = false) const;
    // Whether a shown node of that name listens for taps now (never while the screen appears).
    bool canTap(const std::string& name) const;
    // The names of the shown nodes that answer a touch, for messages.
    std::string touchable() const;
};
Screen readScreen(const std::string& dumpOutput);

class LevelPlayer {
public:
    explicit LevelPlayer(DriverRun run) : run_(std::move(run)) {}

    Screen look();
    // Waits, 100 ms at a time up to `ms`, until the grid's tiles are all up; false when none come.
    bool waitForGrid(double ms = 8000);
    // Plays the level on the screen to its end: takes back a half-spelt word, works out which of
    // `words` are still to find from the free tiles, and spells each, waiting out its find.
    // Returns how many words it spelt; stops early when a dialog or bubble comes up over the
    // level (the caller answers it and plays on); throws std::runtime_error when the tiles
    // cannot be spelt into the words.
    int playLevel(const std::vector<Spelling>& words);
    // The words of `words` still to find on the screen: those whose tiles make up the free tiles.
    // Throws std::runtime_error when no choice of them does.
    std::vector<Spelling> remaining(const std::vector<Spelling>& words);
    // The same for a daily puzzle, whose cuts are read off the tiles: `candidates` are the words
    // the puzzle may hold (more than it holds is fine).
    int playDaily(const std::vector<std::string>& candidates);
    // Spells one word from free tiles, waiting up to 3 s for them to listen; false when the free
    // tiles cannot spell it.
    bool spell(const Spelling& word);

    // How long a find takes to fly and settle, in ms of the game's clock.
    double findMs = 2600;

private:
    void takeBackSelection(const Screen& screen);
    DriverRun run_;
};

}  // namespace zorvel_test
