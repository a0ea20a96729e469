#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

namespace desktop {

/// One step of a run script. Points are world points (design units, origin lower left).
struct ScriptStep {
    enum class Kind {
        Wait, Tap, TapNode, TapShown, WaitNode, Drag, Tilt, Key, Screenshot, Background, Foreground, Quit, DragNode,
        Pace, DragNodes, SwipeTo, TapFirst, Lenient
    };
    Kind kind = Kind::Wait;
    /// tap: x y; drag: x1 y1 x2 y2; tilt: x y (in g).
    double values[4] = {0, 0, 0, 0};
    /// wait: the time to hold; drag: the time from press to release; waitnode: the most time to
    /// wait for the node.
    double seconds = 0;
    /// key: the text to type; screenshot: the file name without ".png"; tapnode, waitnode: the
    /// node's name; dragnode: the two nodes' names, blank between; pace: "real" or "fast".
    std::string text;
    /// Where it came from (line of a file, or position in an inline list), for messages.
    int line = 0;
};

/// Reads script text: one step a line (or, with `inlineList`, also separated by ';'); blank
/// lines and lines starting with '#' are skipped.
///   wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 [SECONDS] (0.5 s unless told) | tilt X Y |
///   tapnode NAME (taps the first shown node of that name in the running scene) |
///   tapshown NAME (the same when such a node is shown, else nothing: for nodes that come and go;
///   one scaled down to nothing while it appears or gone off the screen counts as not shown,
///   one of no size fails) |
///   tapfirst NAME NAME... (taps the first of the named shown nodes that takes touches: a widget
///   whose touch is on, or any other node; waits up to 10 s for one, else the step fails) |
///   waitnode NAME [SECONDS] (holds until such a node is shown, 10 s unless told; the run fails
///   when it does not come) |
///   dragnode FROM TO [SECONDS] (a drag from one shown node to another, 0.5 s unless told) |
///   dragnodes FROM TO [SECONDS] (dragnode again and again while a node FROM is shown (one shrunk
///   to nothing while it comes or goes counts as not shown), for things that take another name
///   once placed; none shown is no failure; at most 32 drags; the first
///   drag of a node that takes touches must be taken, a later one that nothing takes (the node
///   still going), or one of a widget switched off, is no failure) |
///   swipeto NAME (while the shown node is off the screen, a finger swipes the screen from its
///   middle to bring it on, as a child moves a map: at most 12 swipes, else the step fails) |
///   key TEXT (the rest of the line; \n presses Return, \b Backspace, \\ is a backslash) |
///   screenshot NAME (letters, digits, '.', '_', '-') | background | foreground | quit |
///   pace real|fast (headless on the manual clock: frames held to the wall clock from here, for
///   screens that wait on the back end, or as fast as they run again) |
///   lenient on|off (from here a step that finds no node, a finger that cannot touch or a
///   node that never comes fails nothing: it is logged and passed over, for the winning steps of
///   a stage replayed on damaged content; off: steps fail again)
/// The node steps touch as a finger does: at a point of the node's shown box away from its
/// centre, the same every run; a node without area, off the screen, or of which nothing takes
/// the touch there fails the step.
/// False and "NAME:LINE: reason" in `error` for the first bad step.
bool parseScript(const std::string& text, const std::string& name, bool inlineList,
                 std::vector<ScriptStep>& steps, std::string& error);

/// A script file when `source` names one, else the steps themselves (';' between steps).
bool loadScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);

/// Plays a script into the running app: before each frame the loop calls `beforeFrame` with
/// the run's time. One step runs per frame; `wait` holds the next step for its time, `drag`
/// until the finger is lifted (the finger moves on every frame in between). A `tilt` is sent
/// again before every frame until the next tilt. Input goes through the engine's input router
/// and the focused text receiver. Main thread only.
class ScriptPlayer {
public:
    struct Hooks {
        std::function<void()> background;
        std::function<void()> foreground;
        /// Writes the frame as "<name>.png"; false when it could not.
        std::function<bool(const std::string& name)> screenshot;
        /// Frames held to the wall clock (true) or run as fast as they go (false).
        std::function<void(bool real)> pace;
    };

    ScriptPlayer(std::vector<ScriptStep> steps, Hooks hooks);

    /// Runs what is due at `now` (seconds since the run began; never decreasing).
    void beforeFrame(double now);
    /// Every step has run and a last wait is over (or `quit` was reached).
    bool finished() const;
    bool quitRequested() const { return _quit; }
    /// A step failed (a screenshot that was not written, a key with nothing focused, a node that
    /// was not there).
    bool failed() const { return _failed; }
    std::size_t stepsRun() const { return _next; }

private:
    void run(const ScriptStep& step, double now);
    void type(const std::string& text);
    /// A step did not do what it says: the run fails, unless lenient.
    void stepFailed();
    /// The point where the step's finger touches `node`; false (the step failed, logged) when
    /// the node has no area or none of it is on the screen.
    bool fingerOn(const ScriptStep& step, const char* word, engine::Node* node, const std::string& name, int repeat,
                  engine::Vec2& at);
    /// The point as `fingerOn` has it, without a failure when there is none.
    bool fingerPointFor(const ScriptStep& step, engine::Node* node, const std::string& name, int repeat,
                        engine::Vec2& at) const;
    /// Logs a touch that nothing of the node took (`others`: what took it instead) and fails the
    /// step.
    void refused(const ScriptStep& step, const char* word, const std::string& name, engine::Vec2 at,
                 const std::string& others);

    std::vector<ScriptStep> _steps;
    Hooks _hooks;
    std::size_t _next = 0;
    double _now = 0;
    double _waitUntil = 0;
    const ScriptStep* _awaiting = nullptr;
    double _awaitUntil = 0;
    /// Until when a tapfirst step waits for one of its nodes to take touches (-1: not waiting).
    double _holdUntil = -1;
    bool _dragging = false;
    const ScriptStep* _drag = nullptr;
    /// The drag under way: from x y to x y, and its time.
    double _dragPoints[4] = {0, 0, 0, 0};
    double _dragSeconds = 0;
    double _dragStart = 0;
    /// Drags made by the dragnodes step under way (or swipes of a swipeto step).
    int _repeats = 0;
    bool _tilting = false;
    double _tiltX = 0, _tiltY = 0;
    bool _quit = false;
    bool _failed = false;
    bool _lenient = false;
};

}  // namespace desktop
