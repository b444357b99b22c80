/*
 * Opens the player's working copy of the game database and answers the game's questions about
 * settings, packs, levels, words, themes and coins through one shared connection, `conn_`. The
 * start checks the shipped file, locks the data directory, copies the file on a first start, opens
 * and checks the working copy, pays coins still owed and then hands over to the upgrade.
 * Operations run SQL on `conn_` and, while it is closed, do nothing or give an empty or zero
 * answer, so openAllDB has to come first. Faults during the start are thrown as fatal errors with
 * a log line and a text for the player, while later ones are mostly reported through return values
 * and stderr.
 */
#include "scripts/data/db.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "common/jsonNumber.h"
#include "platform/database.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace zorvel {

namespace {

// The shipped and the working copy share this name; only their directories differ.
constexpr const char* kDbFile = "zorvel.db";
// Held by the running game for its whole life; a second copy finds it taken.
constexpr const char* kLockFile = "zorvel.lock";

// Tables every version of the game's database has; without them a file is not ours.
constexpr const char* kEssentialTables[] = {"settings", "pack", "level", "word", "achievements"};

// Reads columns by position with a running index, so a caller's SELECT must list id, pack (only
// with `withPack`), level, open, loadData, completed and name in exactly this order.
LevelRow levelFrom(const engine::DbStatement& s, bool withPack) {
    LevelRow row;
    int c = 0;
    row.id = static_cast<int>(s.columnInt(c++));
    if (withPack) row.pack = static_cast<int>(s.columnInt(c++));
    row.level = static_cast<int>(s.columnInt(c++));
    row.open = static_cast<int>(s.columnInt(c++));
    // A NULL column leaves loadData without a value, which keeps "nothing saved" apart from an
    // empty saved text. The index moves on separately below, so the later columns line up in both
    // cases.
    if (!s.columnIsNull(c)) row.loadData = s.columnText(c);
    ++c;
    row.completed = static_cast<int>(s.columnInt(c++));
    row.name = s.columnText(c++);
    return row;
}

}  // namespace

int dailyWordTiles(const std::string& word) {
    // Whole-number form of ceil((bytes / G_LNG_MULT) / G_MAX_SLOG_LENGTH): a half letter (a space
    // among two-byte letters) still rounds up, a whole quotient stays whole.
    const int bytesPerTile = G_LNG_MULT * G_MAX_SLOG_LENGTH;
    // Adding bytesPerTile - 1 before the division rounds up. With 6 bytes a tile, 12 bytes give 17
    // / 6 = 2 tiles, 13 bytes give 18 / 6 = 3, and an empty word gives 0.
    return static_cast<int>((word.size() + bytesPerTile - 1) / bytesPerTile);
}

int dailyWordTiles(const DailyWord& word) {
    if (word.slogs.empty()) return dailyWordTiles(word.word);
    // The stars separate syllables, so there is one tile more than there are stars: "ба*нан" has
    // one star and takes 2 tiles.
    return 1 + static_cast<int>(std::count(word.slogs.begin(), word.slogs.end(), '*'));
}

// Stops at the first word that does not fit instead of looking for a shorter one later. With a
// limit of 10 and words of 4, 5, 3 and 1 tiles the sums run 4, 9, 12, so two words stay and the
// last is dropped although it would fit. The result is empty when the first word alone is over the
// limit.
std::vector<DailyWord> fitDailyWords(const std::vector<DailyWord>& drawn) {
    std::vector<DailyWord> kept;
    int tiles = 0;
    for (const DailyWord& word : drawn) {
        tiles += dailyWordTiles(word);
        if (tiles > G_MAX_SLOGS_AT_FIELD) break;
        kept.push_back(word);
    }
    return kept;
}

// Wraps each word without syllables, so its tiles are counted by length, and leaves the cut itself
// to the overload above.
std::vector<std::string> fitDailyWords(const std::vector<std::string>& drawn) {
    std::vector<DailyWord> words;
    for (const std::string& word : drawn) words.push_back({word, ""});
    std::vector<std::string> kept;
    for (const DailyWord& word : fitDailyWords(words)) kept.push_back(word.word);
    return kept;
}

// These are defaulted here and not in the header because `conn_` is a unique_ptr to
// engine::Database, which the header only declares; destroying or moving it needs the complete
// type.
Db::Db() = default;
Db::~Db() = default;
Db::Db(Db&&) noexcept = default;
Db& Db::operator=(Db&&) noexcept = default;

std::filesystem::path Db::shippedPath() const {
    return shippedOverride_ ? *shippedOverride_ : engine::sys().resourcePath(kDbFile);
}

std::filesystem::path Db::workingPath() const {
    return workingOverride_ ? *workingOverride_ : engine::sys().documentsDir() / kDbFile;
}

// Pins both paths together. The lock, the staged copies and the record of owed coins follow the
// working path, so a change while the database is open would separate them from the open file.
void Db::setPaths(std::filesystem::path shipped, std::filesystem::path working) {
    shippedOverride_ = std::move(shipped);
    workingOverride_ = std::move(working);
}

// ---- Start and end -----------------------------------------------------------------------------

namespace {

// The player's text for a stop, from the text table; the log line when the table itself is not
// there (a broken install, or tests without assets).
std::string playerTextFor(const char* key, const std::filesystem::path& dir, const std::string& fallback) {
    // This runs while another error is being built, so a text table that cannot be loaded must not
    // replace that error with its own; the exception ends here and the fallback is used.
    try {
        std::string text = translations().get(key);
        // An unknown key gives an empty text, not an exception, so it needs its own way to the
        // fallback.
        if (text.empty()) return fallback;
        const std::string mark = "{dir}";
        if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), dir.string());
        return text;
    } catch (const std::exception&) {
        return fallback;
    }
}

// Several faults share a text, so the player may read the same message for corrupt and io; the log
// line still tells them apart through describeFault.
const char* textKeyFor(engine::StorageFault fault) {
    switch (fault) {
        case engine::StorageFault::full:
            return "StorageFull";
        case engine::StorageFault::readOnly:
            return "StorageReadOnly";
        case engine::StorageFault::busy:
            return "StorageBusy";
        case engine::StorageFault::corrupt:
        case engine::StorageFault::io:
            return "StorageFailed";
        case engine::StorageFault::none:
        case engine::StorageFault::cannotOpen:
            break;
    }
    return "StorageCannotOpen";
}

std::string logLine(const std::filesystem::path& dir, const std::string& what, engine::StorageFault fault) {
    return what + " in " + dir.string() + ": " + engine::describeFault(fault);
}

}  // namespace

// The base class is initialised before the members, so `d` is still whole when the log line and
// the player's text are made from it; only afterwards is it moved into `dir`.
StorageError::StorageError(engine::StorageFault f, std::filesystem::path d, const std::string& what)
    : engine::FatalError(logLine(d, what, f), playerTextFor(textKeyFor(f), d, logLine(d, what, f))),
      fault(f),
      dir(std::move(d)) {}

StorageError::StorageError(const std::string& log, const std::string& playerText, std::filesystem::path d)
    : engine::FatalError(log, playerText), fault(engine::StorageFault::none), dir(std::move(d)) {}

// Goes through the private constructor, which sets the fault to none, since nothing is wrong with
// the storage. Callers tell this case by otherCopyRunning.
StorageError StorageError::alreadyRunning(std::filesystem::path dir) {
    const std::string log = "the game is already running with the data directory " + dir.string();
    StorageError e(log, playerTextFor("AlreadyRunning", dir, log), dir);
    e.otherCopyRunning = true;
    return e;
}

namespace {
// A function because the constructor below needs the same line twice in its initialiser list: as
// the log text and as the fallback for the player's text.
std::string damagedInstallLog(const std::filesystem::path& shippedFile, engine::StorageFault fault) {
    return "the game's own files are damaged: " + shippedFile.string() + ": " + engine::describeFault(fault) +
           "; reinstall the game";
}
}  // namespace

DamagedInstallError::DamagedInstallError(const std::filesystem::path& shippedFile, engine::StorageFault fault)
    : engine::FatalError(
          damagedInstallLog(shippedFile, fault),
          playerTextFor("InstallDamaged", shippedFile.parent_path(), damagedInstallLog(shippedFile, fault))) {
}

// Closes the connection before throwing, so a caller that catches the error finds isOpen() false
// and not a half-checked database.
void Db::stop(engine::StorageFault fault, const std::string& what) {
    conn_.reset();
    // A fault of none is how alreadyRunning is marked, so a failure whose cause was not recorded
    // is reported as io instead.
    if (fault == engine::StorageFault::none) fault = engine::StorageFault::io;
    throw StorageError(fault, workingPath().parent_path(), what);
}

void Db::lockDataDirectory() {
    const std::filesystem::path dir = workingPath().parent_path();
    std::error_code ec;
    // The error code is not tested by itself: what counts is whether the directory exists
    // afterwards. The code only supplies the reason when it does not.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
        stop(engine::faultFromErrno(ec.value()), "cannot create the data directory");
    // One game per data directory: a second copy leaves before it touches anything.
    int lockErr = 0;
    switch (engine::lockDirectory(dir / kLockFile, &lockErr)) {
        case engine::LockResult::held:
            return;
        case engine::LockResult::heldByOther:
            throw StorageError::alreadyRunning(dir);
        case engine::LockResult::failed:
            stop(engine::faultFromErrno(lockErr), "cannot lock the data directory");
    }
}

// The order of the steps matters: the shipped file is judged before the player's directory is
// touched, the lock is taken before anything there is removed or copied, and debts are paid before
// the upgrade. `shipped` stays open to the end because the upgrade reads from it.
void Db::openAllDB() {
    closeAllDB();
    const std::filesystem::path shippedFile = shippedPath();
    const std::filesystem::path working = workingPath();
    const std::filesystem::path dir = working.parent_path();
    if (!engine::databaseFileExists(shippedFile))
        throw engine::MissingAssetError("missing asset: " + shippedFile.string());
    // The shipped file is read-only and the same on every start; checked whole before anything is
    // copied from it, a damaged install never passes for damaged progress (set aside, start after
    // start, with the player's directory blamed).
    engine::StorageFault shippedFault = engine::StorageFault::none;
    auto shipped = engine::Database::open(shippedFile, engine::Database::Mode::ReadOnly, &shippedFault);
    if (shipped) shippedFault = shipped->checkHealth(true);
    // Tables are looked up only in a file that passed the health check, so a fault found there is
    // not overwritten by corrupt.
    if (shipped && shippedFault == engine::StorageFault::none)
        for (const char* table : kEssentialTables)
            if (!shipped->tableExists(table)) shippedFault = engine::StorageFault::corrupt;
    // An open that fails without naming a fault leaves shippedFault at none; it is reported as
    // corrupt so that the error still carries a cause.
    if (!shipped || shippedFault != engine::StorageFault::none)
        throw DamagedInstallError(shippedFile, shippedFault == engine::StorageFault::none
                                                   ? engine::StorageFault::corrupt
                                                   : shippedFault);

    // Must come before the clean-up below: without the lock, a staged file could belong to another
    // running copy that is still writing it.
    lockDataDirectory();
    // Whatever an interrupted upgrade or first copy left behind is incomplete by construction.
    engine::removeStagedCopies(working);

    // Does nothing to an existing working file, even a damaged one; the check in openWorking
    // decides what happens to that.
    if (!copyDB()) stop(engine::lastFileFault(), "cannot copy the game's database");
    engine::StorageFault fault = openWorking();
    if (fault == engine::StorageFault::corrupt) {
        // Unreadable progress is kept for whoever wants to rescue it, and the game starts afresh.
        // Only a file that SQLite itself calls damaged goes: a full disk, a lock or a failing
        // device says nothing about the data, which then stays where it is.
        conn_.reset();
        // The damaged file has to leave the working name before the fresh copy is put there, and a
        // failure here stops the start instead of copying over the player's data.
        if (!engine::moveDatabaseAside(working))
            stop(engine::lastFileFault(), "cannot set a damaged database aside");
        if (!installFreshCopy()) stop(engine::lastFileFault(), "cannot copy the game's database");
        // The second try gets no further replacement, so a fresh copy that also fails ends the
        // start below and cannot lead to a loop of moving files aside.
        fault = openWorking();
    }
    // Corrupt at this point concerns the new copy of a file that passed its own check, not the
    // player's old progress, so it is reported as io.
    if (fault != engine::StorageFault::none)
        stop(fault == engine::StorageFault::corrupt ? engine::StorageFault::io : fault,
             "cannot use the database");
    // Before an upgrade, which carries only the settings the shipped file knows.
    loadOwedCoins();
    // The result may be ignored: when paying fails, the debt stays in `owed_` and in its file for
    // a later try.
    payOwedCoins();
    upgradeIfNeeded(*shipped);
}

void Db::closeAllDB() {
    conn_.reset();
}

// The existence test comes first and short-circuits, so progress already stored is not replaced by
// the shipped file.
bool Db::copyDB() {
    return engine::databaseFileExists(workingPath()) || installFreshCopy();
}

// Places a byte copy of the shipped file under the working name without ever exposing a
// half-written file there.
bool Db::installFreshCopy() {
    // The copy is first made under a staged name and then installed under the working one. An
    // interruption in between leaves a staged file, which the next start removes, and not a
    // partial database that would pass for the player's.
    const std::filesystem::path working = workingPath();
    auto staged = engine::stageCopy(shippedPath(), working);
    if (!staged) return false;
    if (engine::installDatabaseFile(*staged, working)) return true;
    const engine::StorageFault fault = engine::lastFileFault();
    engine::removeDatabaseFile(*staged);
    engine::restoreFileFault(fault);  // the install's fault, not the clean-up's
    return false;
}

// Leaves `conn_` set only when the file opened and passed its checks. On a fault it is closed
// again, which also lets openAllDB move the file aside.
engine::StorageFault Db::openWorking() {
    engine::StorageFault fault = engine::StorageFault::none;
    conn_ = engine::Database::open(workingPath(), engine::Database::Mode::ReadWrite, &fault);
    // Callers take none for success, so an open that failed without a named fault must not return
    // it.
    if (!conn_) return fault == engine::StorageFault::none ? engine::StorageFault::cannotOpen : fault;
    fault = checkWorkingCopy();
    if (fault != engine::StorageFault::none) conn_.reset();
    return fault;
}

// Checked before anything is written, so a file that is moved aside stays as it was found.
engine::StorageFault Db::checkWorkingCopy() {
    engine::Database& candidate = *conn_;
    if (auto fault = candidate.checkHealth(); fault != engine::StorageFault::none) return fault;
    // Without these tables a file is not ours, whatever else it holds.
    for (const char* table : kEssentialTables)
        if (!candidate.tableExists(table)) return engine::StorageFault::corrupt;
    // The first step that may write to the file, hence after the health and table checks.
    if (!candidate.useWriteAheadLog()) {
        engine::StorageFault fault = candidate.lastFault();
        if (fault != engine::StorageFault::none) return fault;
        // SQLite keeps the old journal mode, without an error, where it cannot create the log.
        return ::access(workingPath().parent_path().c_str(), W_OK) != 0 ? engine::StorageFault::readOnly
                                                                        : engine::StorageFault::io;
    }
    return engine::StorageFault::none;
}

// A file of the current content version should have everything the shipped one has; where a
// table is missing its progress is carried into a fresh copy, as an upgrade carries it.
bool Db::lacksShippedTable(engine::Database& shipped) {
    // Looks in one direction only: a table that exists in the working copy but not in the shipped
    // file makes no difference.
    for (const std::string& table : shipped.tableNames())
        if (!conn_->tableExists(table)) return true;
    return false;
}

// ---- Settings ----------------------------------------------------------------------------------

std::int64_t Db::readOneValueFromSettingsTbl(const std::string& name) {
    if (!conn_) return 0;
    // A name without a row reads as 0, the same as a stored 0; callers cannot tell the two apart.
    // payOwedCoins relies on this when no debt has been paid yet.
    return conn_->queryInt("SELECT value FROM settings WHERE name = ?", name).value_or(0);
}

bool Db::writeOneValueToSettingsTbl(const std::string& name, std::int64_t value) {
    // UPDATE changes existing rows only, so a setting whose name is not in the table is not added
    // by this call.
    return conn_ && conn_->run("UPDATE settings SET value = ? WHERE name = ?", value, name);
}

Settings Db::readAllValueFromSettingsTable() {
    Settings values;
    if (!conn_) return values;
    engine::DbStatement* s = conn_->prepare("SELECT name, value FROM settings");
    if (!s) return values;
    while (s->step()) values[s->columnText(0)] = s->columnInt(1);
    s->reset();
    return values;
}

// ---- Packs -------------------------------------------------------------------------------------

void Db::openPack(int pack) {
    if (conn_) conn_->run("UPDATE pack SET open = 1 WHERE id = ?", pack);
}

// Clears `open` while setting `completed`, so a finished pack no longer counts as open.
// cheatOpenPacks leaves `completed` alone, so after it a pack may carry both flags.
void Db::completedPack(int pack) {
    if (conn_) conn_->run("UPDATE pack SET completed = 1, open = 0 WHERE id = ?", pack);
}

void Db::cheatOpenPacks() {
    if (conn_) conn_->run("UPDATE pack SET open = 1");
}

std::vector<PackRow> Db::readPackAllString() {
    std::vector<PackRow> packs;
    if (!conn_) return packs;
    // SQL promises no order without ORDER BY, and callers take element i for pack i + 1.
    engine::DbStatement* s = conn_->prepare("SELECT id, name, open, completed FROM pack ORDER BY id");
    if (!s) return packs;
    while (s->step())
        packs.push_back({.id = static_cast<int>(s->columnInt(0)),
                         .name = s->columnText(1),
                         .open = static_cast<int>(s->columnInt(2)),
                         .completed = static_cast<int>(s->columnInt(3))});
    s->reset();
    return packs;
}

// ---- Levels ------------------------------------------------------------------------------------

void Db::openLevel(int pack, int level) {
    if (conn_) conn_->run("UPDATE level SET open = 1 WHERE pack = ? AND level = ?", pack, level);
}

// As with packs, completing a level closes it in the same statement, so the two flags cannot be
// stored half changed.
void Db::completeLevel(int pack, int level) {
    if (conn_)
        conn_->run("UPDATE level SET completed = 1, open = 0 WHERE pack = ? AND level = ?", pack, level);
}

void Db::cheatOpenLevels() {
    if (conn_) conn_->run("UPDATE level SET open = 1");
}

int Db::countCompletedLevels() {
    if (!conn_) return 0;
    return static_cast<int>(conn_->queryInt("SELECT COUNT(*) FROM level WHERE completed = 1").value_or(0));
}

std::vector<int> Db::readLevelsAtPack() {
    std::vector<int> counts;
    if (!conn_) return counts;
    engine::DbStatement* s = conn_->prepare("SELECT pack, COUNT(*) FROM level GROUP BY pack ORDER BY pack");
    if (!s) return counts;
    // Indexed by pack number, so a pack without rows counts 0 levels instead of shifting every
    // later pack down by one; numbers no pack list could hold are left out.
    constexpr std::int64_t kMostPacks = 10000;
    // Rows (1, 20) and (3, 15) give {20, 0, 15}: pack 3 resizes the list to three elements and the
    // gap at pack 2 is filled with 0.
    while (s->step()) {
        const std::int64_t pack = s->columnInt(0);
        // Runs before the number is used as a size and an index: 0 or less would index before the
        // start of the list, and a huge stray value would ask for a huge allocation.
        if (pack < 1 || pack > kMostPacks) continue;
        if (counts.size() < static_cast<size_t>(pack)) counts.resize(static_cast<size_t>(pack), 0);
        counts[static_cast<size_t>(pack - 1)] = static_cast<int>(s->columnInt(1));
    }
    s->reset();
    return counts;
}

std::vector<LevelRow> Db::readLevelAllStringWherePack(int pack) {
    std::vector<LevelRow> levels;
    if (!conn_) return levels;
    engine::DbStatement* s = conn_->prepare(
        "SELECT id, level, open, loadData, completed, name FROM level WHERE pack = ? ORDER BY level");
    if (!s) return levels;
    s->bind(1, pack);
    while (s->step()) levels.push_back(levelFrom(*s, false));
    s->reset();
    // The query does not select the pack, since it is the same for all rows, so levelFrom leaves
    // it at 0 and it is filled in here.
    for (LevelRow& row : levels) row.pack = pack;
    return levels;
}

std::vector<LevelRow> Db::readLevelAllString() {
    std::vector<LevelRow> levels;
    if (!conn_) return levels;
    engine::DbStatement* s = conn_->prepare(
        "SELECT id, pack, level, open, loadData, completed, name FROM level ORDER BY pack, level");
    if (!s) return levels;
    while (s->step()) levels.push_back(levelFrom(*s, true));
    s->reset();
    return levels;
}

// Gives nothing for a closed database, a level without a row and a NULL column alike; an empty
// stored text comes back as a value.
std::optional<std::string> Db::getLoadData(int pack, int level) {
    if (!conn_) return std::nullopt;
    engine::DbStatement* s = conn_->prepare("SELECT loadData FROM level WHERE pack = ? AND level = ?");
    if (!s) return std::nullopt;
    s->bindAll(pack, level);
    std::optional<std::string> data;
    if (s->step() && !s->columnIsNull(0)) data = s->columnText(0);
    // The statement was stepped just once and may not have reached its end. In SQLite an
    // unfinished SELECT keeps its read transaction open until it is reset, so the text is taken
    // first and the statement reset before returning.
    s->reset();
    return data;
}

bool Db::setLoadData(int pack, int level, const std::string& data) {
    if (!conn_) return false;
    if (conn_->run("UPDATE level SET loadData = ? WHERE pack = ? AND level = ?", data, pack, level))
        return true;
    std::fprintf(stderr, "zorvel: the saved state of pack %d level %d was not stored: %s\n", pack, level,
                 engine::describeFault(conn_->lastFault()));
    return false;
}

// ---- Words -------------------------------------------------------------------------------------

LevelWords Db::readWordsForLevel(int pack, int level, const std::string& gameType, int themeId) {
    LevelWords out;
    if (!conn_) return out;
    // The daily puzzle uses only `themeId`; any other game type falls through to the level's own
    // words, found by pack and level.
    if (gameType == kDailyPuzzleName) {
        std::vector<DailyWord> all;
        // A copy from before theme words had syllables has no column for them.
        engine::DbStatement* s =
            conn_->prepare("SELECT word, slogs FROM themesWords WHERE themeId = ? ORDER BY rowid");
        // Remembers which query is in use, because the fallback has no column 1 to read.
        const bool withSlogs = s != nullptr;
        if (!s) s = conn_->prepare("SELECT word FROM themesWords WHERE themeId = ? ORDER BY rowid");
        if (!s) return out;
        s->bind(1, themeId);
        while (s->step()) {
            DailyWord word{s->columnText(0), ""};
            if (withSlogs && !s->columnIsNull(1)) word.slogs = s->columnText(1);
            // Syllables that do not join to the word would show tiles of another word.
            std::string joined = word.slogs;
            // The check removes the separators and compares: "ба*нан" becomes "банан" and matches.
            // On a mismatch the syllables are cleared, and the word is then counted by its length.
            std::erase(joined, '*');
            if (joined != word.word) word.slogs.clear();
            all.push_back(std::move(word));
        }
        s->reset();
        // At most 10 in random order: a partial shuffle with the game's one seeded source.
        const size_t take = std::min<size_t>(10, all.size());
        auto& random = engine::sys().random();
        // Step i swaps a word from the positions i to the end into place i, so earlier picks are
        // not touched and no row is drawn twice. With 30 words, step 9 draws from positions 9 to
        // 29. An empty theme gives `take` 0 and skips the loop, so no empty range is asked for.
        for (size_t i = 0; i < take; ++i) {
            size_t j =
                static_cast<size_t>(random.nextInt(static_cast<int>(i), static_cast<int>(all.size()) - 1));
            std::swap(all[i], all[j]);
        }
        // Everything behind the drawn part is cut off before the tile limit is applied; otherwise
        // fitDailyWords could go on into words that were not drawn.
        all.resize(take);
        const std::vector<DailyWord> kept = fitDailyWords(all);
        // `slogs` is either left empty or gets one element per word, with an empty text for a word
        // without syllables, so its indexes match those of `words`.
        const bool anySlogs =
            std::any_of(kept.begin(), kept.end(), [](const DailyWord& w) { return !w.slogs.empty(); });
        for (const DailyWord& word : kept) {
            out.words.push_back(word.word);
            if (anySlogs) out.slogs.push_back(word.slogs);
        }
        return out;
    }
    engine::DbStatement* s = conn_->prepare(
        "SELECT word, imgX, imgY, slogs FROM word WHERE pack = ? AND level = ? ORDER BY rowid");
    if (!s) return out;
    s->bindAll(pack, level);
    // Each row adds one element to all four lists, which keeps them equal in length and lets one
    // index address a word, its position and its syllables.
    while (s->step()) {
        out.words.push_back(s->columnText(0));
        out.imgX.push_back(s->columnDouble(1));
        out.imgY.push_back(s->columnDouble(2));
        out.slogs.push_back(s->columnText(3));
    }
    s->reset();
    return out;
}

// ---- Themes ------------------------------------------------------------------------------------

ThemeDraw Db::readRandomThemeId() {
    ThemeDraw draw;
    if (!conn_) return draw;
    // The reset runs only when the count of unused themes is 0, as && skips it otherwise. With an
    // empty table it changes no row, and the draw ends below with id 0 because there are no
    // candidates.
    if (conn_->queryInt("SELECT COUNT(*) FROM themes WHERE used = 0").value_or(0) == 0 &&
        !conn_->run("UPDATE themes SET used = 0")) {
        std::fprintf(stderr, "zorvel: a new cycle of daily themes was not stored: %s\n",
                     engine::describeFault(conn_->lastFault()));
        return draw;
    }
    std::vector<ThemeDraw> candidates;
    engine::DbStatement* s =
        conn_->prepare("SELECT id, name, description FROM themes WHERE used = 0 ORDER BY id");
    if (!s) return draw;
    while (s->step())
        candidates.push_back({.id = static_cast<int>(s->columnInt(0)),
                              .name = s->columnText(1),
                              .description = s->columnText(2)});
    // The rows are collected and the SELECT is finished before the UPDATE below writes to the same
    // table.
    s->reset();
    if (candidates.empty()) return draw;
    draw = candidates[static_cast<size_t>(
        engine::sys().random().nextInt(0, static_cast<int>(candidates.size()) - 1))];
    // The drawn theme is returned even if this write fails, so the player still gets a puzzle;
    // markedUsed tells the caller that the draw was not recorded.
    draw.markedUsed = conn_->run("UPDATE themes SET used = 1 WHERE id = ?", draw.id);
    if (!draw.markedUsed)
        std::fprintf(stderr, "zorvel: daily theme %d was not marked used and may come again: %s\n", draw.id,
                     engine::describeFault(conn_->lastFault()));
    return draw;
}

std::map<int, std::string> Db::readThemesWithId() {
    std::map<int, std::string> themes;
    if (!conn_) return themes;
    engine::DbStatement* s = conn_->prepare("SELECT id, name FROM themes");
    if (!s) return themes;
    while (s->step()) themes[static_cast<int>(s->columnInt(0))] = s->columnText(1);
    s->reset();
    return themes;
}

std::vector<ThemeRow> Db::readAllValueFromThemesTable() {
    std::vector<ThemeRow> themes;
    if (!conn_) return themes;
    engine::DbStatement* s = conn_->prepare("SELECT id, name, used, description FROM themes ORDER BY id");
    if (!s) return themes;
    while (s->step())
        themes.push_back({.id = static_cast<int>(s->columnInt(0)),
                          .name = s->columnText(1),
                          .used = static_cast<int>(s->columnInt(2)),
                          .description = s->columnText(3)});
    s->reset();
    return themes;
}

// ---- Achievements ------------------------------------------------------------------------------

std::vector<int> Db::readAllValueFromAchTable() {
    std::vector<int> flags;
    if (!conn_) return flags;
    // Only the flags are returned, so an element's position stands for its id. This needs ids that
    // run from 1 without gaps, and writeAllValueFromArrayToAch relies on the same rule.
    engine::DbStatement* s = conn_->prepare("SELECT open FROM achievements ORDER BY id");
    if (!s) return flags;
    while (s->step()) flags.push_back(static_cast<int>(s->columnInt(0)));
    s->reset();
    return flags;
}

void Db::writeOneValueToAchTbl(int id, int value) {
    if (conn_) conn_->run("UPDATE achievements SET open = ? WHERE id = ?", value, id);
}

// ---- Phrases -----------------------------------------------------------------------------------

std::string Db::readRandomPhrase() {
    if (!conn_) return {};
    const std::int64_t count = conn_->queryInt("SELECT COUNT(*) FROM finishPhrases").value_or(0);
    // An empty table must leave here, since the draw below would otherwise get the range 0 to -1.
    if (count <= 0) return {};
    const int pick = engine::sys().random().nextInt(0, static_cast<int>(count) - 1);
    engine::DbStatement* s =
        conn_->prepare("SELECT phrase FROM finishPhrases ORDER BY rowid LIMIT 1 OFFSET ?");
    if (!s) return {};
    s->bind(1, pick);
    std::string phrase = s->step() ? s->columnText(0) : std::string();
    s->reset();
    return phrase;
}

// ---- Coins owed ---------------------------------------------------------------------------------

namespace {
constexpr const char* kOwedFile = "owedCoins.json";
// Name of the setting that holds the number of the last debt paid; comparing it with a debt's id
// shows whether that debt is already in the balance.
constexpr const char* kOwedPaidMark = "owedCoinsPaid";
}  // namespace

std::filesystem::path Db::owedFile() const {
    return workingPath().parent_path() / kOwedFile;
}

void Db::loadOwedCoins() {
    // Starts from no debt, so a second openAllDB takes over what the file says and does not add to
    // what is in memory.
    owed_ = {};
    const auto bytes = engine::readPlayerFile(owedFile());
    if (!bytes) return;
    // With exceptions switched off, broken JSON gives a discarded value, which is not an object;
    // it then fails the test below like any other wrong content.
    const nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    const auto coins = doc.is_object() ? json_number::member<int>(doc, "coins") : std::nullopt;
    const auto id = doc.is_object() ? json_number::member<std::int64_t>(doc, "id") : std::nullopt;
    // Both numbers must be positive. Coins of 0 mean "no debt" elsewhere, and an id of 0 would
    // equal the mark read from a settings table that has none, so the debt would pass for paid.
    if (!coins || !id || *coins <= 0 || *id <= 0) {
        engine::setDamagedFileAside(owedFile(), "it is not a record of coins owed");
        return;
    }
    owed_ = {*coins, *id};
}

bool Db::saveOwedCoins() {
    std::string error;
    if (engine::writeFileAtomically(owedFile(),
                                    nlohmann::json{{"coins", owed_.coins}, {"id", owed_.id}}.dump(), &error))
        return true;
    std::fprintf(stderr, "zorvel: %d coins owed are kept in memory only: %s\n", owed_.coins, error.c_str());
    return false;
}

bool Db::payOrOweCoins(int n) {
    if (n <= 0) return true;
    if (!conn_) return false;
    // A new number is given only when no debt is open; otherwise the coins join the open one under
    // its id. With a last mark of 4, owing 10 opens debt 5, and 5 more make it 15 coins, still
    // debt 5.
    if (owed_.coins == 0) {
        // A number no debt had before: the last paid mark and any unpaid record lie below it.
        owed_.id = std::max<std::int64_t>(readOneValueFromSettingsTbl(kOwedPaidMark), owed_.id) + 1;
    }
    owed_.coins += n;
    if (payOwedCoins()) return true;
    // The record is written only after paying has failed, and holds the whole sum owed, so it
    // replaces an earlier record and does not add to it.
    saveOwedCoins();
    return false;
}

bool Db::payOwedCoins() {
    if (owed_.coins == 0) return true;
    if (!conn_) return false;
    if (readOneValueFromSettingsTbl(kOwedPaidMark) == owed_.id) {
        // Paid by an earlier run that was stopped before it could remove the record.
    } else {
        // The balance is read inside the transaction that also writes it and the mark. With 100
        // coins and debt 5 of 15, either both 115 and mark 5 are stored or neither is, so a stop
        // in between cannot pay twice.
        if (!beginTransaction()) return false;
        const std::int64_t balance = readOneValueFromSettingsTbl("coins");
        // The balance is read back because an UPDATE that meets no "coins" row is not an error in
        // SQL, and the debt would be marked paid with no coins stored. The mark uses INSERT OR
        // REPLACE since its row may not exist yet.
        const bool written =
            conn_->run("UPDATE settings SET value = ? WHERE name = 'coins'", balance + owed_.coins) &&
            readOneValueFromSettingsTbl("coins") == balance + owed_.coins &&
            conn_->run("INSERT OR REPLACE INTO settings (name, value) VALUES (?, ?)", kOwedPaidMark,
                       owed_.id);
        if (!written) {
            rollback();
            return false;
        }
        if (!commit()) return false;
    }
    // Only the coins are cleared. The id stays, so payOrOweCoins gives the next debt a higher
    // number.
    owed_.coins = 0;
    std::error_code ec;
    // The record goes only after the commit; removed earlier, a stop in between would lose the
    // coins. Having no file is the normal case when the coins were paid at once, and the error
    // code keeps a failed removal from throwing.
    std::filesystem::remove(owedFile(), ec);
    return true;
}

// ---- Transactions and the upgrade's helpers ----------------------------------------------------

bool Db::beginTransaction() {
    if (!conn_) return false;
    if (conn_->beginTransaction()) return true;
    std::fprintf(stderr, "zorvel: a transaction could not begin: %s\n",
                 engine::describeFault(conn_->lastFault()));
    return false;
}

bool Db::commit() {
    if (!conn_) return false;
    if (conn_->commit()) return true;
    std::fprintf(stderr, "zorvel: a commit failed and was rolled back: %s\n",
                 engine::describeFault(conn_->commitFault()));
    return false;
}

engine::StorageFault Db::commitFault() const {
    return conn_ ? conn_->commitFault() : engine::StorageFault::cannotOpen;
}

void Db::rollback() {
    // The check makes the call harmless when no transaction is open, for example after a commit
    // that failed and was already rolled back.
    if (conn_ && conn_->inTransaction()) conn_->rollback();
}

// Takes the connection as an argument instead of using `conn_`, so the shipped file can be asked
// as well as the working copy. A file without the setting counts as version 0.
std::int64_t Db::readDBVersion(engine::Database& connection) {
    return connection.queryInt("SELECT value FROM settings WHERE name = 'versionDB'").value_or(0);
}

bool Db::checkTableExists(const std::string& name) {
    return conn_ && conn_->tableExists(name);
}

void Db::writeAllValueFromArrayToSettings(const Settings& values) {
    if (!conn_) return;
    // The version describes the file and not the player's progress; carried over, it would put the
    // old number into the new file. Names the new file lacks are dropped, as UPDATE adds no rows.
    for (const auto& [name, value] : values)
        if (name != "versionDB") conn_->run("UPDATE settings SET value = ? WHERE name = ?", value, name);
}

void Db::writeAllValueFromArrayToAch(const std::vector<int>& flags) {
    // The list counts from 0 and the ids from 1, so flags[0] goes to achievement 1, the reverse of
    // readAllValueFromAchTable.
    for (size_t i = 0; i < flags.size(); ++i) writeOneValueToAchTbl(static_cast<int>(i + 1), flags[i]);
}

void Db::writeAllValueFromArrayToPack(const std::vector<PackRow>& packs) {
    if (!conn_) return;
    // Carries only the progress flags, matched by id; the names remain those of the file being
    // written to.
    for (const PackRow& p : packs)
        conn_->run("UPDATE pack SET open = ?, completed = ? WHERE id = ?", p.open, p.completed, p.id);
}

void Db::writeAllValueFromArrayToLevel(const std::vector<LevelRow>& levels) {
    if (!conn_) return;
    // Matched by pack and level and not by the row's id, so progress reaches the right level even
    // if the two files number their rows differently.
    for (const LevelRow& l : levels)
        conn_->run("UPDATE level SET open = ?, loadData = ?, completed = ? WHERE pack = ? AND level = ?",
                   l.open, l.loadData.value_or("NULL"), l.completed, l.pack, l.level);
}

void Db::writeAllValueFromArrToThemes(const std::vector<ThemeRow>& themes) {
    if (!conn_) return;
    for (const ThemeRow& t : themes) conn_->run("UPDATE themes SET used = ? WHERE id = ?", t.used, t.id);
}

Db& db() {
    static std::unique_ptr<Db> instance;
    if (!instance) instance = std::make_unique<Db>();
    return *instance;
}

// The move assignment replaces the connection, the pinned paths and the coins owed in memory, so a
// test has to call setPaths again afterwards. Files on disk, including a record of owed coins, are
// not removed.
void resetDb() {
    // Rebuilt in place, so references handed out earlier stay valid.
    db() = Db();
}

}  // namespace zorvel
