#include "platform/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace engine {

namespace {

std::function<void(const char*)>& probeSlot() {
    static std::function<void(const char*)> probe;
    return probe;
}

void probe(const char* what) {
    if (auto& p = probeSlot()) p(what);
}

// SQLite's URI form of a path: everything outside the unreserved set is percent-encoded, so a
// path can never smuggle query parameters into the URI.
std::string fileUri(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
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

bool syncDirectoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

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

DbStatement& DbStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

DbStatement& DbStatement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

DbStatement& DbStatement::bind(int index, std::string_view text) {
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        failed_ = true;
    return *this;
}

DbStatement& DbStatement::bind(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) failed_ = true;
    return *this;
}

bool DbStatement::step() {
    if (failed_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) failed_ = true;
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
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// ---- Database ----------------------------------------------------------------------------------

std::unique_ptr<Database> Database::open(const std::filesystem::path& file, Mode mode) {
    sqlite3* handle = nullptr;
    int rc;
    if (mode == Mode::ReadOnly) {
        // immutable: the resource file never changes, so SQLite needs no lock and no side files
        // (the resource directory may not be writable).
        std::string uri = fileUri(std::filesystem::absolute(file)) + "?mode=ro&immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        int flags = SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
        rc = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(handle);
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(handle));
}

Database::~Database() {
    cache_.clear();  // statements first: a connection with live statements does not close
    sqlite3_close(db_);
    probe("close");
}

bool Database::exec(std::string_view sql) {
    std::string text(sql);
    bool ok = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    probe("exec");
    return ok;
}

DbStatement* Database::prepare(std::string_view sql) {
    std::string key(sql);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second->reset();
        return it->second.get();
    }
    sqlite3_stmt* stmt = nullptr;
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
    return exec("BEGIN IMMEDIATE");
}
bool Database::commit() {
    return exec("COMMIT");
}
bool Database::rollback() {
    return exec("ROLLBACK");
}
bool Database::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

bool Database::useWriteAheadLog() {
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

bool Database::checkIntegrity(bool full) {
    DbStatement* s = prepare(full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    if (!s) return false;
    int rows = 0;
    bool ok = true;
    while (s->step()) {
        ++rows;
        if (s->columnText(0) != "ok") ok = false;
    }
    ok = ok && rows == 1 && !s->failed();
    s->reset();
    return ok;
}

bool Database::tableExists(std::string_view table) {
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
    return std::filesystem::path(file.string() + suffix);
}

bool databaseFileExists(const std::filesystem::path& file) {
    return pathExists(file);
}

bool ensureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

bool copyFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ok = ok && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    ok = ok && syncDirectoryOf(to);
    probe("copy");
    return ok;
}

bool replaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
    bool ok = std::rename(from.c_str(), to.c_str()) == 0;
    ok = ok && syncDirectoryOf(to);
    probe("rename");
    return ok;
}

bool removeDatabaseFile(const std::filesystem::path& file) {
    // The main file goes first: a journal left without its database is harmless, while a fresh
    // file that finds an old hot journal beside it would be rolled back into garbage. Callers
    // therefore also clear the side files before placing a new file under this name.
    bool ok = true;
    std::error_code ec;
    std::filesystem::remove(file, ec);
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
    for (int n = 1;; ++n) {
        target = std::filesystem::path(file.string() + ".broken-" + std::to_string(n));
        bool taken = pathExists(target);
        for (const char* suffix : kSideSuffixes) taken = taken || pathExists(sideFile(target, suffix));
        if (!taken) break;
    }
    if (pathExists(file) && std::rename(file.c_str(), target.c_str()) != 0) return std::nullopt;
    for (const char* suffix : kSideSuffixes) {
        if (pathExists(sideFile(file, suffix)) &&
            std::rename(sideFile(file, suffix).c_str(), sideFile(target, suffix).c_str()) != 0)
            return std::nullopt;
    }
    syncDirectoryOf(file);
    probe("moveAside");
    return target;
}

void setDatabaseProbe(std::function<void(const char* what)> p) {
    probeSlot() = std::move(p);
}

}  // namespace engine
