#include "scenes/registry.h"

#include "platform/scenes.h"

namespace zorvel {

void registerAllScenes() {
    // Scenes are added here as they are built.
}

}  // namespace zorvel
