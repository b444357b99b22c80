#pragma once
// The game database module: the one connection to the working copy of "zorvel.db" and one
// operation per question the game asks. Lists are in stored order; element i of a list of packs,
// levels or achievements is number i + 1.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "platform/system.h"

namespace engine {
class Database;
}

namespace zorvel {

struct PackRow {
    int id = 0;
    std::string name;
    int open = 0;
    int completed = 0;
};

struct LevelRow {
    int id = 0;
    int pack = 0;  // filled by readLevelAllString
    int level = 0;
    int open = 0;
    std::optional<std::string> loadData;  // nothing when the column holds no value
    int completed = 0;
    std::string name;
};

struct ThemeRow {
    int id = 0;
    std::string name;
    int used = 0;
    std::string description;
};

// The words of a level: for a pack level four lists of equal length; for the daily puzzle only
// `words`.
struct LevelWords {
    std::vector<std::string> words;
    std::vector<double> imgX;
    std::vector<double> imgY;
    std::vector<std::string> slogs;
};

// A drawn daily-puzzle theme; id 0 when the database has no themes at all.
struct ThemeDraw {
    int id = 0;
    std::string name;
    std::string description;
    // Whether the theme is stored as used; when not (a failed write, reported on stderr) the next
    // draw may bring it again.
    bool markedUsed = false;
};

using Settings = std::map<std::string, std::int64_t>;

// A daily-puzzle word and its syllables as its theme stores them: "*"-joined, the space of a
// two-word name ending the first word's last syllable, so the tiles join to the word. A file of an
// older version stores none; its words are cut by length.
struct DailyWord {
    std::string word;
    std::string slogs;
};
// Tile count of a daily-puzzle word without syllables: its letters (bytes / G_LNG_MULT) cut into
// tiles of at most G_MAX_SLOG_LENGTH, rounded up.
int dailyWordTiles(const std::string& word);
// Tile count of a daily-puzzle word: one a syllable, or as above when it has none.
int dailyWordTiles(const DailyWord& word);
// The daily-puzzle cut: keeps drawn words in order until the running tile count would exceed
// G_MAX_SLOGS_AT_FIELD, and drops that word and every later one.
std::vector<std::string> fitDailyWords(const std::vector<std::string>& drawn);
std::vector<DailyWord> fitDailyWords(const std::vector<DailyWord>& drawn);

// The start stops with this when the game's data directory cannot hold the player's progress,
// or when another copy of the game already uses it. Nothing has been changed on disk.
class StorageError : public engine::FatalError {
public:
    StorageError(engine::StorageFault fault, std::filesystem::path dir, const std::string& what);
    // Another copy of the game holds the data directory.
    static StorageError alreadyRunning(std::filesystem::path dir);

    engine::StorageFault fault;  // none for alreadyRunning
    std::filesystem::path dir;
    bool otherCopyRunning = false;

private:
    StorageError(const std::string& log, const std::string& playerText, std::filesystem::path dir);
};

// The start stops with this when the database the game ships with is damaged or unreadable: the
// install is broken, not the player's directory, which is left exactly as it was.
class DamagedInstallError : public engine::FatalError {
public:
    DamagedInstallError(const std::filesystem::path& shippedFile, engine::StorageFault fault);
};

class Db {
public:
    Db();
    ~Db();
    Db(Db&&) noexcept;
    Db& operator=(Db&&) noexcept;

    // Start and end. openAllDB never leaves the game without a working database: it stops with
    // StorageError instead (engine::MissingAssetError without a shipped file, DamagedInstallError
    // with a damaged one).
    void openAllDB();
    void closeAllDB();
    // Takes the data directory for this process (openAllDB does it too), or stops with
    // StorageError when another copy of the game holds it.
    void lockDataDirectory();
    bool isOpen() const { return conn_ != nullptr; }

    // Settings.
    std::int64_t readOneValueFromSettingsTbl(const std::string& name);
    // False when the value could not be written.
    bool writeOneValueToSettingsTbl(const std::string& name, std::int64_t value);
    Settings readAllValueFromSettingsTable();

    // Packs.
    void openPack(int pack);
    void completedPack(int pack);
    void cheatOpenPacks();
    std::vector<PackRow> readPackAllString();

    // Levels.
    void openLevel(int pack, int level);
    void completeLevel(int pack, int level);
    void cheatOpenLevels();
    int countCompletedLevels();
    // Element p - 1 is the number of levels of pack p.
    std::vector<int> readLevelsAtPack();
    std::vector<LevelRow> readLevelAllStringWherePack(int pack);
    std::optional<std::string> getLoadData(int pack, int level);
    bool setLoadData(int pack, int level, const std::string& data);

    // Words: gameType "standart" reads the level's words; "dailyPuzzle" draws words of `themeId`.
    LevelWords readWordsForLevel(int pack, int level, const std::string& gameType, int themeId);

    // Themes: a theme not drawn in this cycle, marked used; a new cycle starts once all are used.
    // Id 0 when there is none or a new cycle could not be stored.
    ThemeDraw readRandomThemeId();
    std::map<int, std::string> readThemesWithId();

    // Achievements: element i is the `open` flag of achievement i + 1.
    std::vector<int> readAllValueFromAchTable();
    void writeOneValueToAchTbl(int id, int value);

    // Phrases.
    std::string readRandomPhrase();

    // Coins earned where no second try exists (the daily puzzle's end screen) are never lost to
    // a passing fault (a full disk, the database held by another program): what cannot be stored
    // now is owed, kept in memory and in a small file beside the database, and paid on the next
    // occasion exactly once (the coins and the mark of that debt land in one transaction). True
    // when the coins are stored now.
    bool payOrOweCoins(int n);
    // Pays what is owed; true when nothing is owed any more. The screen that earned the coins
    // retries with it, and every start calls it once the database is open.
    bool payOwedCoins();
    int owedCoins() const { return owed_.coins; }

    // Transactions. A commit that fails is rolled back and reported as false (the log gets one
    // line naming the fault); its writes never count as done.
    bool beginTransaction();
    bool commit();
    void rollback();
    // What made the last commit fail.
    engine::StorageFault commitFault() const;

    // Used by the upgrade.
    static std::int64_t readDBVersion(engine::Database& connection);
    bool checkTableExists(const std::string& name);
    std::vector<LevelRow> readLevelAllString();
    std::vector<ThemeRow> readAllValueFromThemesTable();
    void writeAllValueFromArrayToSettings(const Settings& values);
    void writeAllValueFromArrayToAch(const std::vector<int>& flags);
    void writeAllValueFromArrayToPack(const std::vector<PackRow>& packs);
    void writeAllValueFromArrayToLevel(const std::vector<LevelRow>& levels);
    void writeAllValueFromArrToThemes(const std::vector<ThemeRow>& themes);

    // Where the files live: the shipped copy among the resources, the working copy among the
    // documents. Both follow the system's directories unless a test pins them.
    std::filesystem::path shippedPath() const;
    std::filesystem::path workingPath() const;
    void setPaths(std::filesystem::path shipped, std::filesystem::path working);

    // The open connection, for tests and benchmarks that look beneath the operations.
    engine::Database* connection() { return conn_.get(); }

private:
    // The first start's copy of the shipped file; false when it could not be made.
    bool copyDB();
    bool installFreshCopy();
    engine::StorageFault openWorking();
    engine::StorageFault checkWorkingCopy();
    bool lacksShippedTable(engine::Database& shipped);
    [[noreturn]] void stop(engine::StorageFault fault, const std::string& what);
    void upgradeIfNeeded(engine::Database& shipped);
    // Carries the progress into a fresh copy of the shipped file; `always` carries it even where
    // a very old shipped version would start the player again.
    engine::StorageFault upgrade(std::int64_t oldVersion, std::int64_t newVersion, bool always = false);
    void carryAndRepair(std::int64_t oldVersion, const Settings& settings,
                        const std::vector<int>& achievements, const std::vector<PackRow>& packs,
                        const std::vector<LevelRow>& levels,
                        const std::optional<std::vector<ThemeRow>>& themes);

    std::filesystem::path owedFile() const;
    // Reads a debt an earlier run left, dropping it when its mark shows it was paid.
    void loadOwedCoins();
    bool saveOwedCoins();

    struct Owed {
        int coins = 0;
        std::int64_t id = 0;  // the debt's number, stored as "owedCoinsPaid" when it is paid
    };
    std::unique_ptr<engine::Database> conn_;
    std::optional<std::filesystem::path> shippedOverride_, workingOverride_;
    Owed owed_;
};

// The shared module, created on first use.
Db& db();
// Closes and forgets the module (tests start each case from nothing).
void resetDb();

}  // namespace zorvel
