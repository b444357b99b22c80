#include <emscripten.h>

#include "platform/windowLoop.h"

namespace engine {

namespace {
struct PageLoop {
    std::function<bool(bool)> step;
    std::function<int()> after;
};

void stepOnce(void* arg) {
    auto* loop = static_cast<PageLoop*>(arg);
    if (loop->step(false)) return;
    emscripten_cancel_main_loop();
    loop->after();
    // A closed game leaves the page with nothing to run; the page tells the player.
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}
}  // namespace

// The browser calls the step at each animation frame. The call does not return: the page keeps
// the caller's frames (and so everything the step refers to) alive while the game runs.
int runWindowLoop(const std::function<bool(bool mayWait)>& step, const std::function<int()>& after) {
    static PageLoop loop;
    loop.step = step;
    loop.after = after;
    emscripten_set_main_loop_arg(stepOnce, &loop, 0, 1);
    return 0;
}

}  // namespace engine
