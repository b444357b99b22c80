/*
 * Repeats a step that may sleep, then returns what `after` gives.
 */
#include "platform/windowLoop.h"

namespace engine {

int runWindowLoop(const std::function<bool(bool mayWait)>& step, const std::function<int()>& after) {
    while (step(true)) {
    }
    return after();
}

}  // namespace engine
