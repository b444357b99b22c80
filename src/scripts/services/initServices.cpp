/*
 * Starts game services, analytics and adverts from the game-wide values, handing the same player
 * age to the latter two.
 */
#include "scripts/services/initServices.h"

#include "scripts/ads/ads.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"
#include "scripts/services/analyticsEvents.h"
#include "scripts/services/gameNetwork.h"

namespace zorvel {

void initServices() {
    GameValues& values = gv();
    // Without a game-services wrapper this step is skipped, and analytics and adverts still start.
    if (values.gn) values.gn->init();
    analyticsEvents().init({.playerAge = values.playerAge});
    ads().init({.smartBanners = false,
                .platform = values.platform,
                .adsShow = values.adsShow,
                .keyAndroid = translations().get("AdsKeyAndroid", G_LNG),
                .keyIOS = translations().get("AdsKeyIOS", G_LNG),
                .testMode = false,
                .playerAge = values.playerAge});
}

}  // namespace zorvel
