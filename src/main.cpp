// Entry point: parses the command line and runs the game, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/registry.h"
#include "scripts/db.h"
#include "scripts/gameNetwork.h"
#include "scripts/notifications.h"

namespace {

// What the game does on each system event: reminders are rescheduled on every start and
// suspend, the database is closed on exit.
void onSystemEvent(engine::SystemEvent e) {
    switch (e) {
        case engine::SystemEvent::ApplicationStart:
            zorvel::onApplicationStartServices();
            if (engine::scenes().hasScene("launch")) {
                engine::scenes().gotoScene("launch");
            } else {
                // A tree without its scenes yet: an empty stage rather than a crash.
                std::fputs("zorvel: no scene \"launch\" is registered; showing an empty stage\n", stderr);
            }
            break;
        case engine::SystemEvent::ApplicationSuspend:
            zorvel::onApplicationSuspendServices();
            break;
        case engine::SystemEvent::ApplicationResume:
            break;
        case engine::SystemEvent::ApplicationExit:
            zorvel::db().closeAllDB();
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options = engine::parseCommandLine(args);
    engine::App& app = engine::app();
    return app.run(options, [&app] {
        // Before anything else runs, so that no game code can see it unset.
        engine::globals().protect("ADS_WITH_OUR_GAME_ENABLED", 0);
        zorvel::registerAllScenes();
        zorvel::installDesktopServices();
        app.onSystemEvent(onSystemEvent);
        app.routeBackKeyToScenes();
    });
}
