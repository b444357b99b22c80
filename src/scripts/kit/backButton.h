#pragma once
// The back button of the menu screens: the game atlas's `back_idle`, as tall as the tool bar, in
// the top left corner below the safe area.

#include <functional>
#include <memory>

#include "scripts/kit/oneFrameButton.h"

namespace zorvel {

// Builds the button named "backBtn", placed in its corner (disabled, like every control).
std::unique_ptr<oneFrameButton> newBackButton(std::function<void()> action);

}  // namespace zorvel
