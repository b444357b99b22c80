#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/levelEnd.h"
#include "scenes/levelEndThemes.h"
#include "scenes/load.h"
#include "scenes/mainScene.h"
#include "scenes/overlay/about.h"
#include "scenes/overlay/addCoins.h"
#include "scenes/overlay/addCoinsRewarded.h"
#include "scenes/overlay/allCellsSelected.h"
#include "scenes/overlay/allLevelsComplete.h"
#include "scenes/overlay/dailyPuzzleDisabled.h"
#include "scenes/overlay/help1.h"
#include "scenes/overlay/help2.h"
#include "scenes/overlay/help3.h"
#include "scenes/overlay/help4.h"
#include "scenes/overlay/help5.h"
#include "scenes/overlay/help6.h"
#include "scenes/overlay/levelClosed.h"
#include "scenes/overlay/noInternet.h"
#include "scenes/overlay/otherGames.h"
#include "scenes/overlay/pause.h"
#include "scenes/overlay/pauseThemes.h"
#include "scenes/overlay/rate.h"
#include "scenes/overlay/selectAge.h"
#include "scenes/overlay/termsAndPrivacy.h"
#include "scenes/overlay/wrongWord.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scenes/selectTheme.h"

namespace zorvel {

void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
    s.registerScene("levelEnd", newLevelEnd);
    s.registerScene("load", newLoad);
    s.registerScene("help1", newHelp1);
    s.registerScene("help2", newHelp2);
    s.registerScene("help3", newHelp3);
    s.registerScene("help4", newHelp4);
    s.registerScene("help5", newHelp5);
    s.registerScene("help6", newHelp6);
    s.registerScene("mainScene", newMainScene);
    s.registerScene("selectTheme", newSelectTheme);
    s.registerScene("levelEndThemes", newLevelEndThemes);
    s.registerScene("addCoins", newAddCoins);
    s.registerScene("allCellsSelected", newAllCellsSelected);
    s.registerScene("dailyPuzzleDisabled", newDailyPuzzleDisabled);
    s.registerScene("levelClosed", newLevelClosed);
    s.registerScene("wrongWord", newWrongWord);
    s.registerScene("rate", newRate);
    s.registerScene("pause", newPause);
    s.registerScene("pauseThemes", newPauseThemes);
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

std::vector<std::string> picturesShownFirst(const std::string& sceneName, const ScreenPlace& place) {
    if (sceneName == "mainScene") return mainScene::picturesOfMainScene();
    if (sceneName == "selectPack") return selectPack::picturesOfPackSelection();
    if (sceneName == "selectLevel") return selectLevel::picturesOfLevelSelection(place.pack, place.levels);
    if (sceneName == "gameScene") return gameScene::picturesOfGameScene(place.pack, place.level);
    return {};
}

}  // namespace zorvel
