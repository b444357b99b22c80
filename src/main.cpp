// Entry point: parses the command line and runs the game, in a window or headless.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/launch.h"
#include "scenes/registry.h"
#include "scripts/core/gv.h"
#include "scripts/data/db.h"
#include "scripts/services/gameNetwork.h"
#include "scripts/services/notifications.h"

// The build's version (the project's) and the game's configured one are one number.
static_assert(zorvel::config::version == ZORVEL_APP_VERSION,
              "config.h and CMakeLists.txt disagree on the version");

namespace {

// `--level PACK,LEVEL` or `--level continue`: opens that pack level straight after the start's
// database work, for playing and scripting levels without the menus in front of them. The
// services stay off, as they do until the player has accepted the terms and given an age.
std::optional<std::string> levelToOpen;

// "PACK,LEVEL" as two plain whole numbers and nothing else: no signs, spaces, trailing text or
// values past the range of int.
bool parsePackLevel(const std::string& text, int& pack, int& level) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == text.size()) return false;
    if (text.find_first_not_of("0123456789,") != std::string::npos) return false;
    auto first = std::from_chars(begin, begin + comma, pack);
    auto second = std::from_chars(begin + comma + 1, end, level);
    return first.ec == std::errc() && first.ptr == begin + comma && second.ec == std::errc() &&
           second.ptr == end;
}

// The syntax of --level's value, checked before anything starts.
bool levelOptionValid(const std::string& which) {
    int pack = 0, level = 0;
    return which == "continue" || parsePackLevel(which, pack, level);
}

void openLevelFromCommandLine(const std::string& which) {
    zorvel::Db& db = zorvel::db();
    int pack = 0, level = 0;
    if (which == "continue") {
        // The level in play is known once the start has been counted (a first start opens 1,1).
        zorvel::countStartAndReadFlags();
        // A damaged setting past the range of int names no level rather than wrapping onto one.
        auto asInt = [](std::int64_t v) {
            return v < 1 || v > std::numeric_limits<int>::max() ? 0 : static_cast<int>(v);
        };
        pack = asInt(db.readOneValueFromSettingsTbl("lastPackPlayed"));
        level = asInt(db.readOneValueFromSettingsTbl("lastLevelPlayed"));
    } else {
        parsePackLevel(which, pack, level);
        // A level that is not there is refused before the start is counted.
        db.openAllDB();
    }
    const std::vector<int> levelsAtPack = db.readLevelsAtPack();
    // The rows themselves decide: a pack may have no rows, and the numbers may have gaps.
    const auto levels = pack >= 1 && pack <= static_cast<int>(levelsAtPack.size())
                            ? db.readLevelAllStringWherePack(pack)
                            : std::vector<zorvel::LevelRow>{};
    auto row =
        std::find_if(levels.begin(), levels.end(), [level](const auto& r) { return r.level == level; });
    if (row == levels.end())
        throw std::runtime_error("--level " + which + ": there is no level " + std::to_string(level) +
                                 " in pack " + std::to_string(pack));
    if (which != "continue") zorvel::countStartAndReadFlags();
    engine::scenes().gotoScene("gameScene", {.params = {{"gameType", zorvel::gv().standartName},
                                                        {"pack", pack},
                                                        {"level", level},
                                                        {"completed", row->completed}}});
}

// What the game does on each system event: reminders are rescheduled on every start and
// suspend, the database is closed on exit.
void onSystemEvent(engine::SystemEvent e) {
    switch (e) {
        case engine::SystemEvent::ApplicationStart:
            // A second copy of the game leaves before it writes anything.
            zorvel::db().lockDataDirectory();
            zorvel::onApplicationStartServices();
            if (levelToOpen) {
                openLevelFromCommandLine(*levelToOpen);
            } else if (engine::scenes().hasScene("launch")) {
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
    options.title = std::string(zorvel::config::displayName);
    options.appVersion = std::string(zorvel::config::version);
    options.installName = "zorvel";
    options.resourceMarker = "zorvel.db";
    options.iconFile = "icons/zorvel-256.png";
    options.fps = zorvel::config::fps;
    if (auto it = options.extra.find("level"); it != options.extra.end()) {
        levelToOpen = it->second;
        if (options.error.empty() && !levelOptionValid(*levelToOpen))
            options.error =
                "--level wants PACK,LEVEL (e.g. 1,3) or \"continue\", not \"" + *levelToOpen + "\"";
    }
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
