#include "levelPlayer.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace zorvel_test {

namespace {

using Bag = std::map<std::string, int>;

struct Db {
    explicit Db(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            throw std::runtime_error("cannot open " + file.string());
        }
        sqlite3_busy_timeout(handle, 2000);
    }
    ~Db() { sqlite3_close(handle); }
    // Every row of a query, as texts. Opened for writing so that a copy left by a killed game can be
    // recovered on reading, as the game itself would.
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               const std::vector<long long>& binds = {}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bad query: ") + sqlite3_errmsg(handle));
        for (size_t i = 0; i < binds.size(); ++i) sqlite3_bind_int64(s, static_cast<int>(i + 1), binds[i]);
        std::vector<std::vector<std::string>> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* t = sqlite3_column_text(s, c);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(s);
        return out;
    }
    sqlite3* handle = nullptr;
};

// Cuts at "*" (syllables) and "|" (the other cut a stored value may carry).
Spelling cut(const std::string& slogs) {
    // Starting with one empty part makes a value without a cut come back as a single piece; "ко*т"
    // gives "ко" and "т".
    Spelling parts(1);
    for (char c : slogs) {
        if (c == '*' || c == '|')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

// A field that is absent from the dump counts as its shown state, so a plain node is visible.
bool shownNode(const nlohmann::json& n) {
    return n.value("visible", true) && n.value("alpha", 1.0) > 0;
}

void collectTiles(const nlohmann::json& n, bool shown, std::vector<Tile>& out) {
    shown = shown && shownNode(n);
    const std::string name = n.value("name", "");
    if (name.rfind("wordCell", 0) == 0 && name.size() > 8 && n.contains("children")) {
        Tile t;
        t.index = std::atoi(name.c_str() + 8);
        t.dim = n.value("alpha", 1.0) < 1;
        t.touchable = n.value("touchable", false);
        const auto& kids = n["children"];
        // The syllable is the tile's first text; a small number after it marks a hinted tile.
        for (size_t k = 0; k < kids.size(); ++k) {
            if (kids[k].value("kind", "") == "text") {
                t.text = kids[k].value("text", "");
                t.free = shown && shownNode(kids[k]);
                break;
            }
        }
        // The second frame is the pressed one, shown while the tile is in the word being spelt.
        if (kids.size() > 1 && kids[1].value("kind", "") != "text") t.selected = shownNode(kids[1]);
        t.selected = t.selected && t.free;
        out.push_back(t);
        return;
    }
    if (n.contains("children"))
        for (const auto& c : n["children"]) collectTiles(c, shown, out);
}

bool hasShown(const nlohmann::json& n, const std::string& key, bool byText) {
    // A hidden node hides its whole subtree, whatever the children say of themselves.
    if (!shownNode(n)) return false;
    if (byText ? n.value("text", "") == key : n.value("name", "") == key) return true;
    if (n.contains("children"))
        for (const auto& c : n["children"])
            if (hasShown(c, key, byText)) return true;
    return false;
}

// Takes the tiles of `word` out of `bag`; false (and the bag unchanged) when it lacks one.
bool take(Bag& bag, const Spelling& word) {
    // Work goes on in a copy so that a failure halfway leaves the bag alone. A piece that the bag
    // lacks starts at 0, drops to -1 and fails.
    Bag copy = bag;
    for (const auto& s : word)
        if (--copy[s] < 0) return false;
    bag = std::move(copy);
    return true;
}

// Every way of spelling `text` from the bag's texts.
void spellings(const std::string& text, size_t at, const Bag& bag, Spelling& now,
               std::vector<Spelling>& out) {
    if (out.size() > 16) return;
    if (at == text.size()) {
        out.push_back(now);
        return;
    }
    Bag used;
    for (const auto& s : now) ++used[s];
    for (const auto& [piece, count] : bag) {
        if (piece.empty() || count - used[piece] <= 0 || text.compare(at, piece.size(), piece) != 0) continue;
        now.push_back(piece);
        spellings(text, at + piece.size(), bag, now, out);
        now.pop_back();
    }
}

// Candidate words that use up the bag exactly, in candidate order.
bool cover(Bag& bag, const std::vector<std::string>& candidates, size_t from, std::vector<Spelling>& chosen,
           long& budget) {
    bool empty = true;
    // Used-up pieces remain in the map with a count of 0, so emptiness goes by the counts and not
    // by the map's size.
    for (const auto& [piece, count] : bag) empty = empty && count == 0;
    if (empty) return true;
    // The next level starts at i + 1, so a candidate is taken at most once and a set of words is
    // not tried again in another order. The budget is shared by the whole recursion and falls with
    // each candidate tried; when it runs out the answer is false, even if a cover exists.
    for (size_t i = from; i < candidates.size() && --budget > 0; ++i) {
        std::vector<Spelling> ways;
        Spelling now;
        spellings(candidates[i], 0, bag, now, ways);
        for (const auto& w : ways) {
            Bag rest = bag;
            if (!take(rest, w)) continue;
            // On entry to the deeper call chosen holds the words of the current path; the pop
            // below restores it when that path fails.
            chosen.push_back(w);
            if (cover(rest, candidates, i + 1, chosen, budget)) {
                bag = rest;
                return true;
            }
            chosen.pop_back();
        }
    }
    return false;
}

// Counts selected tiles as well, because a half-spelt word still has to be found.
Bag freeBag(const Screen& screen) {
    Bag bag;
    for (const auto& t : screen.tiles)
        if (t.free) ++bag[t.text];
    return bag;
}

}  // namespace

std::vector<Spelling> packLevelWords(const std::filesystem::path& db, int pack, int level) {
    Db d(db);
    std::vector<Spelling> out;
    for (const auto& row :
         d.rows("SELECT slogs FROM word WHERE pack = ? AND level = ? ORDER BY rowid", {pack, level}))
        out.push_back(cut(row[0]));
    return out;
}

std::vector<std::string> drawnThemeWords(const std::filesystem::path& db) {
    Db d(db);
    std::vector<std::string> out;
    for (const auto& row : d.rows("SELECT word FROM themesWords WHERE themeId IN (SELECT id FROM themes "
                                  "WHERE used = 1) ORDER BY rowid"))
        out.push_back(row[0]);
    return out;
}

void execSql(const std::filesystem::path& db, const std::string& sql) {
    Db d(db);
    char* error = nullptr;
    if (sqlite3_exec(d.handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite and must be freed, so it is copied before the throw.
        const std::string what = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("cannot run " + sql + ": " + what);
    }
}

long long queryInt(const std::filesystem::path& db, const std::string& sql, long long fallback) {
    // Checked before opening, because Db throws for a missing file while the caller wants the
    // fallback.
    if (!std::filesystem::exists(db)) return fallback;
    Db d(db);
    const auto rows = d.rows(sql);
    if (rows.empty() || rows[0].empty()) return fallback;
    return std::stoll(rows[0][0]);
}

bool Screen::has(const std::string& key, bool byText) const {
    return hasShown(tree, key, byText);
}

namespace {
void listTouchable(const nlohmann::json& n, std::string& out) {
    if (!shownNode(n)) return;
    if (n.value("touchable", false) && n.contains("name")) out += " " + n.value("name", "");
    if (n.contains("children"))
        for (const auto& c : n["children"]) listTouchable(c, out);
}
}  // namespace

namespace {
// Whether a subtree listens: -1 none of it has a handler, 0 its handlers are all off, 1 one is on.
int listens(const nlohmann::json& n) {
    if (!shownNode(n)) return -1;
    // A node's own handler sets the starting value and the children can only raise it, so a
    // switched-off group with one active button inside gives 1.
    int best = n.contains("touchable") ? (n.value("touchable", false) ? 1 : 0) : -1;
    if (n.contains("children"))
        for (const auto& c : n["children"]) best = std::max(best, listens(c));
    return best;
}

bool tappable(const nlohmann::json& n, const std::string& name) {
    if (!shownNode(n)) return false;
    if (n.value("name", "") == name && listens(n) == 1) return true;
    if (n.contains("children"))
        for (const auto& c : n["children"])
            if (tappable(c, name)) return true;
    return false;
}

// The blocker that holds touches off a screen while it appears: invisible, but listening then.
bool holdsTouches(const nlohmann::json& n) {
    if (n.value("name", "") == "appearBlocker") return n.value("touchable", false);
    if (n.contains("children"))
        for (const auto& c : n["children"])
            if (holdsTouches(c)) return true;
    return false;
}
}  // namespace

bool Screen::canTap(const std::string& name) const {
    return !appearing && tappable(tree, name);
}

std::string Screen::touchable() const {
    std::string out;
    listTouchable(tree, out);
    return out;
}

Screen readScreen(const std::string& dumpOutput) {
    Screen s;
    const auto start = dumpOutput.find('{');
    if (start == std::string::npos) throw std::runtime_error("no dump in: " + dumpOutput.substr(0, 200));
    const auto j = nlohmann::json::parse(dumpOutput.substr(start));
    s.current = j["scenes"].value("current", "");
    s.overlay = j["scenes"].value("overlay", "");
    s.previous = j["scenes"].value("previous", "");
    s.tree = j["tree"];
    s.appearing = holdsTouches(s.tree);
    collectTiles(s.tree, true, s.tiles);
    return s;
}

Screen LevelPlayer::look() {
    return readScreen(run_("dump"));
}

bool LevelPlayer::waitForGrid(double ms) {
    // The tiles come up one after another: the grid is ready once the free ones stop changing.
    size_t last = 0;
    int steady = 0;
    for (double waited = 0;; waited += 100) {
        const Screen s = look();
        const auto free = static_cast<size_t>(
            std::count_if(s.tiles.begin(), s.tiles.end(), [](const Tile& t) { return t.free; }));
        // A change in the number of free tiles, or none at all, starts the count again. A grid
        // that settles at 12 tiles gives 0, 1, 2, 3 on four successive looks, so it has stood
        // still for 300 ms of game time.
        steady = free > 0 && free == last ? steady + 1 : 0;
        last = free;
        if (steady >= 3) return true;
        // The limit is tested after the look, so a limit of 0 still examines the screen once.
        if (waited >= ms) return false;
        run_("advance 100");
    }
}

void LevelPlayer::takeBackSelection(const Screen& screen) {
    if (std::none_of(screen.tiles.begin(), screen.tiles.end(), [](const Tile& t) { return t.selected; }))
        return;
    Screen s = screen;
    for (int waited = 0; s.appearing && waited < 10; ++waited) {
        run_("advance 100");
        s = look();
    }
    for (const auto& t : s.tiles)
        if (t.selected) run_("tapName wordCell" + std::to_string(t.index));
}

bool LevelPlayer::spell(const Spelling& word) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        const Screen screen = look();
        std::vector<bool> used(screen.tiles.size(), false);
        std::vector<int> taps;
        // Nothing listens while a screen that has just come up appears.
        bool listening = !screen.appearing;
        for (const auto& piece : word) {
            bool found = false;
            // Bright tiles first: a faded one may not answer.
            for (int pass = 0; pass < 2 && !found; ++pass) {
                for (size_t k = 0; k < screen.tiles.size() && !found; ++k) {
                    const Tile& t = screen.tiles[k];
                    if (t.dim != (pass == 1) || used[k] || !t.free || t.selected || t.text != piece) continue;
                    used[k] = found = true;
                    listening = listening && t.touchable;
                    taps.push_back(t.index);
                }
            }
            if (!found) return false;
        }
        if (!listening) {
            run_("advance 100");
            continue;
        }
        for (int t : taps) run_("tapName wordCell" + std::to_string(t));
        run_("advance " + std::to_string(findMs));
        return true;
    }
    return false;
}

std::vector<Spelling> LevelPlayer::remaining(const std::vector<Spelling>& words) {
    const Bag bag = freeBag(look());
    const size_t n = std::min<size_t>(words.size(), 20);
    for (unsigned long mask = 0; mask < (1ul << n); ++mask) {
        Bag rest = bag;
        bool ok = true;
        for (size_t w = 0; w < n && ok; ++w)
            if (mask & (1ul << w)) ok = take(rest, words[w]);
        if (!ok || std::any_of(rest.begin(), rest.end(), [](const auto& p) { return p.second != 0; }))
            continue;
        std::vector<Spelling> out;
        for (size_t w = 0; w < n; ++w)
            if (mask & (1ul << w)) out.push_back(words[w]);
        return out;
    }
    throw std::runtime_error("the free tiles are not the tiles of some of the level's words");
}

int LevelPlayer::playLevel(const std::vector<Spelling>& words) {
    // A bubble or dialog over the level takes the first tap: taking back a half-spelt word under
    // it would close it instead and leave the word's tiles selected.
    const Screen first = look();
    if (!first.overlay.empty()) return 0;
    takeBackSelection(first);
    int spelt = 0;
    for (const auto& w : remaining(words)) {
        // Finding a word may bring up an overlay. Play then stops with the count so far, and a
        // later call can go on, because the remaining words are worked out from the screen again.
        if (!look().overlay.empty()) return spelt;
        if (!spell(w)) throw std::runtime_error("the free tiles cannot spell a word still to find");
        ++spelt;
    }
    return spelt;
}

// The puzzle's own words are not given, just the theme's, so cover() picks those whose pieces use
// up the free tiles. The whole choice is made before the first tap.
int LevelPlayer::playDaily(const std::vector<std::string>& candidates) {
    Screen screen = look();
    takeBackSelection(screen);
    Bag bag = freeBag(screen);
    std::vector<Spelling> chosen;
    // Bounds the number of candidates tried, since the search grows steeply with the length of the
    // list.
    long budget = 200000;
    if (!cover(bag, candidates, 0, chosen, budget))
        throw std::runtime_error("the free tiles are not the tiles of some of the theme's words");
    int spelt = 0;
    for (const auto& w : chosen) {
        if (!spell(w)) throw std::runtime_error("the free tiles cannot spell a word still to find");
        ++spelt;
    }
    return spelt;
}

}  // namespace zorvel_test
