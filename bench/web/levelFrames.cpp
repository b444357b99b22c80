// The desktop side of the web page's frame figure: the game in a window (under the display the
// caller gives, Xvfb in the benchmark) at a screen size in pixels, pack 1 level 2 opened and left
// to settle, then whole frames drawn one after another (the driver's frameTimes). Prints the
// driver's line: "median MS low MS high MS frames N".
// Usage: zorvel_level_frames WIDTHxHEIGHT FRAMES
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/app.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/timeline.h"
#include "scenes/launch.h"
#include "scenes/registry.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"

int main(int argc, char** argv) {
    int width = 0, height = 0, frames = 0;
    if (argc != 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
        (frames = std::atoi(argv[2])) <= 0) {
        std::fprintf(stderr, "usage: %s WIDTHxHEIGHT FRAMES\n", argv[0]);
        return 2;
    }
    const auto data =
        std::filesystem::temp_directory_path() / ("zorvel-level-frames-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 5;
    o.title = "zorvel level frames";
    o.installName = "zorvel";
    o.resourceMarker = "zorvel.db";
    std::string result, error = "the level was not reached";
    engine::App& app = engine::app();
    const int status = app.run(o, [&] {
        zorvel::registerAllScenes();
        zorvel::installDesktopServices();
        app.onSystemEvent([&](engine::SystemEvent e) {
            if (e != engine::SystemEvent::ApplicationStart) {
                if (e == engine::SystemEvent::ApplicationExit) zorvel::db().closeAllDB();
                return;
            }
            zorvel::rebuildGv();
            zorvel::loadAtlases(zorvel::gv());
            zorvel::db().openAllDB();
            zorvel::countStartAndReadFlags();
            engine::scenes().gotoScene(
                "gameScene",
                {.params = {
                     {"gameType", zorvel::gv().standartName}, {"pack", 1}, {"level", 2}, {"completed", 0}}});
            // As the page's figure is taken: the level settled, its opening motion over.
            engine::timeline().after(3000, [&] {
                error = app.timeWholeFrames(frames, result);
                engine::sys().requestExit();
            });
        });
    });
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (!error.empty()) {
        std::fprintf(stderr, "zorvel_level_frames: %s\n", error.c_str());
        return 1;
    }
    std::fputs(result.c_str(), stdout);
    return status;
}
