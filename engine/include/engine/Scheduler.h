#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Ref;

/// Per-frame updates and interval timers. The director calls `update(dt)` once per frame (not
/// while it is paused): per-frame updates first, lower priorities first, then the timers in the
/// order they were scheduled.
///
/// Timers are keyed by (target, key): one timer per pair. Targets are any pointer; a target
/// given as a `Ref*` (a node) is retained while its callbacks run, so a callback may remove its
/// own node. Time counts from the call that schedules (or resumes) a timer: work scheduled
/// during a frame's own tick, or earlier in that frame, is first ticked in the next frame. Time
/// of a paused target does not count; pausing and resuming within one frame loses none.
///
/// Due times lie on a fixed grid: the first call one interval (or the delay, when one is given)
/// after scheduling, then one every interval. Every due time a frame reaches gives one call with
/// dt = interval (the delay for the first call after a delay), so short intervals fire several
/// times in one frame. Interval 0 calls once per frame with the frame's dt.
///
/// Scheduling, unscheduling, pausing and resuming are safe from inside any callback; a timer
/// unscheduled in its own callback gets no further call. Main thread only.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- Timers -------------------------------------------------------------------------------
    /// Schedules a timer for (target, key): `repeat` further calls after the first (total calls =
    /// repeat + 1; kRepeatForever for no end). When the key is live already, only its interval
    /// changes: elapsed time, delay and count go on; the next call is due one new interval after
    /// the last call, or at once (a single call) if that time has passed. `paused` pauses the target (a node not yet
    /// running); a target paused before stays paused either way.
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    /// A timer repeating for ever, without delay.
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key);
    /// Stops one timer; after this, scheduling the key again starts a fresh timer.
    void unschedule(const std::string& key, const void* target);
    /// Every timer of the target and its per-frame update.
    void unscheduleAllForTarget(const void* target);
    /// Every timer and update of every target.
    void unscheduleAll();
    /// True while the timer is live (false inside its own last call).
    bool isScheduled(const std::string& key, const void* target) const;

    // --- Per-frame updates --------------------------------------------------------------------
    /// Calls `callback(dt)` every frame; lower priorities first, equal ones in order of
    /// scheduling. Scheduling a target's update again changes nothing.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // --- Pausing ------------------------------------------------------------------------------
    /// The target's timers and update wait until it is resumed; time does not count meanwhile.
    void pauseTarget(const void* target);
    /// Resumes the target; its time counts again from this call.
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    /// Forgets the target entirely: timers, update and paused state (called when it is destroyed,
    /// so a new object at the same address starts clean).
    void removeTarget(const void* target);

    // --- Frame --------------------------------------------------------------------------------
    /// Starts a frame of dt seconds: the scheduler's time moves on by dt, so work scheduled from
    /// here to the tick counts from the frame's end. The director calls it first thing in a frame
    /// (not while paused).
    void beginFrame(float dt);
    /// Runs the per-frame updates, then the timers, each with the time counted for it since its
    /// last call (normally the frame's dt). Starts a frame of dt itself when `beginFrame` was not
    /// called since the last update.
    void update(float dt);

    /// Number of live timers and updates (inspection).
    std::size_t getTimerCount() const;
    std::size_t getUpdateCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
