/*
 * Fills one shared record from the system services and hands out references to it. Device data,
 * metrics and the bucket are set before the record goes to loadAtlases, and the platform before
 * the game-services wrapper is looked up.
 */
#include "scripts/core/gv.h"

#include <algorithm>

#include "platform/system.h"
#include "scripts/core/atlases.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

namespace {

std::unique_ptr<GameValues>& instance() {
    static std::unique_ptr<GameValues> values;
    return values;
}

GameValues buildGameValues() {
    const engine::System& s = engine::sys();
    GameValues v;
    v.platform = s.platform();
    v.model = s.model();
    v.platformVersion = s.platformVersion();
    v.appVersion = s.appVersion();
    // On Android, "1.2" with version code 34 becomes "1.2.34".
    if (v.platform == "android" && s.androidVersionCode())
        v.appVersion += "." + std::to_string(*s.androidVersionCode());
    v.enviroment = s.environment();

    const engine::ScreenMetrics& m = s.screen();
    v.W = m.contentWidth;
    v.H = m.contentHeight;
    v.HW = v.W * 0.5;
    v.HH = v.H * 0.5;
    v.safeAreaTop = s.safeArea().top;
    v.safeAreaBot = s.safeArea().bottom;
    v.sideStep = v.W * 0.0125 + v.H * 0.0125;
    v.toolBarH = v.H * 0.06;

    ResolutionBucket bucket = chooseBucket(m.pixelWidth, m.pixelHeight);
    v.bucket = bucket.name;
    v.mult = bucket.mult;

    loadAtlases(v);
    v.gn = gameNetworkFor(v.platform);
    return v;
}

}  // namespace

ResolutionBucket chooseBucket(int pixelWidth, int pixelHeight) {
    // The rule is written for a portrait screen; a landscape window is measured the same way.
    const int w = std::min(pixelWidth, pixelHeight);
    const int h = std::max(pixelWidth, pixelHeight);
    // 1080 x 1920 passes here. 750 x 1334 fails here but passes the next test through its height,
    // being no more than 1400.
    if (w > 780 && h > 1400) return {"1536_2048", 3};
    if ((w <= 720 || h <= 1400) && w > 480 && h > 800) return {"720_1280", 2};
    // Everything else, including 721 to 780 pixels wide over 1400 high, falls back to the
    // smallest bucket.
    return {"480_800", 1};
}

GameValues& gv() {
    if (!instance()) instance() = std::make_unique<GameValues>(buildGameValues());
    return *instance();
}

void rebuildGv() {
    // Built in full first, so an exception leaves the old record untouched. Assigning into the
    // existing object keeps references from gv() valid, but the player flags return to their
    // defaults.
    GameValues fresh = buildGameValues();
    if (instance())
        *instance() = std::move(fresh);
    else
        instance() = std::make_unique<GameValues>(std::move(fresh));
}

}  // namespace zorvel
