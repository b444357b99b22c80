#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/levelEnd.h"
#include "scenes/load.h"
#include "scenes/overlay/help1.h"
#include "scenes/overlay/help2.h"
#include "scenes/overlay/help3.h"
#include "scenes/overlay/help4.h"
#include "scenes/overlay/help5.h"
#include "scenes/overlay/help6.h"
#include "scenes/overlay/addCoins.h"
#include "scenes/overlay/allCellsSelected.h"
#include "scenes/overlay/dailyPuzzleDisabled.h"
#include "scenes/overlay/levelClosed.h"
#include "scenes/overlay/wrongWord.h"
#include "scenes/overlay/rate.h"
#include "scenes/overlay/pause.h"
#include "scenes/overlay/pauseThemes.h"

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
    s.registerScene("addCoins", newAddCoins);
    s.registerScene("allCellsSelected", newAllCellsSelected);
    s.registerScene("dailyPuzzleDisabled", newDailyPuzzleDisabled);
    s.registerScene("levelClosed", newLevelClosed);
    s.registerScene("wrongWord", newWrongWord);
    s.registerScene("rate", newRate);
    s.registerScene("pause", newPause);
    s.registerScene("pauseThemes", newPauseThemes);
}

}  // namespace zorvel
