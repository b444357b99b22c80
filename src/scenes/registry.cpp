#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"

namespace zorvel {

void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
}

}  // namespace zorvel
