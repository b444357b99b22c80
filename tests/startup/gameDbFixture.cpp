/*
 * Builds small game databases for the startup tests and reads files back for comparison.
 * buildGameDb() turns a plan into a complete file: schema first, then generated rows, then the
 * plan's own SQL, which can therefore change anything written before it. dumpTables() goes the
 * other way and turns a database into text that can be compared as a whole. TempDir provides the
 * directory such files live in and deletes it with everything inside when it is destroyed.
 */
#include "gameDbFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/database.h"

namespace zorvel::testing {

// Replaces whatever was at the path, so the result depends on the plan alone. Throws if the file
// cannot be created, or if a schema statement, an afterSql statement or the commit fails.
void buildGameDb(const std::filesystem::path& file, const GameDbPlan& plan) {
    engine::removeDatabaseFile(file);
    auto db = engine::Database::open(file, engine::Database::Mode::Create);
    if (!db) throw std::runtime_error("cannot create " + file.string());
    const char* schema[] = {
        "CREATE TABLE settings (name TEXT PRIMARY KEY, value INTEGER)",
        "CREATE TABLE pack (id INTEGER PRIMARY KEY, name TEXT, open INTEGER DEFAULT 0, completed INTEGER "
        "DEFAULT 0)",
        "CREATE TABLE level (id INTEGER PRIMARY KEY, pack INTEGER, level INTEGER, open INTEGER DEFAULT 0,"
        " loadData TEXT, completed INTEGER DEFAULT 0, name TEXT)",
        "CREATE TABLE word (pack INTEGER, level INTEGER, word TEXT, imgX REAL, imgY REAL, slogs TEXT)",
        "CREATE TABLE themesWords (themeId INTEGER, word TEXT)",
        "CREATE TABLE achievements (id INTEGER PRIMARY KEY, open INTEGER DEFAULT 0)",
        "CREATE TABLE finishPhrases (phrase TEXT)",
    };
    // One transaction for everything; otherwise SQLite would commit, and flush, each of the many
    // inserts separately.
    db->beginTransaction();
    for (const char* sql : schema)
        if (!db->exec(sql)) throw std::runtime_error("schema: " + db->errorMessage());
    if (plan.withThemes)
        db->exec(
            "CREATE TABLE themes (id INTEGER PRIMARY KEY, name TEXT, description TEXT, used INTEGER DEFAULT "
            "0)");

    // The version has its own plan field. Since name is the primary key, plan.settings must not
    // contain versionDB as well.
    db->run("INSERT INTO settings (name, value) VALUES ('versionDB', ?)", plan.version);
    for (const auto& [name, value] : plan.settings)
        db->run("INSERT INTO settings (name, value) VALUES (?, ?)", name, value);
    for (int p = 1; p <= plan.packs; ++p) {
        db->run("INSERT INTO pack (id, name) VALUES (?, ?)", p, "pack " + std::to_string(p));
        for (int l = 1; l <= plan.levelsPerPack; ++l) {
            // Columns not named here take their defaults: open and completed are 0 and loadData is
            // NULL, a level never touched.
            db->run("INSERT INTO level (pack, level, name) VALUES (?, ?, ?)", p, l, std::to_string(l));
            for (int w = 1; w <= plan.wordsPerLevel; ++w) {
                // The word depends only on its position, so two files built from different plans
                // agree on it. Pack 1, level 2, word 3 gives w1_2_3, with w1*_2_3 as its slogs.
                std::string word =
                    "w" + std::to_string(p) + "_" + std::to_string(l) + "_" + std::to_string(w);
                db->run("INSERT INTO word VALUES (?, ?, ?, ?, ?, ?)", p, l, word, 0.1 * w, 0.05 * w,
                        word.substr(0, 2) + "*" + word.substr(2));
            }
        }
    }
    for (int a = 1; a <= 5; ++a) db->run("INSERT INTO achievements (id) VALUES (?)", a);
    if (plan.withThemes) {
        for (int t = 1; t <= plan.themes; ++t) {
            db->run("INSERT INTO themes (id, name, description) VALUES (?, ?, ?)", t,
                    "theme " + std::to_string(t), "about " + std::to_string(t));
            // Every theme receives the full word list, so 8 themes and one word make 8 rows.
            for (const std::string& w : plan.themeWords)
                db->run("INSERT INTO themesWords VALUES (?, ?)", t, w);
        }
    }
    for (const std::string& phrase : plan.phrases) db->run("INSERT INTO finishPhrases VALUES (?)", phrase);
    for (const std::string& sql : plan.afterSql)
        if (!db->exec(sql)) throw std::runtime_error(sql + ": " + db->errorMessage());
    if (!db->commit()) throw std::runtime_error("commit: " + db->errorMessage());
}

// Lists each table under its name with rows in rowid order, so equal content gives equal text. A
// settings row reads coins|777| and an SQL NULL prints as <null>, distinct from the text NULL.
std::string dumpTables(const std::filesystem::path& file) {
    auto db = engine::Database::open(file, engine::Database::Mode::ReadWrite);
    if (!db) return "<cannot open>";
    std::string out;
    for (const std::string& table : db->tableNames()) {
        out += "[" + table + "]\n";
        // Table names come from the file's own catalogue, quoted as identifiers.
        engine::DbStatement* s = db->prepare("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        if (!s) continue;
        while (s->step()) {
            for (int c = 0; c < s->columnCount(); ++c)
                out += (s->columnIsNull(c) ? "<null>" : s->columnText(c)) + "|";
            out += "\n";
        }
        s->reset();
    }
    return out;
}

TempDir::TempDir() {
    // Memory-backed when the machine has it: flushes cost nothing there, and what a killed
    // process leaves behind is the same as on a disk.
    std::error_code ec;
    // With an error code passed in, a missing /dev/shm gives false instead of an exception.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zorvel-spine-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so it needs a modifiable
    // buffer, and path_ is taken from it afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string readFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace zorvel::testing
