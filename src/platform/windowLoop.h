#pragma once
// Who owns the window's loop. On the desktop the game does: it calls its step until the step
// says stop, sleeping inside it between frames. In a browser page the page does: the step is
// called once per animation frame and must never sleep, and the function returns at once.

#include <functional>

namespace engine {

// `step(mayWait)` runs one step of the loop and returns false once the game is to end; `after`
// then closes the run and gives its exit status.
int runWindowLoop(const std::function<bool(bool mayWait)>& step, const std::function<int()>& after);

}  // namespace engine
