/*
 * Keeps a mutex-guarded queue of callbacks; the game thread takes the whole batch, then runs it
 * unlocked.
 */
#include "platform/gameThread.h"

#include <deque>
#include <mutex>

namespace engine {

namespace {
std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void postToGameThread(std::function<void()> task) {
    // Calling an empty std::function throws, so none is queued.
    if (!task) return;
    std::lock_guard lock(queueMutex());
    queue().push_back(std::move(task));
}

std::size_t runPostedTasks() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(queueMutex());
        // Tasks run after the lock is gone, so one may post again without deadlock.
        ready.swap(queue());
    }
    for (auto& task : ready) task();
    return ready.size();
}

}  // namespace engine
