/*
 * Splits a job into numbered bands that the worker threads and the calling thread claim one at a
 * time under a single mutex. run() publishes the job, its band count and a new generation, wakes
 * the workers, takes bands itself, then waits until the finished count reaches the total. Between
 * runs the workers sleep in work().
 */
#include "render/BandPool.h"

namespace engine::render {

BandPool::BandPool(int threads) {
    for (int i = 0; i < threads; ++i) _threads.emplace_back(&BandPool::work, this);
}

BandPool::~BandPool() {
    {
        // Set under the mutex so a worker between testing its wait condition and going to sleep
        // cannot miss the wake-up, which would hang join().
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

int BandPool::claim(unsigned long generation) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The generation test keeps a late worker, still holding an earlier run's job pointer, from
    // claiming a band of the new run.
    if (generation != _generation || _next >= _count) return -1;
    return _next++;
}

void BandPool::finish() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (++_finished == _count) _done.notify_all();
}

void BandPool::run(const std::function<void(int band)>& job, int bands) {
    if (bands <= 0) bands = bandCount();
    if (_threads.empty()) {
        for (int band = 0; band < bands; ++band) job(band);
        return;
    }
    unsigned long generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _job = &job;
        _count = bands;
        _next = 0;
        _finished = 0;
        generation = ++_generation;
    }
    _wake.notify_all();
    // The caller takes bands too, all of them if the workers are slow to wake (a busy machine).
    for (int band; (band = claim(generation)) >= 0;) {
        job(band);
        finish();
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _finished == _count; });
    _job = nullptr;
}

void BandPool::work() {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _stop || _generation != seen; });
            if (_stop) return;
            seen = _generation;
            // Null if the run ended before this worker woke; claim() then returns -1, so the
            // pointer is not used.
            job = _job;
        }
        // A band claimed for this generation keeps the caller waiting, so the job stays alive.
        for (int band; (band = claim(seen)) >= 0;) {
            (*job)(band);
            finish();
        }
    }
}

}  // namespace engine::render
