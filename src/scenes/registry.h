#pragma once
// Registers every scene and overlay of the game with the scene manager, by scene name.

namespace zorvel {
void registerAllScenes();
}
