/*
 * Owns the two game-services wrappers, one slot for each, and hands out plain pointers to them. A
 * wrapper is made when its platform is first asked for and stays the same object until the slots
 * are reset. The desktop set-up takes the identifiers from the same wrapper classes, so the ids
 * the desktop account knows are the ones the chosen wrapper sends.
 */
#include "scripts/services/gameNetwork.h"

#include <memory>

#include "platform/app.h"
#include "platform/sdk/desktopSdks.h"
#include "platform/system.h"
#include "scripts/core/f.h"
#include "scripts/core/translations.h"
#include "scripts/services/gCenter.h"
#include "scripts/services/gpgs.h"

namespace zorvel {

namespace {

// Returns the owning pointer by reference, so callers can both fill the slot and empty it.
std::unique_ptr<Gpgs>& gpgsInstance() {
    static std::unique_ptr<Gpgs> g;
    return g;
}

std::unique_ptr<GCenter>& gCenterInstance() {
    static std::unique_ptr<GCenter> g;
    return g;
}

}  // namespace

// The slot keeps ownership: callers must not delete the result.
GameNetwork* gameNetworkFor(const std::string& platform) {
    if (platform == "android") {
        if (!gpgsInstance()) gpgsInstance() = std::make_unique<Gpgs>();
        return gpgsInstance().get();
    }
    if (!gCenterInstance()) gCenterInstance() = std::make_unique<GCenter>();
    return gCenterInstance().get();
}

void installDesktopServices() {
    engine::sdk::DesktopSdkSetup setup;
    setup.houseAds = engine::sdk::houseAdsWantedBy(engine::app().options());
    setup.texts = [](const std::string& key) { return translations().get(key); };
    // The desktop account stands in for the service of the platform the game poses as.
    const bool android = engine::sys().platform() == "android";
    setup.leaderboardId = android ? Gpgs::leaderboardId : GCenter::leaderboardId;
    // Index i stands for achievement number i + 1, so index 0 takes its title from the key
    // "GameServicesAchievement1".
    for (size_t i = 0; i < 5; ++i)
        setup.achievements.push_back({android ? Gpgs::achievementIds[i] : GCenter::achievementIds[i],
                                      "GameServicesAchievement" + std::to_string(i + 1)});
    engine::sdk::installDesktopSdks(setup);
    // The network as the game's probe finds it, so a script can play a player who has none.
    engine::app().addDriverCommand(
        "network",
        [](const std::vector<std::string>& args, std::string&) -> std::string {
            // No argument, or more than one, becomes "" and so ends in the usage message.
            const std::string which = args.size() == 1 ? args[0] : "";
            if (which == "down" || which == "up")
                f().simulatedConnection = which == "up";
            else if (which == "real")
                f().simulatedConnection.reset();
            else
                return "network wants down, up or real";
            return "";
        },
        "network down|up|real: the probe finds no network, finds one, or tries the real one");
}

// Destroying a wrapper also ends its `alive_` token, which is how `Gpgs` callbacks still pending
// learn that they must do nothing.
void resetGameNetworks() {
    gpgsInstance().reset();
    gCenterInstance().reset();
}

}  // namespace zorvel
