#pragma once
// The game runs on one thread. Phone SDKs answer on threads of their own (an advert finished, a
// sign-in came back); their callbacks are posted here and the game thread runs them, in the order
// they came, at its next step, so no game code ever runs on two threads at once.

#include <cstddef>
#include <functional>

namespace engine {

// Safe from any thread.
void postToGameThread(std::function<void()> task);
// On the game thread: runs the tasks posted so far, oldest first; those a task posts wait for the
// next call. Returns how many ran.
std::size_t runPostedTasks();

}  // namespace engine
