/*
 * Binds scene names to the functions that build the scenes. Callers then open a scene by its
 * string, as offerRateDialog does with "rate", without including its header. This has to run
 * before the first scene is opened.
 */
#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/mainScene.h"
#include "scenes/levelEndThemes.h"
#include "scenes/selectTheme.h"
#include "scenes/overlay/addCoins.h"
#include "scenes/overlay/allCellsSelected.h"
#include "scenes/overlay/dailyPuzzleDisabled.h"
#include "scenes/overlay/levelClosed.h"
#include "scenes/overlay/wrongWord.h"
#include "scenes/overlay/rate.h"
#include "scenes/overlay/addCoinsRewarded.h"
#include "scenes/overlay/about.h"
#include "scenes/overlay/allLevelsComplete.h"
#include "scenes/overlay/noInternet.h"
#include "scenes/overlay/otherGames.h"
#include "scenes/overlay/termsAndPrivacy.h"
#include "scenes/overlay/selectAge.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"

namespace zorvel {

void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    // The functions are passed, not called, so this code builds no scene. Each name must match the
    // string given to gotoScene or showOverlay exactly; the compiler cannot check that.
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
    s.registerScene("mainScene", newMainScene);
    s.registerScene("selectTheme", newSelectTheme);
    s.registerScene("levelEndThemes", newLevelEndThemes);
    // Overlays are registered just like full scenes. The caller decides how one opens: selectLevel
    // shows "levelClosed" with showOverlay but enters "gameScene" with gotoScene.
    s.registerScene("addCoins", newAddCoins);
    s.registerScene("allCellsSelected", newAllCellsSelected);
    s.registerScene("dailyPuzzleDisabled", newDailyPuzzleDisabled);
    s.registerScene("levelClosed", newLevelClosed);
    s.registerScene("wrongWord", newWrongWord);
    s.registerScene("rate", newRate);
    s.registerScene("addCoinsRewarded", newAddCoinsRewarded);
    s.registerScene("about", newAbout);
    s.registerScene("allLevelsComplete", newAllLevelsComplete);
    s.registerScene("noInternet", newNoInternet);
    s.registerScene("otherGames", newOtherGames);
    s.registerScene("termsAndPrivacy", newTermsAndPrivacy);
    s.registerScene("selectAge", newSelectAge);
    s.registerScene("selectPack", newSelectPack);
    s.registerScene("selectLevel", newSelectLevel);
}

}  // namespace zorvel
