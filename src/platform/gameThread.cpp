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

std::function<void()>& waker() {
    static std::function<void()> w;
    return w;
}
}  // namespace

void setGameThreadWaker(std::function<void()> w) {
    std::lock_guard lock(queueMutex());
    waker() = std::move(w);
}

void wakeGameThread() {
    std::function<void()> w;
    {
        std::lock_guard lock(queueMutex());
        w = waker();
    }
    if (w) w();
}

void postToGameThread(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(queueMutex());
        queue().push_back(std::move(task));
    }
    wakeGameThread();
}

std::size_t runPostedTasks() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(queueMutex());
        ready.swap(queue());
    }
    for (auto& task : ready) task();
    return ready.size();
}

}  // namespace engine
