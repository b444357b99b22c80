/*
 * Puts the shared engine services back to their starting state in one call; the stage object
 * itself is kept, emptied and given its default placement, since it lives as long as the process.
 */
#include "platform/core_testing.h"

#include "platform/display.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/timeline.h"

namespace engine {

void resetCoreForTests() {
    touches().reset();
    scenes().resetForTests();
    while (stage().numChildren() > 0) stage().childAt(stage().numChildren() - 1)->removeSelf();
    stage().x = stage().y = stage().rotation = 0;
    stage().xScale = stage().yScale = stage().alpha = 1;
    stage().visible = true;
    timeline().resetForTests();
    globals().clear();
    setTextMeasurer(nullptr);
    scenes().attach(stage());
}

}  // namespace engine
