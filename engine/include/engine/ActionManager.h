#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class Action;
class Node;

/// Runs actions on nodes. The director calls `update(dt)` once per frame after the timers (not
/// while it is paused).
///
/// `addAction` starts the action at once (`startWithTarget`: start values are taken then) but
/// never steps it inside the call. The first step comes at the next action tick with the time
/// since the call as its dt: 0 when the call came earlier in the same frame (main-thread tasks,
/// updates, timers), the frame's dt when it came between frames or from inside an action tick.
/// For a paused target (a node not yet running) time counts from `resumeTarget` the same way.
///
/// Actions of all targets step in the order they were added. The action and its target are
/// retained around each step, so a step may stop its own action, stop every action of the node
/// or remove the node. Removing an action calls its `stop()` once; an action that is not in the
/// manager (finished, or stopped before) is ignored. Main thread only.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Retains and starts the action on the target. `paused` pauses the target (a node not yet
    /// running); a target paused before stays paused either way. An action that is already
    /// running is not added twice.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and drops every action of the target (only that target's).
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    /// Stops one action; a no-op when it is not running.
    void removeAction(Action* action);
    /// Stops the target's first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    /// The target's first running action with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    /// True while the action is in the manager (running or paused with its target).
    bool isActionRunning(const Action* action) const;

    /// The target's actions wait until resumed; time does not count meanwhile.
    void pauseTarget(Node* target);
    /// Time counts again from this call.
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    /// Forgets the target: drops its actions without stopping them and clears its paused state
    /// (called when the node is destroyed).
    void removeTarget(Node* target);

    /// Starts a frame of dt seconds: the manager's time moves on by dt, so actions run from here
    /// to the tick count from the frame's end. The director calls it first thing in a frame (not
    /// while paused).
    void beginFrame(float dt);
    /// Steps every running action once, with the time counted for it since its last step.
    /// Starts a frame of dt itself when `beginFrame` was not called since the last update.
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
