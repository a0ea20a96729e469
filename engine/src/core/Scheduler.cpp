/*
 * Runs keyed timers and one per-frame update per target on a clock that is the sum of the frame
 * times. beginFrame advances the clock; update then calls the updates by priority, and after them
 * the timers in scheduling order. An entry remembers the clock value it has counted up to, so one
 * added after beginFrame waits for the next frame. The entry lists own timers and updates, while a
 * record per target points to its live ones and carries the pause flag. Removal marks an entry
 * dead, and compact frees it once no callback can be running.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace engine {

namespace {
// Due times and accumulated frame times are sums of floats; this slack keeps a due time that the
// frames reach exactly (1/60 s frames against a 1/60 s timer) from slipping a frame.
constexpr double kDueSlack = 1e-6;

struct TargetInfo;

// Due times are points on the timer's own `elapsed` scale, which starts at 0 when it is scheduled,
// so a pause does not shift them. With delay 1 and interval 0.5 they are 1, 1.5, 2. Once `alive`
// is false, `info` may point to a dropped record and must not be read.
struct Timer {
    Scheduler::Callback callback;
    TargetInfo* info = nullptr;
    Ref* ref = nullptr;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    // Calls after the first one: 0 gives one call, 2 gives three.
    unsigned int repeat = 0;
    bool forever = false;
    unsigned int timesExecuted = 0;
    double elapsed = 0.0;  // time counted since scheduling, paused time excluded
    double lastDue = 0.0;  // due time of the last call (0 = the scheduling moment)
    double nextDue = 0.0;
    double countedUpTo = 0.0;  // scheduler time up to which `elapsed` has counted
    double owed = 0.0;         // time not yet counted when the target was paused
    bool alive = true;
};

struct UpdateEntry {
    Scheduler::Callback callback;
    TargetInfo* info = nullptr;
    Ref* ref = nullptr;
    int priority = 0;
    double countedUpTo = 0.0;
    double owed = 0.0;
    bool alive = true;
};

// Timers and updates point to this record, which works because unordered_map leaves its elements
// in place when it grows. The record lives while it has a live entry or is paused.
struct TargetInfo {
    const void* target = nullptr;
    bool paused = false;
    std::vector<Timer*> timers;  // live timers of the target
    UpdateEntry* update = nullptr;
};
}  // namespace

struct Scheduler::Impl {
    std::unordered_map<const void*, TargetInfo> targets;
    std::vector<std::unique_ptr<Timer>> timers;         // scheduling order
    std::vector<std::unique_ptr<UpdateEntry>> updates;  // priority, then scheduling order
    std::vector<std::unique_ptr<UpdateEntry>> pending;  // scheduled while the updates run
    double now = 0.0;  // sum of the frames' dt (paused director frames excluded)
    bool frameBegun = false;
    bool inUpdates = false;
    bool inTimers = false;
    std::size_t deadTimers = 0;   // retired timers still in `timers`
    std::size_t deadUpdates = 0;  // retired updates still in `updates` or `pending`

    bool dispatching() const { return inUpdates || inTimers; }

    TargetInfo& infoFor(const void* target) {
        TargetInfo& info = targets[target];
        info.target = target;
        return info;
    }
    TargetInfo* find(const void* target) {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }
    const TargetInfo* find(const void* target) const {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }
    // A paused record stays even when empty, so that entries scheduled later on this target wait
    // too. The record may be gone after this call, so callers must not touch `info` again.
    void dropIfEmpty(TargetInfo* info) {
        if (info && !info->paused && info->timers.empty() && !info->update) targets.erase(info->target);
    }

    Timer* findTimer(TargetInfo* info, const std::string& key) {
        if (!info) return nullptr;
        for (Timer* t : info->timers)
            if (t->key == key) return t;
        return nullptr;
    }

    // Takes the timer off its target's live list at once, which frees the key, but leaves the
    // object in `timers`, because its callback may be the one now running.
    void retire(Timer* t) {
        if (!t->alive) return;
        t->alive = false;
        TargetInfo* info = t->info;
        info->timers.erase(std::find(info->timers.begin(), info->timers.end(), t));
        ++deadTimers;
        dropIfEmpty(info);
    }
    void retire(UpdateEntry* e) {
        if (!e->alive) return;
        e->alive = false;
        TargetInfo* info = e->info;
        info->update = nullptr;
        ++deadUpdates;
        dropIfEmpty(info);
    }

    // A new entry goes behind those of equal priority: adding 0 to -1, 0, 5 puts it between 0 and
    // 5.
    void insertUpdate(std::unique_ptr<UpdateEntry> entry) {
        auto pos =
            std::upper_bound(updates.begin(), updates.end(), entry,
                             [](const std::unique_ptr<UpdateEntry>& a,
                                const std::unique_ptr<UpdateEntry>& b) { return a->priority < b->priority; });
        updates.insert(pos, std::move(entry));
    }

    static bool worthIt(std::size_t dead, std::size_t size) { return dead * 2 >= size; }

    // Dead entries keep their closures until no callback can be running. A pass over all entries
    // waits until half are dead (removing a big subtree stays linear); each tick ends with one.
    void compact(bool always = false) {
        // During a tick, the loops in update hold indexes and raw pointers into these lists, so
        // entries may neither move nor be freed.
        if (dispatching()) return;
        if (deadTimers && (always || worthIt(deadTimers, timers.size()))) {
            std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return !t->alive; });
            deadTimers = 0;
        }
        if (deadUpdates && (always || worthIt(deadUpdates, updates.size() + pending.size()))) {
            std::erase_if(updates, [](const std::unique_ptr<UpdateEntry>& e) { return !e->alive; });
            std::erase_if(pending, [](const std::unique_ptr<UpdateEntry>& e) { return !e->alive; });
            deadUpdates = 0;
        }
        for (auto& entry : pending) insertUpdate(std::move(entry));
        pending.clear();
    }

    // If the key is already live on the target, only its interval changes; callback, repeat and
    // delay stay. `paused` as true pauses the whole target, while false does not resume one
    // already paused.
    void addTimer(Callback callback, void* target, Ref* ref, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key) {
        TargetInfo& info = infoFor(target);
        if (paused) pause(info);
        if (Timer* live = findTimer(&info, key)) {
            live->interval = std::max(0.0, static_cast<double>(interval));
            // A first call still waiting for its delay keeps its due time. Otherwise, with the
            // last call due at 0.5 and 0.8 elapsed, a new interval of 0.1 gives max(0.6, 0.8) =
            // 0.8, so the points at 0.6 and 0.7 are skipped.
            bool waitingForDelay = live->timesExecuted == 0 && live->delay > 0.0;
            // Due times go on from the last call; a shorter interval that already passed gives
            // one call now, never a burst of the calls it would have made.
            if (!waitingForDelay) live->nextDue = std::max(live->lastDue + live->interval, live->elapsed);
            return;
        }
        auto t = std::make_unique<Timer>();
        t->callback = std::move(callback);
        t->info = &info;
        t->ref = ref;
        t->key = key;
        t->interval = std::max(0.0, static_cast<double>(interval));
        t->delay = std::max(0.0, static_cast<double>(delay));
        t->repeat = repeat;
        t->forever = repeat == kRepeatForever;
        t->nextDue = t->delay > 0.0 ? t->delay : t->interval;
        t->countedUpTo = now;
        info.timers.push_back(t.get());
        timers.push_back(std::move(t));
    }

    void addUpdate(void* target, Ref* ref, int priority, bool paused, Callback callback) {
        TargetInfo& info = infoFor(target);
        if (paused) pause(info);
        if (info.update) return;
        auto e = std::make_unique<UpdateEntry>();
        e->callback = std::move(callback);
        e->info = &info;
        e->ref = ref;
        e->priority = priority;
        e->countedUpTo = now;
        info.update = e.get();
        if (dispatching())
            pending.push_back(std::move(e));
        else
            insertUpdate(std::move(e));
    }

    // One call of the timer; the last call retires it first, so the callback may schedule the
    // key afresh (a one-shot re-armed from its own callback).
    void fire(Timer* t, float dt) {
        ++t->timesExecuted;
        // The count has already gone up, so repeat 2 retires the timer on its third call. The
        // callback below can still be used, because compact frees nothing during a tick.
        if (!t->forever && t->timesExecuted > t->repeat) retire(t);
        t->callback(dt);
    }

    // `alive` has to be tested first, since a dead timer's record may be gone.
    static bool mayRun(const Timer* t) { return t->alive && !t->info->paused; }

    void pause(TargetInfo& info) {
        if (info.paused) return;
        info.paused = true;
        // Saves time that beginFrame added but no tick has counted. If `now` went from 10 to 10.1
        // just before the pause, 0.1 is owed; a resume at 15 sets countedUpTo to 14.9, so the next
        // tick counts that 0.1 but none of the pause.
        for (Timer* t : info.timers) t->owed = now - t->countedUpTo;
        if (info.update) info.update->owed = now - info.update->countedUpTo;
    }

    void tickTimer(Timer* t) {
        double advance = now - t->countedUpTo;
        if (advance <= 0.0) return;  // scheduled or resumed in this frame
        t->countedUpTo = now;
        t->elapsed += advance;
        // Such a timer ignores due times and gets the whole advance in one call per tick, once its
        // delay has passed.
        bool perFrame = t->interval <= 0.0 && (t->timesExecuted > 0 || t->delay <= 0.0);
        if (perFrame) {
            fire(t, static_cast<float>(advance));
            return;
        }
        // Makes up for calls a long frame passed over: with interval 0.5, going from 0.4 to 1.2
        // elapsed calls for 0.5 and for 1.0. The test is repeated each round because the callback
        // may unschedule or pause the timer.
        while (mayRun(t) && t->elapsed + kDueSlack >= t->nextDue) {
            bool afterDelay = t->timesExecuted == 0 && t->delay > 0.0;
            float callDt = static_cast<float>(afterDelay ? t->delay : t->interval);
            // Both due times move before the call, so a callback that reschedules its own key
            // works from this call and its change is not overwritten afterwards.
            t->lastDue = t->nextDue;
            t->nextDue = t->lastDue + t->interval;
            fire(t, callDt);
            if (t->interval <= 0.0) break;  // after its delay, an interval-0 timer goes per frame
        }
    }
};

Scheduler::Scheduler() : _impl(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    _impl->addTimer(std::move(callback), target, nullptr, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    _impl->addTimer(std::move(callback), target, target, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = _impl->findTimer(_impl->find(target), key)) {
        _impl->retire(t);
        _impl->compact();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    TargetInfo* info = _impl->find(target);
    if (!info) return;
    bool keepInfo = info->paused;
    std::vector<Timer*> timers = info->timers;
    UpdateEntry* update = info->update;
    // Retiring the last entry may drop the info; keep it alive while paused.
    info->paused = true;
    for (Timer* t : timers) _impl->retire(t);
    if (update) _impl->retire(update);
    info->paused = keepInfo;
    _impl->dropIfEmpty(info);
    _impl->compact();
}

void Scheduler::unscheduleAll() {
    // The keys are copied first because dropping records would break a walk over the map. Paused
    // targets keep their record and stay paused.
    std::vector<const void*> all;
    all.reserve(_impl->targets.size());
    for (auto& [target, info] : _impl->targets) all.push_back(target);
    for (const void* target : all) unscheduleAllForTarget(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetInfo* info = _impl->find(target);
    if (!info) return false;
    for (const Timer* t : info->timers)
        if (t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    _impl->addUpdate(target, nullptr, priority, paused, std::move(callback));
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback callback) {
    _impl->addUpdate(target, target, priority, paused, std::move(callback));
}

void Scheduler::unscheduleUpdate(const void* target) {
    TargetInfo* info = _impl->find(target);
    if (info && info->update) {
        _impl->retire(info->update);
        _impl->compact();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const TargetInfo* info = _impl->find(target);
    return info && info->update;
}

void Scheduler::pauseTarget(const void* target) {
    // This also works with nothing scheduled yet: the record created here makes later entries wait
    // for resumeTarget.
    _impl->pause(_impl->infoFor(target));
}

void Scheduler::resumeTarget(const void* target) {
    TargetInfo* info = _impl->find(target);
    if (!info || !info->paused) return;
    info->paused = false;
    double now = _impl->now;
    for (Timer* t : info->timers) {
        t->countedUpTo = now - t->owed;
        t->owed = 0.0;
    }
    if (UpdateEntry* e = info->update) {
        e->countedUpTo = now - e->owed;
        e->owed = 0.0;
    }
    _impl->dropIfEmpty(info);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetInfo* info = _impl->find(target);
    return info && info->paused;
}

void Scheduler::removeTarget(const void* target) {
    TargetInfo* info = _impl->find(target);
    if (!info) return;
    // With the flag cleared the record can go, so unlike unscheduleAllForTarget this also forgets
    // that the target was paused.
    info->paused = false;
    unscheduleAllForTarget(target);
    _impl->targets.erase(target);
}

void Scheduler::beginFrame(float dt) {
    // A negative dt counts as 0, so the clock never runs backwards.
    _impl->now += std::max(0.f, dt);
    _impl->frameBegun = true;
}

void Scheduler::update(float dt) {
    Impl& m = *_impl;
    if (m.dispatching()) return;  // no nested ticks
    // If beginFrame has already run for this frame, its dt counts and the one passed here is
    // ignored.
    if (!m.frameBegun) beginFrame(dt);
    m.frameBegun = false;

    m.inUpdates = true;
    for (std::size_t i = 0; i < m.updates.size(); ++i) {
        UpdateEntry* e = m.updates[i].get();
        if (!e->alive || e->info->paused) continue;
        double advance = m.now - e->countedUpTo;
        if (advance <= 0.0) continue;  // scheduled or resumed in this frame
        e->countedUpTo = m.now;
        Ref* ref = e->ref;
        // The callback may drop the last other reference to its target; this one keeps the target
        // alive until the call returns.
        if (ref) ref->retain();
        e->callback(static_cast<float>(advance));
        if (ref) ref->release();
    }
    m.inUpdates = false;

    m.inTimers = true;
    // Timers scheduled during this tick are appended and wait for the next frame.
    std::size_t count = m.timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A callback that schedules a timer may make the vector reallocate, but the timer objects
        // themselves stay where they are.
        Timer* t = m.timers[i].get();
        if (!m.mayRun(t)) continue;
        Ref* ref = t->ref;
        if (ref) ref->retain();
        m.tickTimer(t);
        if (ref) ref->release();
    }
    m.inTimers = false;
    m.compact(true);
}

std::size_t Scheduler::getTimerCount() const {
    std::size_t n = 0;
    // Counts the live lists, because `timers` may still hold retired entries.
    for (auto& [target, info] : _impl->targets) n += info.timers.size();
    return n;
}

std::size_t Scheduler::getUpdateCount() const {
    std::size_t n = 0;
    for (auto& [target, info] : _impl->targets) n += info.update ? 1 : 0;
    return n;
}

}  // namespace engine
