/*
 * Asks the scene manager for the previous scene's name and removes it by name.
 */
#include "scripts/core/previousScene.h"

namespace zorvel {

void removePreviousScene(const engine::Scene& self) {
    auto& s = engine::scenes();
    const auto previous = s.getSceneName("previous");
    if (!previous.empty() && previous != self.sceneName()) s.removeScene(previous);
}

}  // namespace zorvel
