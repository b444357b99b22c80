#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/launch.h"

namespace zorvel {

void registerAllScenes() {
    engine::scenes().registerScene("launch", newLaunch);
}

}  // namespace zorvel
