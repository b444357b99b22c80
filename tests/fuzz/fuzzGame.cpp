/*
 * Boots one headless game per process and keeps it for later inputs; the data directory's path,
 * held in a function-local static, doubles as the mark that the boot was done. bootHeadlessGame
 * has to come first: run and leaveToEmptyStage act on the app it starts, and dataDir gives an
 * empty path until then. Between inputs the empty scene replaces the level and removes it, while
 * the app and its database live on.
 */
#include "fuzzGame.h"

#include <unistd.h>

#include "platform/app.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "scenes/launch.h"
#include "scenes/registry.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"

namespace fuzz_support {

namespace {
// An empty scene to leave a level for: the game scene is destroyed on the way out.
class EmptyScene : public engine::Scene {
public:
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        if (phase != engine::Phase::Will) return;
        const auto previous = s.getSceneName("previous");
        // The name check keeps a move from this scene to itself from removing the scene on show.
        if (!previous.empty() && previous != sceneName()) s.removeScene(previous);
    }
};

std::filesystem::path& dataSlot() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

void bootHeadlessGame(int pixelWidth, int pixelHeight) {
    // A path already set means the game is up, so later calls end here and their sizes are
    // ignored.
    if (!dataSlot().empty()) return;
    dataSlot() = std::filesystem::temp_directory_path() / ("zorvel-fuzz-" + std::to_string(getpid()));
    // Process ids come round again, so a directory of this name may hold an earlier run's
    // database.
    std::filesystem::remove_all(dataSlot());
    std::filesystem::create_directories(dataSlot());
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = pixelWidth;
    o.screenHeight = pixelHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = dataSlot().string();
    o.seed = 5;
    o.extra["ads"] = "house";  // the advert commands of the corpus need the house adverts
    engine::app().startHeadless(o);
    engine::app().routeBackKeyToScenes();
    engine::sys().setWallClock(1767225600);  // 2026-01-01
    zorvel::rebuildGv();
    zorvel::loadAtlases(zorvel::gv());
    zorvel::registerAllScenes();
    zorvel::installDesktopServices();
    engine::scenes().registerScene("empty", [] { return std::make_unique<EmptyScene>(); });
    zorvel::countStartAndReadFlags();
    // Past the first level's tutorial, which waits for overlays of its own.
    zorvel::db().writeOneValueToSettingsTbl("firstPlay", 1);
}

std::string run(const std::string& line) {
    return engine::app().runCommand(line);
}

const std::filesystem::path& dataDir() {
    return dataSlot();
}

void leaveToEmptyStage() {
    auto& s = engine::scenes();
    if (!s.getSceneName("overlay").empty()) s.hideOverlay();
    if (s.getSceneName("current") != "empty") s.gotoScene("empty");
    engine::app().advance(20);
}

}  // namespace fuzz_support
