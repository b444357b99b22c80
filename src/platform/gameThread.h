#pragma once
// The game runs on one thread. Phone SDKs answer on threads of their own (an advert finished, a
// sign-in came back); their callbacks are posted here and the game thread runs them, in the order
// they came, at its next step, so no game code ever runs on two threads at once.

#include <cstddef>
#include <functional>

namespace engine {

// Safe from any thread.
void postToGameThread(std::function<void()> task);
// Wakes the game thread if it is waiting for something to happen (safe from any thread). A task
// posted above wakes it by itself; other threads that leave work for the game (sound that ended)
// call it directly.
void wakeGameThread();
// The app's way of waking its loop (an event pushed to the window's queue); none by default.
void setGameThreadWaker(std::function<void()> waker);

// On the game thread: runs the tasks posted so far, oldest first; those a task posts wait for the
// next call. Returns how many ran.
std::size_t runPostedTasks();

}  // namespace engine
