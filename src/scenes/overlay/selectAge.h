#pragma once
// The overlay `selectAge`: the player enters an age on a keypad of 12 keys; a valid age is stored,
// the services start and the main menu opens. Over the launch scene; the back key does not leave
// it. On the desktop the keyboard's digits, Backspace and Enter work the keypad too.

#include <memory>
#include <vector>

#include "platform/scenes.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newSelectAge();

// The age of at most two typed digits: 10 x first + second, the one digit, or 0 for none.
int calcPlayerAge(const std::vector<int>& digits);

}  // namespace zorvel
