#pragma once
// A test player looks before it taps, as a person does: a tap waits until the screen that came up
// last takes touches (a screen takes none while it appears). Tests of that hold itself tap through
// the app directly.

#include <string>

#include "platform/app.h"
#include "platform/scenes.h"

namespace testsupport {

// Whether a driver command puts a finger on the screen.
inline bool touchesTheScreen(const std::string& command) {
    return command.rfind("tap", 0) == 0 || command.rfind("drag", 0) == 0;
}

// Moves the clock on until the screen that came up last has appeared.
inline void waitUntilAppeared() {
    if (const double left = engine::scenes().appearingLeft(); left > 0) engine::app().advance(left);
}

// Runs a driver command in the app as a player who waits for the screen before touching it.
inline std::string runAsAPlayer(const std::string& command, std::string* output = nullptr) {
    if (touchesTheScreen(command)) waitUntilAppeared();
    return engine::app().runCommand(command, output);
}

}  // namespace testsupport
