#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

/// Work under way off the main thread whose outcome the frames wait for: requests, downloads,
/// unpacking, pictures decoded for later. A headless run on the manual clock asks it whether
/// such work is in flight and waits for it to move on before its clock does (HeadlessRunner),
/// so that a scripted wait measures play and not the machine's speed.
///
/// Work is counted by tokens (`Token`) and by sources that count their own (the HTTP client's
/// requests). Progress is a mark that moves whenever a token reports progress or ends and
/// whenever a task is posted to the main thread (a reply handed over is one). Any thread.
class WorkInFlight {
public:
    /// One piece of work: in flight from construction until `done` or destruction. Moves, never
    /// copies; a moved-from token counts nothing.
    class Token {
    public:
        Token();
        ~Token();
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        /// The work moved on (bytes arrived, a file was written).
        void progress();
        /// The work is over; counts as progress. Repeating it is harmless.
        void done();
        bool active() const { return _active; }

    private:
        bool _active = false;
    };

    /// A source of work counted elsewhere: returns how much of it is in flight now. Called from
    /// any thread, with no lock of this class held. Returns an id for `removeSource`.
    static int addSource(std::function<std::size_t()> count);
    static void removeSource(int id);

    /// Work in flight now: tokens not done plus what the sources count.
    static std::size_t count();
    /// Moves with every progress, every ended token and every task posted to the main thread.
    static std::uint64_t mark();
    /// Moves the mark (the main-thread queue calls it for every task posted).
    static void progress();
    /// Waits until the mark has moved past `seen` or no work is in flight; false when the time
    /// ran out first.
    static bool waitForProgress(std::uint64_t seen, std::chrono::milliseconds timeout);
};

}  // namespace engine
