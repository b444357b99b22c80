#include "playFixture.h"

#include <unistd.h>

#include <algorithm>

#include "../support/appearWait.h"
#include "../support/standInScene.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/input.h"
#include "platform/system.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/daudio.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/game/achChecker.h"
#include "scripts/services/analyticsEvents.h"

namespace play_test {

namespace {
// Scenes replaced by recorders. The last one is the neutral place leave() goes to.
const char* const kStandIns[] = {
    "levelEnd", "selectLevel",      "levelEndThemes", "pause", "pauseThemes", "wrongWord", "allCellsSelected",
    "addCoins", "addCoinsRewarded", "help1",          "help2", "help3",       "help4",     "help5",
    "elsewhere"};
}  // namespace

std::vector<Asked>& PlayTest::asked() {
    static std::vector<Asked> log;
    return log;
}

void PlayTest::boot(int pixelWidth, int pixelHeight) {
    // With keptData set, boot opens the data an earlier run left, and TearDown leaves it in place.
    // Otherwise the folder is named after the process, so tests running side by side do not share
    // it, and is emptied first.
    if (!keptData.empty()) {
        data = keptData;
    } else {
        data = std::filesystem::temp_directory_path() / ("zorvel-play-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
    }
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = pixelWidth;
    o.screenHeight = pixelHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 11;
    engine::app().startHeadless(o);
    engine::app().routeBackKeyToScenes();
    engine::sys().setWallClock(kNow);
    // Order matters from here: the atlases are loaded for the values just rebuilt, and the fakes
    // are in place before analytics is started below.
    zorvel::rebuildGv();
    zorvel::loadAtlases(zorvel::gv());
    zorvel::resetDb();
    zorvel::resetDaudio();
    zorvel::resetAchChecker();
    zorvel::resetAds();
    zorvel::resetAnalyticsEvents();
    engine::sdk::setAdMediation(fakeAds);
    engine::sdk::setAnalyticsSdk(fakeAnalytics);
    // The settings read and written below need the databases open.
    zorvel::db().openAllDB();
    // The launch scene copies the counter into the game-wide values; these tests start past it.
    zorvel::gv().guessedWords = static_cast<int>(setting("guessedWords"));
    setSetting("firstPlay", 1);
    zorvel::gv().playerAge = 20;
    zorvel::analyticsEvents().init({.playerAge = 20});
    zorvel::gv().gn = &network;
    asked().clear();
    auto& s = engine::scenes();
    s.registerScene("gameScene", zorvel::newGameScene);
    for (const char* name : kStandIns)
        s.registerScene(name, [n = std::string(name)] {
            return std::make_unique<testsupport::StandInScene>(
                n, [](const std::string& who, const engine::Params& p) {
                    asked().push_back({who, p});
                });
        });
}

void PlayTest::TearDown() {
    // First, while the scene still has its network, database and ads to close down with.
    leave();
    zorvel::gv().gn = nullptr;
    zorvel::resetDb();
    zorvel::resetAchChecker();
    zorvel::resetAds();
    zorvel::resetAnalyticsEvents();
    zorvel::resetDaudio();
    engine::sdk::setAdMediation(nullptr);
    engine::sdk::setAnalyticsSdk(nullptr);
    engine::app().shutdown();
    std::error_code ec;
    // Deleted after the shutdown, and with an error code, so a file that cannot be removed does
    // not throw out of the teardown.
    if (keptData.empty()) std::filesystem::remove_all(data, ec);
}

// Hides the overlay, moves to the neutral scene and only then removes the game scene, which by
// that time is no longer the current one. With no current scene, or already elsewhere, there is no
// move to log.
void PlayTest::leave() {
    auto& s = engine::scenes();
    if (!s.getSceneName("overlay").empty()) s.hideOverlay();
    if (s.getSceneName("current") != "elsewhere" && !s.getSceneName("current").empty())
        s.gotoScene("elsewhere");
    if (s.findScene("gameScene")) s.removeScene("gameScene");
    advance(20);
}

engine::Params PlayTest::packLevel(int pack, int level, int completed) {
    return {{"gameType", "standart"}, {"pack", pack}, {"level", level}, {"completed", completed}};
}

void PlayTest::startLevel(const engine::Params& params, bool waitForReveal) {
    const std::string json = params.dump();
    // The driver splits its words at spaces; texts with spaces go straight to the scene manager.
    if (json.find(' ') == std::string::npos)
        run("goto gameScene " + json);
    else
        engine::scenes().gotoScene("gameScene", {.params = params});
    if (waitForReveal) {
        // 1000 ms of flight, then 50 ms per tile and 50 ms more.
        const double tiles = static_cast<double>(play().grid().getCells().size());
        // Twenty tiles give 1000 + 1000 + 100 = 2100 ms, 50 ms past the end of the reveal.
        advance(1000 + 50 * tiles + 100);
    }
}

// Throws for a missing scene, so a test stops with a message and never holds a null reference.
// play() does the same for the level.
zorvel::gameScene& PlayTest::scene() {
    auto* s = dynamic_cast<zorvel::gameScene*>(engine::scenes().findScene("gameScene"));
    if (!s) throw std::runtime_error("no game scene");
    return *s;
}

zorvel::game& PlayTest::play() {
    auto* g = scene().getGame();
    if (!g) throw std::runtime_error("no level play object");
    return *g;
}

void PlayTest::run(const std::string& command) {
    const std::string error = testsupport::runAsAPlayer(command);
    // A failed assertion returns from this method only; the calling helper goes on with its next
    // command.
    ASSERT_EQ(error, "") << command;
}

// Tiles count from 1, cells from 0. The tile's own origin is turned into content coordinates, so
// the tap lands on it wherever the grid has placed it.
void PlayTest::tapTile(int t) {
    auto node = play().grid().getCells().at(t - 1)->getImgGroup();
    const auto p = node->localToContent({0, 0});
    run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
}

// Pairs each tile with its place in the word and sorts by place: tiles 4, 9 and 2 at places 1, 0
// and 2 come out as 9, 4, 2. Tiles already guessed are left out, so a found word gives an empty
// list.
std::vector<int> PlayTest::tilesOfWord(int w) {
    std::vector<std::pair<int, int>> found;
    const auto& cells = play().grid().getCells();
    for (size_t k = 0; k < cells.size(); ++k)
        if (cells[k]->getWordIndex() == w && !cells[k]->getIsGuess())
            found.push_back({cells[k]->getSlogAtWordInx(), static_cast<int>(k) + 1});
    std::sort(found.begin(), found.end());
    std::vector<int> tiles;
    for (const auto& f : found) tiles.push_back(f.second);
    return tiles;
}

void PlayTest::spellWord(int w) {
    // The list is made once, before the first tap, so tiles that change while the word is spelled
    // do not disturb it.
    for (int t : tilesOfWord(w)) tapTile(t);
}

void PlayTest::findWord(int w) {
    spellWord(w);
    advance(2600);
}

std::optional<std::string> PlayTest::loadData(int pack, int level) {
    return zorvel::db().getLoadData(pack, level);
}

// Decoding needs the level's word count, which is read as for a standart level; daily puzzles are
// not covered.
std::optional<zorvel::LevelState> PlayTest::savedState(int pack, int level) {
    const auto words = zorvel::db().readWordsForLevel(pack, level, "standart", 0);
    return zorvel::decodeLevelState(loadData(pack, level), static_cast<int>(words.words.size()));
}

std::int64_t PlayTest::setting(const std::string& key) {
    return zorvel::db().readOneValueFromSettingsTbl(key);
}
void PlayTest::setSetting(const std::string& key, std::int64_t value) {
    zorvel::db().writeOneValueToSettingsTbl(key, value);
}

// Any column name but "open" gives completed; a level not in the pack gives -1.
int PlayTest::levelColumn(int pack, int level, const std::string& column) {
    for (const auto& row : zorvel::db().readLevelAllStringWherePack(pack))
        if (row.level == level) return column == "open" ? row.open : row.completed;
    return -1;
}

void PlayTest::sql(const std::string& statement) {
    ASSERT_TRUE(zorvel::db().connection()->exec(statement)) << statement;
}

// In the order asked, repeats included.
std::vector<std::string> PlayTest::askedNames() const {
    std::vector<std::string> names;
    for (const auto& a : asked()) names.push_back(a.name);
    return names;
}

// Searches from the newest request back and returns a copy, so it stays valid when the log is
// cleared.
std::optional<Asked> PlayTest::lastAsked(const std::string& name) const {
    for (auto it = asked().rbegin(); it != asked().rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

}  // namespace play_test
