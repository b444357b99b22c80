#pragma once
// The SQLite seam: one connection with cached prepared statements, values only ever bound as
// parameters, transactions, the write-ahead log, and the file operations that keep a database
// file whole across crashes (durable copies, atomic replacement, moving a broken file aside).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One prepared statement. Values are bound by 1-based parameter index; columns are 0-based.
class DbStatement {
public:
    explicit DbStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~DbStatement();
    DbStatement(const DbStatement&) = delete;
    DbStatement& operator=(const DbStatement&) = delete;

    DbStatement& bind(int index, std::int64_t value);
    DbStatement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    DbStatement& bind(int index, double value);
    DbStatement& bind(int index, std::string_view text);
    DbStatement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    DbStatement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    DbStatement& bind(int index, std::nullptr_t);

    // Binds every argument in order, from parameter 1.
    template <class... Args>
    DbStatement& bindAll(const Args&... args) {
        int i = 0;
        (bind(++i, args), ...);
        return *this;
    }

    // Advances to the next row: true while a row is ready, false when done or on an error.
    bool step();
    bool failed() const { return failed_; }
    // Back to the start with no bindings, ready for the next use.
    void reset();

    int columnCount() const;
    bool columnIsNull(int column) const;
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;

private:
    sqlite3_stmt* stmt_;
    bool failed_ = false;
};

// One open connection to a database file.
class Database {
public:
    enum class Mode {
        ReadOnly,   // never writes, never creates side files: safe on a read-only resource tree
        ReadWrite,  // the file must exist
        Create,     // read and write, creating an empty database when the file is missing
    };
    // Nothing when the file cannot be opened in that mode; `fault` then says why. A connection
    // that writes waits a bounded time for another process's lock before it gives up as busy.
    static std::unique_ptr<Database> open(const std::filesystem::path& file, Mode mode,
                                          StorageFault* fault = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs fixed SQL text that carries no values; true on success.
    bool exec(std::string_view sql);
    // The cached statement for fixed SQL text, reset and unbound; nothing when it does not
    // compile (a missing table, a file that is not a database).
    DbStatement* prepare(std::string_view sql);

    // Runs a statement with bound arguments to its end; true on success.
    template <class... Args>
    bool run(std::string_view sql, const Args&... args) {
        DbStatement* s = prepare(sql);
        if (!s) return false;
        s->bindAll(args...);
        while (s->step()) {
        }
        bool ok = !s->failed();
        s->reset();
        if (!ok) noteFailedWrite();
        return ok;
    }
    // The first column of the first row as a number, or nothing without a row.
    template <class... Args>
    std::optional<std::int64_t> queryInt(std::string_view sql, const Args&... args) {
        DbStatement* s = prepare(sql);
        if (!s) return std::nullopt;
        s->bindAll(args...);
        std::optional<std::int64_t> v;
        if (s->step() && !s->columnIsNull(0)) v = s->columnInt(0);
        s->reset();
        return v;
    }

    bool beginTransaction();
    // False, with the transaction rolled back, when it fails or when a write inside the
    // transaction failed: a transaction lands whole or not at all.
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // Write-ahead log with synchronous=NORMAL: a commit is a sequential append without a flush,
    // and every committed transaction survives the application being killed.
    bool useWriteAheadLog();
    // Rollback journal with full flushes: for files that are about to be renamed into place.
    bool useRollbackJournalFull();

    // PRAGMA quick_check (or the full integrity_check): none when it answers "ok", corrupt when
    // SQLite finds damage or no database, and the device's or the lock's fault when the check
    // could not run to its end.
    StorageFault checkHealth(bool full = false);
    bool checkIntegrity(bool full = false) { return checkHealth(full) == StorageFault::none; }
    // What the last failed call on this connection ran into.
    StorageFault lastFault() const;
    // What made the last commit fail (its first failed write, or the commit itself).
    StorageFault commitFault() const { return transactionFault_; }
    bool tableExists(std::string_view table);
    std::vector<std::string> tableNames();
    std::string errorMessage() const;

private:
    explicit Database(sqlite3* db) : db_(db) {}
    void noteFailedWrite();
    sqlite3* db_;
    bool failedInTransaction_ = false;
    StorageFault transactionFault_ = StorageFault::none;
    std::unordered_map<std::string, std::unique_ptr<DbStatement>> cache_;
};

// How long a connection waits for another process's lock.
constexpr int kBusyWaitMs = 3000;

// File operations for database files. A database file's side files (-wal, -shm, -journal)
// always travel with it. Each failed operation leaves its fault for lastFileFault().
bool databaseFileExists(const std::filesystem::path& file);
// Creates a directory (and its parents) when missing.
bool ensureDirectory(const std::filesystem::path& dir);
// Copies bytes to `to` (replacing it) and flushes the copy and its directory to disk.
bool copyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames `from` over `to` in one step and flushes the directory: a crash leaves one or the other.
bool replaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);
// A copy of `from` under a fresh name beside `target` that no other process can share, complete
// and on disk; nothing when it could not be made.
std::optional<std::filesystem::path> stageCopy(const std::filesystem::path& from,
                                               const std::filesystem::path& target);
// Deletes every staged copy for `target` that an interrupted run left behind.
void removeStagedCopies(const std::filesystem::path& target);
// Puts a complete, closed database file in place of `target` in one step. A write-ahead log or
// journal left without its own database is moved aside first, so it is never replayed into the
// new file; while `target` itself still has one (its connection did not close cleanly) nothing
// is changed and the result is false.
bool installDatabaseFile(const std::filesystem::path& staged, const std::filesystem::path& target);
// The fault of the last failed file operation of this list, and putting it back after a
// clean-up that may have failed in its turn.
StorageFault lastFileFault();
void restoreFileFault(StorageFault fault);
// Deletes a database file together with its side files; true when none of them is left.
bool removeDatabaseFile(const std::filesystem::path& file);
// Renames a database file and its side files to a free name beside it ("<name>.broken-N");
// the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> moveDatabaseAside(const std::filesystem::path& file);
// The side file of a database ("-wal", "-shm", "-journal").
std::filesystem::path sideFile(const std::filesystem::path& file, const char* suffix);

// Crash testing: called after every statement, transaction step and file operation with a
// short label of what has just happened. Empty to switch off.
inline void setDatabaseProbe(std::function<void(const char* what)> probe) {
    setStorageProbe(std::move(probe));
}

}  // namespace engine
