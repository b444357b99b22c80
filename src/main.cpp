// Entry point: parses the command line and runs the game, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/registry.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options = engine::parseCommandLine(args);
    engine::App& app = engine::app();
    return app.run(options, [&app] {
        // Before anything else runs, so that no game code can see it unset.
        engine::globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
        zorvel::registerAllScenes();
        app.onSystemEvent([](engine::SystemEvent e) {
            if (e != engine::SystemEvent::ApplicationStart) return;
            if (engine::scenes().hasScene("launch")) {
                engine::scenes().gotoScene("launch");
            } else {
                // A tree without its scenes yet: an empty stage rather than a crash.
                std::fputs("zorvel: no scene \"launch\" is registered; showing an empty stage\n", stderr);
            }
        });
        app.routeBackKeyToScenes();
    });
}
