/*
 * Turns the content lists and the finished level layouts into one SQLite file, written under a
 * temporary name and renamed over the target only after the last SQL step succeeded. buildDatabase
 * opens the file, creates the tables in a transaction, lets fill insert the rows, then commits and
 * vacuums. fill sends its rows through prepared Insert objects, whose failures come back as false
 * with the message in one shared error string. Most row ids are counters that follow the order of
 * the content, so reordering the content changes them.
 */
#include "content/db/databaseBuilder.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <vector>

namespace content {

namespace fs = std::filesystem;

// Four decimals are kept: 341.5 pixels on a side of 1024 is 0.33349..., stored as 0.3335. `side`
// must not be zero.
double storedFraction(double pixels, int side) {
    return std::round(pixels / side * 10000.0) / 10000.0;
}

namespace {

// The (pack, level, id) index can hand back a level's words in insertion order without a sort, as
// (themeId, id) does for a theme's. UNIQUE (pack, level) makes a level listed twice fail the
// build.
const char* kSchema = R"(
CREATE TABLE settings (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL DEFAULT 0);
CREATE TABLE pack (id INTEGER PRIMARY KEY, name TEXT NOT NULL,
                   open INTEGER NOT NULL DEFAULT 0, completed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE level (id INTEGER PRIMARY KEY, pack INTEGER NOT NULL, level INTEGER NOT NULL,
                    open INTEGER NOT NULL DEFAULT 0, completed INTEGER NOT NULL DEFAULT 0,
                    loadData TEXT, name TEXT NOT NULL, UNIQUE (pack, level));
CREATE TABLE word (id INTEGER PRIMARY KEY, pack INTEGER NOT NULL, level INTEGER NOT NULL,
                   word TEXT NOT NULL, imgX REAL NOT NULL, imgY REAL NOT NULL, slogs TEXT NOT NULL);
CREATE INDEX word_by_level ON word (pack, level, id);
CREATE TABLE themes (id INTEGER PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,
                     used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE themesWords (id INTEGER PRIMARY KEY, themeId INTEGER NOT NULL, word TEXT NOT NULL,
                          slogs TEXT NOT NULL DEFAULT '');
CREATE INDEX themesWords_by_theme ON themesWords (themeId, id);
CREATE TABLE achievements (id INTEGER PRIMARY KEY, open INTEGER NOT NULL DEFAULT 0);
CREATE TABLE finishPhrases (id INTEGER PRIMARY KEY, phrase TEXT NOT NULL);
)";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// sqlite3_close refuses a connection that still has unfinalized statements, so a Stmt has to go
// before its Db; the ones in fill end with that function.
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// One prepared insert, bound by position; values never enter the SQL text.
class Insert {
public:
    // A failed prepare leaves stmt_ empty: the binders then do nothing and run() returns false, so
    // callers check run() alone.
    Insert(sqlite3* db, const char* sql, std::string* error) : db_(db), error_(error) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) fail();
        stmt_.reset(s);
    }
    // Each binder takes the next `?`, so calls must follow the order of the placeholders in the
    // SQL. SQLITE_TRANSIENT has SQLite copy the bytes at once, so `v` may be a temporary.
    Insert& text(const std::string& v) {
        if (stmt_)
            sqlite3_bind_text(stmt_.get(), ++n_, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& integer(long long v) {
        if (stmt_) sqlite3_bind_int64(stmt_.get(), ++n_, v);
        return *this;
    }
    Insert& real(double v) {
        if (stmt_) sqlite3_bind_double(stmt_.get(), ++n_, v);
        return *this;
    }
    Insert& null() {
        if (stmt_) sqlite3_bind_null(stmt_.get(), ++n_);
        return *this;
    }
    bool run() {
        if (!stmt_) return false;
        bool ok = sqlite3_step(stmt_.get()) == SQLITE_DONE;
        if (!ok) fail();
        // The statement must be reset before new values can be bound, and n_ returns to 0 so that
        // the next row starts at the first placeholder.
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
        n_ = 0;
        return ok;
    }

private:
    // Keeps the first message, so a follow-up failure cannot hide the cause.
    void fail() {
        if (error_->empty()) *error_ = sqlite3_errmsg(db_);
    }
    sqlite3* db_;
    std::string* error_;
    Stmt stmt_;
    int n_ = 0;
};

// The syllables of a theme word as the daily puzzle cuts them: "*"-joined, the space between the
// two words of a name ending the first word's last syllable, so that the tiles join to the word.
std::string dailySlogs(const std::string& slogs) {
    // For example "po*lar bear" becomes "po*lar *bear", which splits into "po", "lar " and "bear".
    std::string out;
    for (char c : slogs) out += c == ' ' ? std::string(" *") : std::string(1, c);
    return out;
}

// SQLite allocates the message, so it is copied into `error` before sqlite3_free releases it.
bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *error = message ? message : "sqlite error";
    sqlite3_free(message);
    return false;
}

// Runs inside the caller's transaction and stops at the first failure; the caller then deletes the
// file, so nothing is undone here.
bool fill(sqlite3* db, const ContentSet& content, const LayoutMap& layouts, std::string* error) {
    Insert setting(db, "INSERT INTO settings (name, value) VALUES (?, ?)", error);
    for (const auto& s : content.settings)
        if (!setting.text(s.name).integer(s.value).run()) return false;

    Insert pack(db, "INSERT INTO pack (id, name, open, completed) VALUES (?, ?, 0, 0)", error);
    for (const auto& p : content.packs)
        if (!pack.integer(p.id).text(p.name).run()) return false;

    Insert level(
        db,
        "INSERT INTO level (id, pack, level, open, completed, loadData, name) VALUES (?, ?, ?, 0, 0, ?, ?)",
        error);
    Insert word(db,
                "INSERT INTO word (id, pack, level, word, imgX, imgY, slogs) VALUES (?, ?, ?, ?, ?, ?, ?)",
                error);
    // Both counters run on across levels and packs: if the first level has 6 words, the second
    // level's words start at id 7.
    long long levelId = 0, wordId = 0;
    for (const auto& lv : content.levels) {
        if (!level.integer(++levelId).integer(lv.pack).integer(lv.level).null().text(lv.name).run())
            return false;
        auto it = layouts.find({lv.pack, lv.level});
        // Words and things are paired by index below, so a layout of another length cannot be
        // used.
        if (it == layouts.end() || it->second.things.size() != lv.words.size()) {
            *error =
                "no picture layout for level " + std::to_string(lv.pack) + "-" + std::to_string(lv.level);
            return false;
        }
        const LevelLayout& layout = it->second;
        for (size_t i = 0; i < lv.words.size(); ++i) {
            const LexiconEntry* entry = content.findWord(lv.words[i]);
            if (!entry) {
                *error = "word '" + lv.words[i] + "' is not in the lexicon";
                return false;
            }
            const PlacedThing& t = layout.things[i];
            if (!word.integer(++wordId)
                     .integer(lv.pack)
                     .integer(lv.level)
                     .text(entry->word)
                     .real(storedFraction(t.markX, layout.width))
                     .real(storedFraction(t.markY, layout.height))
                     .text(entry->slogs)
                     .run())
                return false;
        }
    }

    Insert theme(db, "INSERT INTO themes (id, name, description, used) VALUES (?, ?, ?, 0)", error);
    Insert themeWord(db, "INSERT INTO themesWords (id, themeId, word, slogs) VALUES (?, ?, ?, ?)", error);
    long long themeWordId = 0;
    for (const auto& t : content.themes) {
        if (!theme.integer(t.id).text(t.name).text(t.description).run()) return false;
        for (const auto& w : t.words)
            if (!themeWord.integer(++themeWordId).integer(t.id).text(w.word).text(dailySlogs(w.slogs)).run())
                return false;
    }

    Insert achievement(db, "INSERT INTO achievements (id, open) VALUES (?, 0)", error);
    for (int id = 1; id <= 5; ++id)
        if (!achievement.integer(id).run()) return false;

    Insert phrase(db, "INSERT INTO finishPhrases (id, phrase) VALUES (?, ?)", error);
    long long phraseId = 0;
    for (const auto& p : content.phrases)
        if (!phrase.integer(++phraseId).text(p.text).run()) return false;
    return true;
}

}  // namespace

// The SQL steps depend on their order: page size and encoding are set while the database is still
// empty, and VACUUM cannot run inside a transaction, so it follows COMMIT.
bool buildDatabase(const ContentSet& content, const LayoutMap& layouts, const fs::path& file,
                   std::string* error) {
    fs::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted run could already hold tables and make CREATE TABLE fail.
    fs::remove(tmp, ec);
    fs::create_directories(file.parent_path(), ec);
    {
        sqlite3* raw = nullptr;
        // sqlite3_open usually yields a handle even when it fails; that handle holds the message
        // and still has to be closed.
        if (sqlite3_open(tmp.c_str(), &raw) != SQLITE_OK) {
            *error = raw ? sqlite3_errmsg(raw) : "cannot open " + tmp.string();
            sqlite3_close(raw);
            return false;
        }
        // The end of this block closes the connection, so the file is no longer open when it is
        // renamed.
        Db db(raw);
        // A plain rollback journal and a fixed page size: nothing in the file depends on the machine
        // or the moment, so equal content gives equal bytes.
        if (!exec(db.get(),
                  "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE; PRAGMA encoding = 'UTF-8';",
                  error) ||
            !exec(db.get(), "BEGIN", error) || !exec(db.get(), kSchema, error) ||
            !fill(db.get(), content, layouts, error) || !exec(db.get(), "COMMIT", error) ||
            !exec(db.get(), "VACUUM", error)) {
            // Closed before deleting, because some systems refuse to remove an open file.
            db.reset();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // Until this line an older database at `file` is untouched.
    fs::rename(tmp, file, ec);
    if (ec) {
        *error = "cannot move the database into place: " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace content
