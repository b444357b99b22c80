#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/overlay/addCoins.h"
#include "scenes/overlay/allCellsSelected.h"
#include "scenes/overlay/dailyPuzzleDisabled.h"
#include "scenes/overlay/levelClosed.h"
#include "scenes/overlay/wrongWord.h"
#include "scenes/overlay/rate.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"

namespace zorvel {

void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
    s.registerScene("selectPack", newSelectPack);
    s.registerScene("selectLevel", newSelectLevel);
    s.registerScene("addCoins", newAddCoins);
    s.registerScene("allCellsSelected", newAllCellsSelected);
    s.registerScene("dailyPuzzleDisabled", newDailyPuzzleDisabled);
    s.registerScene("levelClosed", newLevelClosed);
    s.registerScene("wrongWord", newWrongWord);
    s.registerScene("rate", newRate);
}

}  // namespace zorvel
