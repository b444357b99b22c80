#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/levelEndThemes.h"
#include "scenes/selectTheme.h"

namespace zorvel {

void registerAllScenes() {
    engine::SceneManager& s = engine::scenes();
    s.registerScene("launch", newLaunch);
    s.registerScene("gameScene", newGameScene);
    s.registerScene("selectTheme", newSelectTheme);
    s.registerScene("levelEndThemes", newLevelEndThemes);
}

}  // namespace zorvel
