#pragma once

// A few worker threads that run one job over horizontal bands of a frame at once.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {

class BandPool {
public:
    /// `threads` workers besides the caller (0: everything runs on the caller).
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    /// Bands the pool splits a job into: the workers and the caller.
    int bandCount() const { return int(_threads.size()) + 1; }
    /// Runs job(band) once for every band, on whichever of the workers and the caller claims it
    /// first (the caller does them all when no worker wakes in time); returns when all are done.
    /// `bands` (bandCount() when 0) may be more than the threads: a band that holds more of the
    /// work then keeps one thread while the others share the rest. Not re-entrant; one caller at
    /// a time.
    void run(const std::function<void(int band)>& job, int bands = 0);

private:
    void work();
    /// The next band of that run, or -1 when none is left (or the run is over).
    int claim(unsigned long generation);
    void finish();

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    const std::function<void(int)>* _job = nullptr;
    unsigned long _generation = 0;
    int _count = 0;     // bands of the current run
    int _next = 0;      // the next band to claim
    int _finished = 0;  // bands done
    bool _stop = false;
};

}  // namespace engine::render
