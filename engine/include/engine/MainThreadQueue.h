#pragma once

#include <functional>
#include <thread>

namespace engine {

/// Closures posted from any thread and run on the main thread, in posting order, during the next
/// frame (also while the director is paused).
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    /// Safe from any thread.
    void post(std::function<void()> task);
    /// Runs every task posted before the call; tasks posted meanwhile wait for the next run.
    /// Main thread only.
    void runPending();
    /// Drops every waiting task.
    void clear();
    std::size_t pendingCount() const;

    /// The thread that runs frames; set by the director when it is created.
    void setMainThread(std::thread::id id) { _mainThread = id; }
    bool isMainThread() const { return std::this_thread::get_id() == _mainThread; }

private:
    MainThreadQueue();
    struct Impl;
    Impl* _impl;
    std::thread::id _mainThread;
};

}  // namespace engine
