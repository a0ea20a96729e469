/*
 * Collects callables under a mutex until runPending executes them, in posting order, on the thread
 * that calls it. Each post also signals WorkInFlight, so a thread blocked in waitForProgress
 * wakes.
 */
#include "engine/MainThreadQueue.h"

#include <deque>
#include <mutex>

#include "engine/WorkInFlight.h"

namespace engine {

struct MainThreadQueue::Impl {
    mutable std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

MainThreadQueue::MainThreadQueue() : _impl(new Impl), _mainThread(std::this_thread::get_id()) {}

MainThreadQueue& MainThreadQueue::instance() {
    // Allocated once and not deleted, so posts made during static destruction still find a live
    // queue.
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->tasks.push_back(std::move(task));
    }
    // A task for the main thread is news for a frame held while work is in flight.
    WorkInFlight::progress();
}

void MainThreadQueue::runPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        // Tasks run with the mutex free, so a task may post again; what it posts waits for the
        // next call.
        batch.swap(_impl->tasks);
    }
    for (auto& task : batch) {
        if (task) task();
    }
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->tasks.clear();
}

std::size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->tasks.size();
}

}  // namespace engine
