/*
 * Runs SQL over SQLite connections and replaces whole database files so that a crash leaves a
 * complete one behind. A Database owns its connection and a cache of statements; a caller gets one
 * from prepare, binds, steps, checks failed and then resets. A failed write inside a transaction
 * is remembered until commit, which then rolls back. File operations share one fault value, which
 * failures overwrite and successes leave alone. A new file arrives by stageCopy, then
 * installDatabaseFile once the target's connections are closed.
 */
#include "platform/database.h"
#include "platform/durability.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "common/utf8.h"

namespace engine {

namespace {

void probe(const char* what) {
    storageProbe(what);
}

// One value for the whole process, not one per database. It keeps the last failure until another
// replaces it, so it means something only right after an operation has reported failure.
StorageFault& fileFault() {
    static StorageFault fault = StorageFault::none;
    return fault;
}

// Hands `ok` back so a caller can record and return in one line. A failure that left errno at 0 is
// stored as EIO, so it still counts as a device error.
bool noteFileFault(bool ok, int err) {
    if (!ok) fileFault() = faultFromErrno(err == 0 ? EIO : err);
    return ok;
}

// A result code of SQLite, refined by the system's errno where SQLite folds several causes
// into one (a write that hit a file-size limit comes back as a plain I/O error).
StorageFault faultFromSqlite(int code, int systemErrno) {
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return StorageFault::none;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StorageFault::corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StorageFault::busy;
        case SQLITE_FULL:
            return StorageFault::full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return StorageFault::readOnly;
        // The errno tells why the open failed; cannotOpen is the answer only when the errno maps
        // to no fault.
        case SQLITE_CANTOPEN: {
            StorageFault f = faultFromErrno(systemErrno);
            return f == StorageFault::none ? StorageFault::cannotOpen : f;
        }
        // Only a full device or a read-only one is worth telling apart here; any other errno stays
        // a plain I/O fault.
        case SQLITE_IOERR: {
            StorageFault f = faultFromErrno(systemErrno);
            return f == StorageFault::full || f == StorageFault::readOnly ? f : StorageFault::io;
        }
        default:
            return StorageFault::io;
    }
}

// SQLite's URI form of a path: everything outside the unreserved set is percent-encoded, so a
// path can never smuggle query parameters into the URI.
std::string fileUri(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    // The bytes must be unsigned: a negative char would index outside `hex` below. A '?' (0x3F)
    // becomes "%3F", and a UTF-8 letter is encoded byte by byte, as C3 A9 to "%C3%A9".
    for (unsigned char c : file.string()) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A created or renamed file is an entry in its directory, so the new name lasts through a power
// cut only once the directory itself is flushed.
bool syncDirectoryOf(const std::filesystem::path& file) {
    return syncDirectory(file.parent_path());
}

// Looks at the name itself without following a symbolic link, so a dangling link still counts as
// taken.
bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

const char* const kSideSuffixes[] = {"-wal", "-journal", "-shm"};

}  // namespace

// ---- DbStatement -------------------------------------------------------------------------------

DbStatement::~DbStatement() {
    sqlite3_finalize(stmt_);
}

// A failed bind is remembered rather than returned, so calls can be chained; step then refuses to
// run until reset clears the mark.
DbStatement& DbStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

DbStatement& DbStatement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

DbStatement& DbStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may end before the
    // statement runs.
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        failed_ = true;
    return *this;
}

DbStatement& DbStatement::bind(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) failed_ = true;
    return *this;
}

// False means either the end or an error, so a loop over rows has to ask failed() afterwards, and
// before reset, which clears it.
bool DbStatement::step() {
    if (failed_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) failed_ = true;
    // A write outside a transaction is final once it is done: it reaches lasting storage now.
    if (rc == SQLITE_DONE && !sqlite3_stmt_readonly(stmt_) &&
        sqlite3_get_autocommit(sqlite3_db_handle(stmt_)))
        storageWritten();
    probe("statement");
    return false;
}

void DbStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

int DbStatement::columnCount() const {
    return sqlite3_column_count(stmt_);
}
bool DbStatement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
std::int64_t DbStatement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
double DbStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string DbStatement::columnText(int column) const {
    // The text is fetched before its byte count: the fetch converts the value to UTF-8, and the
    // count then refers to that form. SQL NULL reads as an empty string; columnIsNull tells the
    // two apart.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    // SQLite stores whatever bytes it is given; the game draws, compares and encodes text as
    // UTF-8, so a damaged row reads with its stray bytes as U+FFFD instead of stopping the game.
    const std::string_view stored(reinterpret_cast<const char*>(text),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    return utf8::valid(stored) ? std::string(stored) : utf8::mended(stored);
}

// ---- Database ----------------------------------------------------------------------------------

std::unique_ptr<Database> Database::open(const std::filesystem::path& file, Mode mode, StorageFault* fault) {
    sqlite3* handle = nullptr;
    int rc;
    if (mode == Mode::ReadOnly) {
        // immutable: the resource file never changes, so SQLite needs no lock and no side files
        // (the resource directory may not be writable).
        std::string uri = fileUri(std::filesystem::absolute(file)) + "?mode=ro&immutable=1";
        // Without SQLITE_OPEN_URI the query part would be taken as part of the file name.
        rc = sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        int flags = SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
        rc = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    }
    // SQLite usually hands back a handle even when opening fails. It carries the detailed error,
    // so it is read first, and it still has to be closed. A file that is not a database can pass
    // this point, since SQLite reads the header later; checkHealth finds that out.
    if (rc != SQLITE_OK) {
        if (fault)
            *fault = faultFromSqlite(handle ? sqlite3_extended_errcode(handle) : rc,
                                     handle ? sqlite3_system_errno(handle) : 0);
        sqlite3_close(handle);
        return nullptr;
    }
    if (mode != Mode::ReadOnly) sqlite3_busy_timeout(handle, kBusyWaitMs);
    if (fault) *fault = StorageFault::none;
    return std::unique_ptr<Database>(new Database(handle));
}

// Statements handed out by prepare belong to the cache, so pointers to them end with the
// connection.
Database::~Database() {
    cache_.clear();  // statements first: a connection with live statements does not close
    sqlite3_close(db_);
    probe("close");
}

bool Database::exec(std::string_view sql) {
    // A string_view need not end in a null byte, which sqlite3_exec requires, hence the copy.
    std::string text(sql);
    bool ok = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) noteFailedWrite();
    // A commit (or a write of its own) is what the player was told is kept.
    if (ok && !inTransaction()) storageWritten();
    probe("exec");
    return ok;
}

// Keeps the first failure of a transaction, the one commitFault reports; later ones may be mere
// consequences. It must be called before any other SQLite call can replace the connection's error
// code.
void Database::noteFailedWrite() {
    if (!inTransaction() || failedInTransaction_) return;
    failedInTransaction_ = true;
    transactionFault_ = lastFault();
}

// The exact text is the key, so equal text gives the same statement, and asking again resets it. A
// loop over rows must therefore not prepare its own SQL inside its body. Only the first statement
// of the text is compiled.
DbStatement* Database::prepare(std::string_view sql) {
    std::string key(sql);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second->reset();
        return it->second.get();
    }
    sqlite3_stmt* stmt = nullptr;
    // Text holding no statement, such as a lone comment, succeeds with a null `stmt`, so both are
    // checked.
    if (sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    auto [pos, inserted] = cache_.emplace(std::move(key), std::make_unique<DbStatement>(stmt));
    (void)inserted;
    return pos->second.get();
}

bool Database::beginTransaction() {
    failedInTransaction_ = false;
    transactionFault_ = StorageFault::none;
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the work. A call inside an open transaction fails, and exec marks the outer
    // one as failed, so its commit rolls back.
    return exec("BEGIN IMMEDIATE");
}
bool Database::commit() {
    if (failedInTransaction_) {
        // SQLite can end a transaction by itself after some errors, such as a full disk; a
        // ROLLBACK would then fail for want of one.
        if (inTransaction()) exec("ROLLBACK");
        failedInTransaction_ = false;
        return false;
    }
    if (exec("COMMIT")) return true;
    // Read before the ROLLBACK below, which would replace the connection's error code with its
    // own. A COMMIT refused as busy leaves the transaction open, so it has to be rolled back here.
    transactionFault_ = lastFault();
    if (inTransaction()) exec("ROLLBACK");
    failedInTransaction_ = false;
    return false;
}
bool Database::rollback() {
    const bool ok = exec("ROLLBACK");
    failedInTransaction_ = false;
    return ok;
}
bool Database::inTransaction() const {
    // Autocommit is off exactly while a transaction is open. Asking SQLite rather than keeping a
    // flag stays right when SQLite rolls back on its own.
    return sqlite3_get_autocommit(db_) == 0;
}

bool Database::useWriteAheadLog() {
    // Where files live in memory and are copied to lasting storage, the log's shared memory
    // has nothing to map: the rollback journal keeps the same promises there.
    if (!writeAheadLogAvailable()) return useRollbackJournalFull();
    DbStatement* s = prepare("PRAGMA journal_mode=WAL");
    if (!s) return false;
    bool wal = s->step() && s->columnText(0) == "wal";
    s->reset();
    return wal && exec("PRAGMA synchronous=NORMAL");
}

bool Database::useRollbackJournalFull() {
    DbStatement* s = prepare("PRAGMA journal_mode=DELETE");
    if (!s) return false;
    bool ok = s->step() && s->columnText(0) == "delete";
    s->reset();
    return ok && exec("PRAGMA synchronous=FULL");
}

// A healthy file gives exactly one row, "ok". Damage gives rows of messages, so three such rows,
// or no row at all, count as corrupt. A check that broke off reports its own error first, since
// its rows prove nothing.
StorageFault Database::checkHealth(bool full) {
    DbStatement* s = prepare(full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    if (!s) {
        StorageFault f = lastFault();
        return f == StorageFault::none ? StorageFault::corrupt : f;
    }
    int rows = 0;
    bool ok = true;
    while (s->step()) {
        ++rows;
        if (s->columnText(0) != "ok") ok = false;
    }
    StorageFault f = StorageFault::none;
    if (s->failed()) {
        f = lastFault();
        if (f == StorageFault::none) f = StorageFault::io;
    } else if (!ok || rows != 1) {
        f = StorageFault::corrupt;
    }
    s->reset();
    return f;
}

// Describes the connection's most recent call, so it is read straight after the failure.
StorageFault Database::lastFault() const {
    return faultFromSqlite(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
}

bool Database::tableExists(std::string_view table) {
    // The comparison is case-sensitive, though SQLite's own table names are not: "Items" is not
    // found as "items". A query that fails counts as no table.
    return queryInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?", table)
               .value_or(0) > 0;
}

std::vector<std::string> Database::tableNames() {
    std::vector<std::string> names;
    DbStatement* s = prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    if (!s) return names;
    while (s->step()) names.push_back(s->columnText(0));
    s->reset();
    return names;
}

std::string Database::errorMessage() const {
    return sqlite3_errmsg(db_);
}

// ---- Files -------------------------------------------------------------------------------------

std::filesystem::path sideFile(const std::filesystem::path& file, const char* suffix) {
    // Appended to the full name, never swapped for the extension: "save.db" gives "save.db-wal",
    // where SQLite looks for it.
    return std::filesystem::path(file.string() + suffix);
}

bool databaseFileExists(const std::filesystem::path& file) {
    return pathExists(file);
}

bool ensureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Judged by the outcome, because create_directories also returns false for a directory that
    // was already there. A plain file under that name gives false.
    return std::filesystem::is_directory(dir, ec);
}

// The two paths must name different files, since `to` is emptied before the first read. A failure
// midway leaves a partial `to`, which the caller has to remove, as stageCopy does.
bool copyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return noteFileFault(false, errno);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        // Saved at once, because close may overwrite errno.
        const int err = errno;
        ::close(in);
        return noteFileFault(false, err);
    }
    bool ok = true;
    int err = 0;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            err = errno;
            break;
        }
        if (n == 0) break;
        // A write may take less than asked: of 65536 bytes it may accept 40000, and the next turn
        // sends the other 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            // A write of 0 bytes makes no progress and would loop forever, so it is treated as a
            // full device.
            if (w <= 0) {
                ok = false;
                err = w < 0 ? errno : ENOSPC;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    // The contents are flushed before the directory. From here on each step records its error only
    // when nothing failed earlier, so the first cause is kept, while both files are closed in any
    // case.
    if (ok && ::fsync(out) != 0) ok = false, err = errno;
    if (::close(out) != 0 && ok) ok = false, err = errno;
    ::close(in);
    if (ok && !syncDirectoryOf(to)) ok = false, err = errno;
    probe("copy");
    return noteFileFault(ok, err);
}

// The rename works only within one file system, so `from` should lie beside `to`, as stageCopy
// places it.
bool replaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
    bool ok = std::rename(from.c_str(), to.c_str()) == 0;
    int err = ok ? 0 : errno;
    // False can also mean that the rename took place but flushing the directory failed; `from` is
    // then already gone.
    if (ok && !syncDirectoryOf(to)) ok = false, err = errno;
    probe("rename");
    return noteFileFault(ok, err);
}

std::optional<std::filesystem::path> stageCopy(const std::filesystem::path& from,
                                               const std::filesystem::path& target) {
    std::string pattern = target.string() + ".new-XXXXXX";
    // mkostemp writes the chosen letters over the X's, so it needs a writable buffer ending in a
    // null byte. It also creates the file, which reserves the name against other processes.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        noteFileFault(false, errno);
        return std::nullopt;
    }
    ::close(fd);
    const std::filesystem::path staged(name.data());
    if (!copyFileDurably(from, staged)) {
        // Held across the clean-up, so lastFileFault still tells why the copy failed.
        const StorageFault f = lastFileFault();
        removeDatabaseFile(staged);
        fileFault() = f;
        return std::nullopt;
    }
    return staged;
}

void removeStagedCopies(const std::filesystem::path& target) {
    // The prefix also matches side files of a staged copy, and a copy still being made, so this
    // belongs before any staging for the same target.
    const std::string prefix = target.filename().string() + ".new";
    std::error_code ec;
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // Names are gathered first, as deleting while the directory is being read may make the
    // iteration skip or repeat entries.
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) leftovers.push_back(entry.path());
    for (const auto& p : leftovers) std::filesystem::remove(p, ec);
    if (!leftovers.empty()) probe("remove");
}

bool installDatabaseFile(const std::filesystem::path& staged, const std::filesystem::path& target) {
    bool logs = false;
    for (const char* suffix : {"-wal", "-journal"}) logs = logs || pathExists(sideFile(target, suffix));
    if (logs) {
        // With `target` present, its log may hold commits not yet in the main file, so replacing
        // it would lose them or mix them into the new one. With `target` gone, the log has no
        // owner and can be moved aside.
        if (pathExists(target)) {
            fileFault() = StorageFault::busy;
            return false;
        }
        if (!moveDatabaseAside(target)) return false;
    }
    std::error_code ec;
    // The -shm file is just an index that SQLite rebuilds from the log, so it is deleted rather
    // than kept.
    std::filesystem::remove(sideFile(target, "-shm"), ec);
    return replaceFileAtomically(staged, target);
}

StorageFault lastFileFault() {
    return fileFault();
}

void restoreFileFault(StorageFault fault) {
    fileFault() = fault;
}

bool removeDatabaseFile(const std::filesystem::path& file) {
    // The main file goes first: a journal left without its database is harmless, while a fresh
    // file that finds an old hot journal beside it would be rolled back into garbage. Callers
    // therefore also clear the side files before placing a new file under this name.
    bool ok = true;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // Removing a missing file is no failure; what counts is that the name is free afterwards.
    if (pathExists(file)) ok = false;
    for (const char* suffix : kSideSuffixes) {
        std::filesystem::remove(sideFile(file, suffix), ec);
        if (pathExists(sideFile(file, suffix))) ok = false;
    }
    probe("remove");
    return ok;
}

std::optional<std::filesystem::path> moveDatabaseAside(const std::filesystem::path& file) {
    std::filesystem::path target;
    // A number is free only when neither the main name nor any side name uses it. If just
    // "x.db.broken-1-wal" remains, the result is "x.db.broken-2", so an old log never ends up
    // beside another database.
    for (int n = 1;; ++n) {
        target = std::filesystem::path(file.string() + ".broken-" + std::to_string(n));
        bool taken = pathExists(target);
        for (const char* suffix : kSideSuffixes) taken = taken || pathExists(sideFile(target, suffix));
        if (!taken) break;
    }
    // The main file may be missing, as when installDatabaseFile clears logs without an owner; the
    // side files still move.
    if (pathExists(file) && std::rename(file.c_str(), target.c_str()) != 0) {
        noteFileFault(false, errno);
        return std::nullopt;
    }
    for (const char* suffix : kSideSuffixes) {
        if (pathExists(sideFile(file, suffix)) &&
            std::rename(sideFile(file, suffix).c_str(), sideFile(target, suffix).c_str()) != 0) {
            noteFileFault(false, errno);
            return std::nullopt;
        }
    }
    syncDirectoryOf(file);
    probe("moveAside");
    return target;
}

}  // namespace engine
