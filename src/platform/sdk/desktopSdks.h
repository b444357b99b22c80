#pragma once
// Puts the desktop's working SDKs behind the seams (no adverts or the house ones, the analytics file, the
// local game-services account and the stored reminder schedule) and adds the driver commands that control
// them.

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/sdk/houseAds.h"
#include "platform/sdk/localGameProfile.h"
#include "platform/sdk/sdkLayer.h"

namespace engine::sdk {

struct DesktopSdkSetup {
    // The house adverts, a developer's way to exercise the advert flows ("--ads house"); without
    // them the desktop has no adverts at all, as it ships.
    bool houseAds = false;
    TextLookup texts;  // the game's text table
    std::string leaderboardId;
    std::vector<ProfileAchievement> achievements;
};

// True when the command line says "--ads house".
bool houseAdsWantedBy(const AppOptions& options);

// Puts the desktop SDKs behind the seams and adds their driver commands and their back-key
// handler (install them before the game's own key handler, so the SDK's screens are asked first).
void installDesktopSdks(const DesktopSdkSetup& setup);
// The installed house adverts, or null when another ad SDK (or none) is in use.
std::shared_ptr<HouseAds> houseAds();

// Driver commands: "ads ...", "gameservices ...", "reminders". Installed with the SDKs; tests may
// call it on their own headless app.
void addSdkDriverCommands();

}  // namespace engine::sdk
