#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"

namespace zorvel {

void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
    s.registerScene("selectPack", newSelectPack);
    s.registerScene("selectLevel", newSelectLevel);
}

}  // namespace zorvel
