/*
 * Tracks whether background work is outstanding and lets a thread wait until some of it moves.
 * Work is counted in two ways: by live tokens, and by registered sources that are asked for their
 * number. Every report of progress and every finished token advances a shared mark. A waiter reads
 * mark first, checks its own state, then passes that mark to waitForProgress, so a change in
 * between is not missed.
 */
#include "engine/WorkInFlight.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable moved;
    std::size_t tokens = 0;
    // Only grows; waiters compare it with the value they saw earlier.
    std::uint64_t mark = 0;
    int nextSource = 1;
    std::vector<std::pair<int, std::function<std::size_t()>>> sources;
};

Registry& registry() {
    static Registry* r = new Registry();  // outlives every static that may still post
    return *r;
}

void bump(Registry& r) {
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // Changed under the mutex, so a waiter cannot test the old mark and then fall asleep past
        // the notification.
        ++r.mark;
    }
    r.moved.notify_all();
}

}  // namespace

WorkInFlight::Token::Token() : _active(true) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Starting work leaves the mark alone; only progress and completion advance it.
    ++r.tokens;
}

WorkInFlight::Token::~Token() { done(); }

// The count moves with the active flag, so the emptied token's destructor subtracts nothing.
WorkInFlight::Token::Token(Token&& other) noexcept : _active(std::exchange(other._active, false)) {}

WorkInFlight::Token& WorkInFlight::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        // The work this token stood for ends here, before it takes over the other's.
        done();
        _active = std::exchange(other._active, false);
    }
    return *this;
}

void WorkInFlight::Token::progress() {
    if (_active) bump(registry());
}

void WorkInFlight::Token::done() {
    if (!_active) return;
    // Cleared first, so calling done again, or destroying the token afterwards, does not lower the
    // count twice.
    _active = false;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        --r.tokens;
        ++r.mark;
    }
    r.moved.notify_all();
}

int WorkInFlight::addSource(std::function<std::size_t()> count) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    int id = r.nextSource++;
    r.sources.emplace_back(id, std::move(count));
    return id;
}

void WorkInFlight::removeSource(int id) {
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.sources.erase(std::remove_if(r.sources.begin(), r.sources.end(), [id](const auto& s) { return s.first == id; }),
                        r.sources.end());
    }
    r.moved.notify_all();
}

std::size_t WorkInFlight::count() {
    Registry& r = registry();
    std::vector<std::function<std::size_t()>> sources;
    std::size_t n = 0;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        n = r.tokens;
        for (const auto& source : r.sources) sources.push_back(source.second);
    }
    // Asked outside the lock: a source may take locks of its own that a poster holds.
    for (const auto& source : sources) n += source();
    return n;
}

std::uint64_t WorkInFlight::mark() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.mark;
}

void WorkInFlight::progress() { bump(registry()); }

bool WorkInFlight::waitForProgress(std::uint64_t seen, std::chrono::milliseconds timeout) {
    Registry& r = registry();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // A source's count may drop without a notice: look again every few milliseconds.
    constexpr auto kLookAgain = std::chrono::milliseconds(5);
    for (;;) {
        // Must run before the lock below, because count takes the same mutex, which is not
        // recursive. Nothing in flight also returns true, so the result does not by itself mean
        // that the mark moved.
        if (count() == 0) return true;
        std::unique_lock<std::mutex> lock(r.mutex);
        // With seen at 7 and a bump to 8 before this point, the call returns without sleeping.
        if (r.mark != seen) return true;
        auto now = std::chrono::steady_clock::now();
        // Tested after the mark, so progress that arrives right at the deadline still counts. A
        // zero timeout gives one look and no sleep.
        if (now >= deadline) return false;
        // Sleeps until the mark moves, 5 ms pass or the deadline comes, whichever is first; the
        // loop then asks the sources again.
        r.moved.wait_until(lock, std::min(deadline, now + kLookAgain), [&] { return r.mark != seen; });
        if (r.mark != seen) return true;
    }
}

}  // namespace engine
