/*
 * Runs actions on nodes against one accumulated clock. Each entry remembers the time up to which
 * its action was stepped, so update passes the difference and pausing only has to save and restore
 * it. The order list owns the entries, while the per-target records and the action index point
 * into it. Removal takes an entry out of both indexes at once but leaves it, marked dead, in the
 * list until compact, so a running tick can go on walking it.
 */
#include "engine/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

namespace {
struct TargetInfo;

struct Entry {
    Action* action = nullptr;  // retained while in the manager
    Node* target = nullptr;
    TargetInfo* info = nullptr;
    double countedUpTo = 0.0;  // manager time up to which the action has been stepped
    double owed = 0.0;         // time not yet stepped when the target was paused
    bool alive = true;
};

struct TargetInfo {
    const Node* target = nullptr;
    bool paused = false;
    std::vector<Entry*> entries;  // live entries in order of adding
};
}  // namespace

struct ActionManager::Impl {
    std::unordered_map<const Node*, TargetInfo> targets;
    std::unordered_map<const Action*, Entry*> byAction;
    std::vector<std::unique_ptr<Entry>> order;  // every entry in order of adding
    double now = 0.0;
    bool frameBegun = false;
    bool ticking = false;
    std::size_t dead = 0;  // removed entries still in `order`

    TargetInfo& infoFor(const Node* target) {
        // Creates the record if there is none. Entries keep its address, which unordered_map
        // leaves valid when it rehashes.
        TargetInfo& info = targets[target];
        info.target = target;
        return info;
    }
    TargetInfo* find(const Node* target) {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }
    const TargetInfo* find(const Node* target) const {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }
    void dropIfEmpty(TargetInfo* info) {
        // A paused record stays even without actions, since it is the only place the pause is
        // remembered.
        if (info && !info->paused && info->entries.empty()) targets.erase(info->target);
    }

    void pause(TargetInfo& info) {
        // A second pause must not recompute the owed time, or the time spent paused would be
        // counted as well.
        if (info.paused) return;
        info.paused = true;
        // Example: stepped up to 2.0 and paused at 2.5, an action is owed 0.5. Resumed at 10.0, it
        // counts from 9.5, so a step at 10.1 gets 0.6.
        for (Entry* e : info.entries) e->owed = now - e->countedUpTo;
    }

    // Takes the entry out of every index first, so `stop()` may re-enter the manager.
    void remove(Entry* e, bool callStop) {
        if (!e->alive) return;
        e->alive = false;
        ++dead;
        Action* action = e->action;
        TargetInfo* info = e->info;
        info->entries.erase(std::find(info->entries.begin(), info->entries.end(), e));
        byAction.erase(action);
        // May erase the target's record, after which the entry's info pointer must not be
        // followed.
        dropIfEmpty(info);
        if (callStop) action->stop();
        // Gives back the reference taken in addAction, after stop has run, as this may delete the
        // action.
        action->release();
    }

    // Dropping dead entries costs a pass over all of them, so it waits until half are dead
    // (removing a big subtree stays linear); the tick always ends with one.
    void compact(bool always = false) {
        // During a tick, update still holds a raw pointer to the current entry and an index into
        // the list, so nothing may be freed or shifted.
        if (ticking || dead == 0) return;
        if (!always && dead * 2 < order.size()) return;
        std::erase_if(order, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
        dead = 0;
    }

    void removeAllOf(const Node* target, bool callStop) {
        TargetInfo* info = find(target);
        if (!info) return;
        bool wasPaused = info->paused;
        info->paused = true;  // keeps the info while its last entry goes
        // Copied because remove erases from the vector being walked.
        std::vector<Entry*> entries = info->entries;
        for (Entry* e : entries) remove(e, callStop);
        info->paused = wasPaused;
        dropIfEmpty(info);
        compact();
    }
};

ActionManager::ActionManager() : _impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Live actions are released without a call to stop.
    for (auto& e : _impl->order)
        if (e->alive) e->action->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    // An action can be in the manager once, whatever the target, because the index maps it to a
    // single entry.
    if (_impl->byAction.count(action)) {
        log("ActionManager: action %p is already running; not added again", static_cast<void*>(action));
        return;
    }
    TargetInfo& info = _impl->infoFor(target);
    // Pausing applies to the whole target, so its other actions stop too. If the target is paused
    // already, the new action waits even when paused is false.
    if (paused) _impl->pause(info);
    auto e = std::make_unique<Entry>();
    e->action = action;
    e->target = target;
    e->info = &info;
    // Counts from the current clock, so time that passed before the action was added is not
    // charged to it.
    e->countedUpTo = _impl->now;
    action->retain();
    info.entries.push_back(e.get());
    _impl->byAction[action] = e.get();
    _impl->order.push_back(std::move(e));
    // Comes last, so code called from here already finds the action registered.
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    _impl->removeAllOf(target, true);
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> all;
    // Targets are collected first, because removeAllOf erases records from the map and would
    // invalidate this loop's iterator.
    for (auto& [target, info] : _impl->targets) all.push_back(target);
    for (const Node* target : all) _impl->removeAllOf(target, true);
}

void ActionManager::removeAction(Action* action) {
    auto it = _impl->byAction.find(action);
    if (it == _impl->byAction.end()) return;
    _impl->remove(it->second, true);
    _impl->compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetInfo* info = _impl->find(target);
    if (!info) return;
    for (Entry* e : info->entries) {
        if (e->action->getTag() == tag) {
            _impl->remove(e, true);
            _impl->compact();
            // Only the earliest match goes. The loop must end here, as the removal changed the
            // vector and may have erased the record.
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetInfo* info = _impl->find(target);
    if (!info) return;
    // Gathered first, so removals do not disturb the walk over the entries.
    std::vector<Entry*> matching;
    for (Entry* e : info->entries)
        if (e->action->getTag() == tag) matching.push_back(e);
    for (Entry* e : matching) _impl->remove(e, true);
    _impl->compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetInfo* info = _impl->find(target);
    if (!info) return nullptr;
    for (const Entry* e : info->entries)
        if (e->action->getTag() == tag) return e->action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetInfo* info = _impl->find(target);
    return info ? info->entries.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    // Includes the actions of paused targets.
    return _impl->byAction.size();
}

bool ActionManager::isActionRunning(const Action* action) const {
    return _impl->byAction.count(action) != 0;
}

void ActionManager::pauseTarget(Node* target) {
    // Makes a record even for a target without actions, so actions added later wait until
    // resumeTarget.
    _impl->pause(_impl->infoFor(target));
}

void ActionManager::resumeTarget(Node* target) {
    TargetInfo* info = _impl->find(target);
    if (!info || !info->paused) return;
    info->paused = false;
    for (Entry* e : info->entries) {
        // Shifts the starting point forward by the length of the pause, leaving just the owed time
        // to be stepped.
        e->countedUpTo = _impl->now - e->owed;
        e->owed = 0.0;
    }
    _impl->dropIfEmpty(info);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetInfo* info = _impl->find(target);
    return info && info->paused;
}

void ActionManager::removeTarget(Node* target) {
    TargetInfo* info = _impl->find(target);
    if (!info) return;
    // Cleared so that removeAllOf does not restore the pause and keep the record. Unlike
    // removeAllActionsFromTarget, this forgets the pause and does not call stop.
    info->paused = false;
    _impl->removeAllOf(target, false);
    _impl->targets.erase(target);
}

void ActionManager::beginFrame(float dt) {
    // A negative dt counts as zero, so the clock does not run backwards.
    _impl->now += std::max(0.f, dt);
    _impl->frameBegun = true;
}

void ActionManager::update(float dt) {
    Impl& m = *_impl;
    if (m.ticking) return;  // no nested ticks
    // The clock advances once per frame, here or in an earlier beginFrame. With the earlier call,
    // an action added between the two starts at the new time and gets a first step of zero.
    if (!m.frameBegun) beginFrame(dt);
    m.frameBegun = false;

    m.ticking = true;
    // Actions added during the tick are appended and first stepped in the next one.
    std::size_t count = m.order.size();
    // Goes by index because a step may add actions and reallocate the list; the entries themselves
    // are separate allocations and stay put.
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = m.order[i].get();
        // The alive test must come first: a dead entry's record may be gone.
        if (!e->alive || e->info->paused) continue;
        float stepDt = static_cast<float>(m.now - e->countedUpTo);
        e->countedUpTo = m.now;
        Action* action = e->action;
        Node* target = e->target;
        // The step may remove this action or drop the last other reference to its target; both
        // must last until the checks below are done.
        action->retain();
        target->retain();
        action->step(stepDt);
        // If the step itself removed the action, remove has already run for it and isDone is not
        // asked.
        if (e->alive && action->isDone()) m.remove(e, true);
        target->release();
        action->release();
    }
    m.ticking = false;
    // Needs ticking to be false, otherwise compact returns without dropping anything.
    m.compact(true);
}

}  // namespace engine
