#include "render/BandPool.h"

namespace engine::render {

BandPool::BandPool(int threads) {
    for (int i = 0; i < threads; ++i) _threads.emplace_back(&BandPool::work, this, i + 1);
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

void BandPool::run(const std::function<void(int band)>& job) {
    if (_threads.empty()) {
        job(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _job = &job;
        _pending = int(_threads.size());
        ++_generation;
    }
    _wake.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _pending == 0; });
    _job = nullptr;
}

void BandPool::work(int band) {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _stop || _generation != seen; });
            if (_stop) return;
            seen = _generation;
            job = _job;
        }
        (*job)(band);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (--_pending == 0) _done.notify_one();
        }
    }
}

}  // namespace engine::render
