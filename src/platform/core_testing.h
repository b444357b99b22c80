#pragma once
// A clean engine core for each test: the clock at 0 with nothing scheduled, an empty stage, no
// scenes or overlays, no fingers down, no globals, the fallback text measurer.

namespace engine {

void resetCoreForTests();

}  // namespace engine
