#pragma once
// Registers every scene and overlay of the game with the scene manager, by scene name, and says
// what each screen draws first, so that the screen before it decodes those pictures ahead
// without reaching into it.

#include <string>
#include <vector>

namespace zorvel {

void registerAllScenes();

// Where a screen opens: the pack and level it shows, and the number of the pack's levels for
// level selection. A screen that shows no pack reads none of it.
struct ScreenPlace {
    int pack = 0;
    int level = 0;
    int levels = 0;
};

// The pictures `sceneName` draws in its first frame that no earlier screen has shown; empty for
// a screen that keeps no such list.
std::vector<std::string> picturesShownFirst(const std::string& sceneName, const ScreenPlace& place = {});

// Builds `sceneName` off the stage and throws the build away, so that the fonts at the sizes it
// uses and the glyphs of its texts are loaded before the player opens it: loading them is most of
// the pack selection's build, a title and a progress line for every pack. Only for a screen whose
// build reads and changes nothing, the pack selection; any other name does nothing.
void rehearseBuildOf(const std::string& sceneName);

}  // namespace zorvel
