#pragma once
// Keys beyond the back key for desktop players: a scene that has a use for the arrow keys (paging
// a carousel, scrolling a list) takes their presses while it is current and no overlay is shown.

#include <string>

namespace zorvel {

class sceneKeys {
public:
    virtual ~sceneKeys() = default;
    // A key went down (SDL's name: "Left", "Right", "Up", "Down", ...); true when used.
    virtual bool keyPressed(const std::string& keyName) = 0;
};

// Installs the app's one handler that hands key presses to the current scene when it takes
// keys; calling it again while that handler is installed does nothing.
void listenForSceneKeys();

}  // namespace zorvel
