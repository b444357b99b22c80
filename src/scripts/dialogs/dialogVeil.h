#pragma once
// The veil every dialog lays over the screen below it.

#include <memory>

#include "platform/display.h"

namespace zorvel {

// A full-screen black rectangle at 70 % opacity, named "veil", on top of `parent`.
std::shared_ptr<engine::RectShape> newDialogVeil(engine::Group& parent);

}  // namespace zorvel
