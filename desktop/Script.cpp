#include "Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/TextInput.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/TouchInput.h"
#include "engine/Vector.h"
#include "engine/ui/Widget.h"

namespace desktop {
namespace {

// Frames are compared against waits with this much slack, so that n frames of 1/n s end a
// one-second wait however the sum rounds.
constexpr double kTimeSlack = 1e-6;
constexpr double kDefaultDragSeconds = 0.5;
constexpr double kDefaultNodeWaitSeconds = 10;
constexpr int kScriptTouchId = 0;
constexpr int kMostRepeatedDrags = 32;
constexpr int kMostSwipes = 12;

// Every whitespace character separates words and counts as blank, as the C locale's isspace has it.
constexpr const char* kBlanks = " \t\n\v\f\r";

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string::npos;
         at = line.find_first_not_of(kBlanks, at)) {
        std::size_t end = line.find_first_of(kBlanks, at);
        out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return out;
}

bool number(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Whether a node takes touches as far as can be seen before touching it: a widget whose touch
// is on, or any other node.
bool takesTouches(engine::Node* node) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    return !widget || (widget->isTouchEnabled() && widget->isEnabled());
}

// The first node of that name, depth first, that is shown (it and every ancestor visible),
// passing over those in `skip`.
engine::Node* shownNode(engine::Node* root, const std::string& name, const engine::Vector<engine::Node*>* skip = nullptr) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name && !(skip && skip->contains(root))) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = shownNode(child, name, skip)) return hit;
    return nullptr;
}

engine::Node* shownNodeInScene(const std::string& name) {
    return shownNode(engine::Director::getInstance()->getRunningScene(), name);
}

// A box in world space: its lower left corner and its two sides.
struct Box {
    engine::Vec2 origin, across, up;
    bool hasArea() const { return across.length() >= 1.f && up.length() >= 1.f; }
    engine::Vec2 at(float fx, float fy) const { return origin + across * fx + up * fy; }
};

Box worldBox(engine::Node* node, const engine::Rect& local) {
    Box box;
    box.origin = node->convertToWorldSpace(local.origin);
    box.across = node->convertToWorldSpace(local.origin + engine::Vec2(local.size.width, 0)) - box.origin;
    box.up = node->convertToWorldSpace(local.origin + engine::Vec2(0, local.size.height)) - box.origin;
    return box;
}

// What the node itself shows: its content, or for a skeleton (whose content has no size) what
// its pose draws.
Box ownBox(engine::Node* node) {
    Box box = worldBox(node, engine::Rect(engine::Vec2(0, 0), node->getContentSize()));
    if (box.hasArea()) return box;
    if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node)) {
        Box drawn = worldBox(node, skeleton->getDrawnBox());
        if (drawn.hasArea()) return drawn;
    }
    return box;
}

// What a node of no size of its own shows: the world rectangle of the biggest shown box among
// its shown children (each its own content, or again what it shows) - the stage's picture
// rather than its stars, the target rather than the hand pointing at it.
bool shownChildren(engine::Node* node, engine::Rect& out) {
    bool any = false;
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        engine::Rect rect;
        Box box = ownBox(child);
        if (box.hasArea()) {
            float xs[4], ys[4];
            engine::Vec2 corners[4] = {box.origin, box.origin + box.across, box.origin + box.up,
                                       box.origin + box.across + box.up};
            for (int i = 0; i < 4; ++i) xs[i] = corners[i].x, ys[i] = corners[i].y;
            float left = *std::min_element(xs, xs + 4), bottom = *std::min_element(ys, ys + 4);
            rect = engine::Rect(left, bottom, *std::max_element(xs, xs + 4) - left, *std::max_element(ys, ys + 4) - bottom);
        } else if (!shownChildren(child, rect)) {
            continue;
        }
        if (!any || rect.size.width * rect.size.height > out.size.width * out.size.height) out = rect;
        any = true;
    }
    return any;
}

// The node's shown box: its content in world space (for a skeleton, what its pose draws), or
// for a node of no size of its own (a holder of other nodes) the biggest box its children show; a side under one design unit has no area. False when it has none.
bool shownBox(engine::Node* node, Box& box) {
    box = ownBox(node);
    if (box.hasArea()) return true;
    engine::Rect shown;
    if (!shownChildren(node, shown) || shown.size.width < 1.f || shown.size.height < 1.f) return false;
    box.origin = shown.origin;
    box.across = engine::Vec2(shown.size.width, 0);
    box.up = engine::Vec2(0, shown.size.height);
    return true;
}

engine::Rect screenRect() {
    engine::Director* director = engine::Director::getInstance();
    return engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// Whether the node, unscaled, has something to show: content of a size, a skeleton pose that
// draws, or a shown child that has.
bool hasContent(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    if (size.width >= 1.f && size.height >= 1.f) return true;
    if (auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node)) {
        engine::Size drawn = skeleton->getDrawnBox().size;
        if (drawn.width >= 1.f && drawn.height >= 1.f) return true;
    }
    for (engine::Node* child : node->getChildren())
        if (child->isVisible() && hasContent(child)) return true;
    return false;
}

// The first shown node of the name that a finger can be put on: one whose shown box has its
// middle on the screen (an obstacle drifting off the edge is passed over for one on it), else
// one with a shown box, else the first shown one, if any.
engine::Node* touchableNodeInScene(const std::string& name) {
    engine::Director* director = engine::Director::getInstance();
    engine::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    engine::Vector<engine::Node*> seen;
    engine::Node* withBox = nullptr;
    for (;;) {
        engine::Node* node = shownNode(director->getRunningScene(), name, &seen);
        if (!node) return withBox ? withBox : (seen.empty() ? nullptr : seen.at(0));
        Box box;
        if (shownBox(node, box)) {
            if (screen.containsPoint(box.at(0.5f, 0.5f))) return node;
            if (!withBox) withBox = node;
        }
        seen.pushBack(node);
    }
}

// The first shown node of the name to touch, or null when there is none, it is shrunk to
// nothing while it comes or goes, or it has gone off the screen (one of no size of its own is
// there: it fails its step).
engine::Node* comingOrShown(const std::string& name) {
    engine::Node* node = touchableNodeInScene(name);
    if (!node) return nullptr;
    Box box;
    if (!shownBox(node, box)) return hasContent(node) ? nullptr : node;
    return screenRect().containsPoint(box.at(0.5f, 0.5f)) ? node : nullptr;
}

// Where a finger goes on a node: a point of its shown box away from its centre (10% to 30% of
// the box from it along each side), drawn from `seed`, so every run touches the same point.
// False and the reason when there is no such point on the screen.
bool fingerPoint(engine::Node* node, std::uint32_t seed, engine::Vec2& at, std::string& why) {
    Box box;
    if (!shownBox(node, box)) {
        char text[96];
        std::snprintf(text, sizeof text, "has no area (%.1f x %.1f shown)", static_cast<double>(box.across.length()),
                      static_cast<double>(box.up.length()));
        why = text;
        return false;
    }
    engine::Rect screen = screenRect();
    std::mt19937 draw(seed);
    std::uniform_real_distribution<float> away(0.1f, 0.3f);
    std::bernoulli_distribution side(0.5);
    // A node partly off the screen gets a few tries at its shown part.
    for (int attempt = 0; attempt < 64; ++attempt) {
        float fx = 0.5f + (side(draw) ? away(draw) : -away(draw));
        float fy = 0.5f + (side(draw) ? away(draw) : -away(draw));
        at = box.at(fx, fy);
        if (screen.containsPoint(at)) return true;
    }
    engine::Vec2 far = box.origin + box.across + box.up;
    char text[128];
    std::snprintf(text, sizeof text, "is not on the screen (shown from (%.0f, %.0f) to (%.0f, %.0f))",
                  static_cast<double>(box.origin.x), static_cast<double>(box.origin.y), static_cast<double>(far.x),
                  static_cast<double>(far.y));
    why = text;
    return false;
}

// The swipe that brings a box onto the screen: its middle toward the screen's middle, at most
// 60% of the screen at a time; none once the box's middle is on the screen (a stage at the very
// end of a map may stay partly off it).
engine::Vec2 swipeOnto(const Box& box) {
    engine::Rect screen = screenRect();
    engine::Vec2 middle = box.at(0.5f, 0.5f);
    if (screen.containsPoint(middle)) return engine::Vec2::ZERO;
    engine::Vec2 shift(screen.getMidX() - middle.x, screen.getMidY() - middle.y);
    auto limit = [](float value, float side) { return std::clamp(value, -0.6f * side, 0.6f * side); };
    return engine::Vec2(middle.x < screen.getMinX() || middle.x > screen.getMaxX() ? limit(shift.x, screen.size.width) : 0.f,
                        middle.y < screen.getMinY() || middle.y > screen.getMaxY() ? limit(shift.y, screen.size.height) : 0.f);
}

// The seed of a step's finger: its node's name, the step's place in the script and which of a
// dragnodes step's drags it is.
std::uint32_t fingerSeed(const std::string& name, std::size_t step, int repeat) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::uint32_t byte) { hash = (hash ^ byte) * 16777619u; };
    for (char c : name) mix(static_cast<unsigned char>(c));
    for (std::uint32_t value : {static_cast<std::uint32_t>(step), static_cast<std::uint32_t>(repeat)})
        for (int shift = 0; shift < 32; shift += 8) mix((value >> shift) & 0xffu);
    return hash;
}

// Puts a finger down at `at` on `target`: true when a listener of the node, of one of its
// ancestors or of a node inside it (or one outside the scene graph) took the touch, or the
// touch hid, removed or switched off the node. A touch
// that nothing of the node took (nothing there, or something on top swallowing it) is false,
// with `others` naming the nodes whose listeners took it instead.
bool fingerDown(engine::Node* target, engine::Vec2 at, int id, std::string& others) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::Vector<engine::Node*> line;  // the target and its ancestors, kept while the touch begins
    for (engine::Node* n = target; n; n = n->getParent()) line.pushBack(n);
    bool taken = false;
    dispatcher->setTouchTakenObserver([&](engine::Touch*, engine::Node* node) {
        if (taken || !node || line.contains(node)) {
            taken = true;
            return;
        }
        for (engine::Node* n = node->getParent(); n && !taken; n = n->getParent()) taken = n == target;
        if (!taken) others += (others.empty() ? "" : ", ") + (node->getName().empty() ? node->getDescription() : "\"" + node->getName() + "\"");
    });
    auto* widget = dynamic_cast<engine::ui::Widget*>(target);
    bool touchable = widget && widget->isTouchEnabled() && widget->isEnabled();
    engine::InputRouter::getInstance()->touchesBegan({id}, {at});
    dispatcher->setTouchTakenObserver(nullptr);
    // A node that its own touch hid, took away or switched off (a button gone once pressed)
    // claims nothing, but it was what the finger hit.
    if (!taken && (!target->isRunning() || !target->isVisibleInTree() ||
                   (touchable && !(widget->isTouchEnabled() && widget->isEnabled()))))
        taken = true;
    return taken;
}

bool validShotName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// Everything after the first word and one run of blanks, kept as written.
std::string restOfLine(const std::string& line) {
    std::size_t start = line.find_first_not_of(kBlanks);
    std::size_t gap = line.find_first_of(kBlanks, start);
    if (gap == std::string::npos) return "";
    std::size_t text = line.find_first_not_of(kBlanks, gap);
    return text == std::string::npos ? "" : line.substr(text);
}

bool parseStep(const std::string& line, ScriptStep& step, std::string& why) {
    std::vector<std::string> w = words(line);
    if (w.empty()) {
        why = "an empty step";
        return false;
    }
    const std::string& op = w[0];
    auto numbers = [&](std::size_t from, std::size_t count, double* out) {
        for (std::size_t i = 0; i < count; ++i)
            if (!number(w[from + i], out[i])) {
                why = op + ": \"" + w[from + i] + "\" is not a number";
                return false;
            }
        return true;
    };
    auto arity = [&](std::size_t least, std::size_t most, const char* form) {
        if (w.size() - 1 < least || w.size() - 1 > most) {
            why = std::string("expected \"") + form + "\"";
            return false;
        }
        return true;
    };
    using K = ScriptStep::Kind;
    if (op == "wait") {
        step.kind = K::Wait;
        if (!arity(1, 1, "wait SECONDS") || !numbers(1, 1, &step.seconds)) return false;
        if (step.seconds < 0) {
            why = "wait: the time cannot be negative";
            return false;
        }
        return true;
    }
    if (op == "tap") {
        step.kind = K::Tap;
        return arity(2, 2, "tap X Y") && numbers(1, 2, step.values);
    }
    if (op == "tapnode") {
        step.kind = K::TapNode;
        if (!arity(1, 1, "tapnode NAME")) return false;
        step.text = w[1];
        return true;
    }
    if (op == "tapfirst") {
        step.kind = K::TapFirst;
        if (w.size() < 3) {
            why = "expected \"tapfirst NAME NAME...\"";
            return false;
        }
        for (std::size_t i = 1; i < w.size(); ++i) step.text += (i > 1 ? " " : "") + w[i];
        return true;
    }
    if (op == "tapshown") {
        step.kind = K::TapShown;
        if (!arity(1, 1, "tapshown NAME")) return false;
        step.text = w[1];
        return true;
    }
    if (op == "swipeto") {
        step.kind = K::SwipeTo;
        if (!arity(1, 1, "swipeto NAME")) return false;
        step.text = w[1];
        step.seconds = kDefaultDragSeconds;
        return true;
    }
    if (op == "waitnode") {
        step.kind = K::WaitNode;
        if (!arity(1, 2, "waitnode NAME [SECONDS]")) return false;
        step.text = w[1];
        step.seconds = kDefaultNodeWaitSeconds;
        if (w.size() == 3 && !numbers(2, 1, &step.seconds)) return false;
        if (step.seconds < 0) {
            why = "waitnode: the time cannot be negative";
            return false;
        }
        return true;
    }
    if (op == "drag") {
        step.kind = K::Drag;
        if (!arity(4, 5, "drag X1 Y1 X2 Y2 [SECONDS]") || !numbers(1, 4, step.values)) return false;
        step.seconds = kDefaultDragSeconds;
        if (w.size() == 6 && !numbers(5, 1, &step.seconds)) return false;
        if (step.seconds <= 0) {
            why = "drag: the time must be more than 0";
            return false;
        }
        return true;
    }
    if (op == "dragnode" || op == "dragnodes") {
        step.kind = op == "dragnode" ? K::DragNode : K::DragNodes;
        if (!arity(2, 3, op == "dragnode" ? "dragnode FROM TO [SECONDS]" : "dragnodes FROM TO [SECONDS]"))
            return false;
        step.text = w[1] + " " + w[2];
        step.seconds = kDefaultDragSeconds;
        if (w.size() == 4 && !numbers(3, 1, &step.seconds)) return false;
        if (step.seconds <= 0) {
            why = op + ": the time must be more than 0";
            return false;
        }
        return true;
    }
    if (op == "tilt") {
        step.kind = K::Tilt;
        return arity(2, 2, "tilt X Y") && numbers(1, 2, step.values);
    }
    if (op == "key") {
        step.kind = K::Key;
        step.text = restOfLine(line);
        if (step.text.empty()) {
            why = "expected \"key TEXT\"";
            return false;
        }
        return true;
    }
    if (op == "screenshot") {
        step.kind = K::Screenshot;
        if (!arity(1, 1, "screenshot NAME")) return false;
        if (!validShotName(w[1])) {
            why = "screenshot: a name is letters, digits, '.', '_' and '-', not starting with '.'";
            return false;
        }
        step.text = w[1];
        return true;
    }
    if (op == "lenient") {
        step.kind = K::Lenient;
        if (!arity(1, 1, "lenient on|off")) return false;
        if (w[1] != "on" && w[1] != "off") {
            why = "lenient: \"on\" or \"off\", not \"" + w[1] + "\"";
            return false;
        }
        step.text = w[1];
        return true;
    }
    if (op == "pace") {
        step.kind = K::Pace;
        if (!arity(1, 1, "pace real|fast")) return false;
        if (w[1] != "real" && w[1] != "fast") {
            why = "pace: \"real\" or \"fast\", not \"" + w[1] + "\"";
            return false;
        }
        step.text = w[1];
        return true;
    }
    struct Bare {
        const char* name;
        K kind;
    };
    for (Bare bare :
         {Bare{"background", K::Background}, Bare{"foreground", K::Foreground}, Bare{"quit", K::Quit}}) {
        if (op != bare.name) continue;
        step.kind = bare.kind;
        return arity(0, 0, bare.name);
    }
    why = "unknown step \"" + op + "\"";
    return false;
}

// "repeat N STEP": the step N times, one a frame. Other lines are one step as written.
constexpr std::size_t kMostRepeats = 100000;
bool repeatedStep(const std::string& line, std::size_t& copies, std::string& step, std::string& why) {
    std::vector<std::string> w = words(line);
    if (w.empty() || w[0] != "repeat") return true;
    double n = 0;
    if (w.size() < 3 || !number(w[1], n)) {
        why = "expected \"repeat N STEP\"";
        return false;
    }
    if (n < 1 || n > static_cast<double>(kMostRepeats) || n != static_cast<double>(static_cast<std::size_t>(n))) {
        why = "repeat: N is a whole number from 1 to " + std::to_string(kMostRepeats);
        return false;
    }
    step = restOfLine(restOfLine(line));
    if (words(step)[0] == "repeat") {
        why = "repeat: a repeated step is not itself repeated";
        return false;
    }
    copies = static_cast<std::size_t>(n);
    return true;
}

}  // namespace

bool parseScript(const std::string& text, const std::string& name, bool inlineList,
                 std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n' || (inlineList && c == ';')) {
            lines.push_back(current);
            current.clear();
        } else if (c != '\r') {
            current += c;
        }
    }
    lines.push_back(current);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptStep step;
        step.line = static_cast<int>(i + 1);
        std::string why;
        std::size_t copies = 1;
        std::string stepText = line;
        if (!repeatedStep(line, copies, stepText, why) || !parseStep(stepText, step, why)) {
            error = name + ":" + std::to_string(i + 1) + ": " + why;
            steps.clear();
            return false;
        }
        for (std::size_t n = 1; n < copies; ++n) steps.push_back(step);
        steps.push_back(std::move(step));
    }
    return true;
}

bool loadScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error) {
    std::error_code ec;
    if (!source.empty() && std::filesystem::is_regular_file(source, ec)) {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            error = "cannot read the script " + source;
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return parseScript(text.str(), source, false, steps, error);
    }
    return parseScript(source, "script", true, steps, error);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, Hooks hooks)
    : _steps(std::move(steps)), _hooks(std::move(hooks)) {}

bool ScriptPlayer::finished() const {
    return _quit ||
           (_next >= _steps.size() && !_dragging && !_awaiting && _now + kTimeSlack >= _waitUntil);
}

void ScriptPlayer::beforeFrame(double now) {
    _now = now;
    engine::InputRouter* input = engine::InputRouter::getInstance();
    if (_tilting) input->acceleration(_tiltX, _tiltY, 0.0);
    if (_dragging) {
        const double* v = _dragPoints;
        double t = (now - _dragStart) / _dragSeconds;
        if (t + kTimeSlack >= 1.0) {
            engine::Vec2 end(static_cast<float>(v[2]), static_cast<float>(v[3]));
            input->touchesMoved({kScriptTouchId}, {end});
            input->touchesEnded({kScriptTouchId}, {end});
            _dragging = false;
        } else {
            engine::Vec2 at(static_cast<float>(v[0] + (v[2] - v[0]) * t),
                            static_cast<float>(v[1] + (v[3] - v[1]) * t));
            input->touchesMoved({kScriptTouchId}, {at});
        }
        return;
    }
    if (_awaiting) {
        if (shownNodeInScene(_awaiting->text)) {
            _awaiting = nullptr;
        } else if (now + kTimeSlack >= _awaitUntil) {
            engine::logAt(engine::LogLevel::Quiet, "script:%d: no node \"%s\" was shown within %g s", _awaiting->line,
                        _awaiting->text.c_str(), _awaiting->seconds);
            _awaiting = nullptr;
            if (_lenient) return;
            stepFailed();
            _quit = true;
            return;
        } else {
            return;
        }
    }
    if (_quit || _next >= _steps.size() || now + kTimeSlack < _waitUntil) return;
    run(_steps[_next++], now);
}

void ScriptPlayer::run(const ScriptStep& step, double now) {
    engine::InputRouter* input = engine::InputRouter::getInstance();
    const double* v = step.values;
    using K = ScriptStep::Kind;
    switch (step.kind) {
        case K::Wait:
            _waitUntil = now + step.seconds;
            break;
        case K::Tap: {
            engine::Vec2 at(static_cast<float>(v[0]), static_cast<float>(v[1]));
            input->touchesBegan({kScriptTouchId}, {at});
            input->touchesEnded({kScriptTouchId}, {at});
            break;
        }
        case K::TapFirst:
        case K::TapNode:
        case K::TapShown: {
            const char* word = step.kind == K::TapNode ? "tapnode" : step.kind == K::TapShown ? "tapshown" : "tapfirst";
            std::string name = step.text;
            engine::Node* node = nullptr;
            if (step.kind == K::TapFirst) {
                // The first shown node of the names that takes touches now (a widget whose touch
                // is on, or any other node), as a child taps the card the hand lights.
                for (const std::string& candidate : words(step.text)) {
                    engine::Node* shown = shownNodeInScene(candidate);
                    if (!shown || !takesTouches(shown)) continue;
                    node = shown;
                    name = candidate;
                    break;
                }
                if (!node) {
                    // Held (the step again next frame) until one does, as a child waits for the
                    // card to light up, for at most the node wait.
                    if (_holdUntil < 0) _holdUntil = now + kDefaultNodeWaitSeconds;
                    if (now + kTimeSlack < _holdUntil) {
                        --_next;
                        break;
                    }
                    _holdUntil = -1;
                    engine::logAt(engine::LogLevel::Quiet,
                                  "script:%d: tapfirst: none of \"%s\" was shown and took touches within %g s", step.line,
                                  step.text.c_str(), kDefaultNodeWaitSeconds);
                    stepFailed();
                    break;
                }
                _holdUntil = -1;
            } else {
                node = touchableNodeInScene(step.text);
            }
            // A node that comes or goes by scaling (shrunk to nothing while it appears) is not
            // shown yet to a tapshown step; one whose picture has no size is.
            if (step.kind == K::TapShown && !comingOrShown(step.text)) break;
            if (!node) {
                engine::logAt(engine::LogLevel::Quiet, "script:%d: tapnode: no node \"%s\" is shown", step.line, step.text.c_str());
                stepFailed();
                break;
            }
            engine::Vec2 at;
            if (!fingerOn(step, word, node, name, 0, at)) break;
            std::string others;
            bool taken = fingerDown(node, at, kScriptTouchId, others);
            input->touchesEnded({kScriptTouchId}, {at});
            if (!taken) refused(step, word, name, at, others);
            break;
        }
        case K::WaitNode:
            if (!shownNodeInScene(step.text)) {
                _awaiting = &step;
                _awaitUntil = now + step.seconds;
            }
            break;
        case K::Drag:
            std::copy(v, v + 4, _dragPoints);
            _dragSeconds = step.seconds;
            input->touchesBegan({kScriptTouchId},
                                {engine::Vec2(static_cast<float>(v[0]), static_cast<float>(v[1]))});
            _drag = &step;
            _dragStart = now;
            _dragging = true;
            break;
        case K::DragNodes:
            // Once no node of the name is left (or too many drags were made), the next step; one
            // shrunk to nothing while it comes or goes is not there yet.
            if (!comingOrShown(step.text.substr(0, step.text.find(' '))) || _repeats >= kMostRepeatedDrags) {
                _repeats = 0;
                break;
            }
            ++_repeats;
            --_next;
            [[fallthrough]];
        case K::DragNode: {
            const char* word = step.kind == K::DragNode ? "dragnode" : "dragnodes";
            // A dragnodes step's first drag must be taken; the ones after it go again while the
            // node is still there (a piece gliding to its place, a block whose row is going),
            // as a finger tries again, and so does a drag of a widget switched off (a block
            // waiting for its row): a touch nothing takes then is no failure.
            std::string names[2] = {step.text.substr(0, step.text.find(' ')), step.text.substr(step.text.find(' ') + 1)};
            engine::Node* first = step.kind == K::DragNodes ? touchableNodeInScene(names[0]) : nullptr;
            const bool again = step.kind == K::DragNodes && (_repeats > 1 || (first && !takesTouches(first)));
            engine::Node* nodes[2] = {nullptr, nullptr};
            for (int i = 0; i < 2; ++i) {
                engine::Node* node = i == 0 && first ? first : touchableNodeInScene(names[i]);
                engine::Vec2 at;
                if (!node) {
                    engine::logAt(engine::LogLevel::Quiet, "script:%d: %s: no node \"%s\" is shown", step.line, word, names[i].c_str());
                    stepFailed();
                } else if (again ? fingerPointFor(step, node, names[i], _repeats, at)
                                 : fingerOn(step, word, node, names[i], _repeats, at)) {
                    nodes[i] = node;
                    _dragPoints[2 * i] = at.x;
                    _dragPoints[2 * i + 1] = at.y;
                    continue;
                }
                // A dragnodes step that cannot drag goes on to the next step (a later drag only
                // waits for the next frame).
                if (again) return;
                _repeats = 0;
                if (step.kind == K::DragNodes) ++_next;
                return;
            }
            _dragSeconds = step.seconds;
            engine::Vec2 from(static_cast<float>(_dragPoints[0]), static_cast<float>(_dragPoints[1]));
            std::string others;
            if (!fingerDown(nodes[0], from, kScriptTouchId, others) && !again) {
                input->touchesCancelled({kScriptTouchId}, {from});
                refused(step, word, names[0], from, others);
                _repeats = 0;
                if (step.kind == K::DragNodes) ++_next;
                return;
            }
            _drag = &step;
            _dragStart = now;
            _dragging = true;
            break;
        }
        case K::SwipeTo: {
            engine::Node* node = shownNodeInScene(step.text);
            Box box;
            if (!node || !shownBox(node, box)) {
                engine::logAt(engine::LogLevel::Quiet, "script:%d: swipeto: no node \"%s\" with an area is shown", step.line,
                              step.text.c_str());
                stepFailed();
                _repeats = 0;
                break;
            }
            engine::Vec2 shift = swipeOnto(box);
            if (shift == engine::Vec2::ZERO) {
                _repeats = 0;
                break;
            }
            if (_repeats >= kMostSwipes) {
                engine::logAt(engine::LogLevel::Quiet, "script:%d: swipeto: \"%s\" is still off the screen after %d swipes",
                              step.line, step.text.c_str(), kMostSwipes);
                stepFailed();
                _repeats = 0;
                break;
            }
            ++_repeats;
            --_next;
            engine::Rect screen = screenRect();
            engine::Vec2 middle(screen.getMidX(), screen.getMidY());
            engine::Vec2 from = middle - shift * 0.5f, to = middle + shift * 0.5f;
            _dragPoints[0] = from.x;
            _dragPoints[1] = from.y;
            _dragPoints[2] = to.x;
            _dragPoints[3] = to.y;
            _dragSeconds = step.seconds;
            input->touchesBegan({kScriptTouchId}, {from});
            _drag = &step;
            _dragStart = now;
            _dragging = true;
            break;
        }
        case K::Tilt:
            _tilting = true;
            _tiltX = v[0];
            _tiltY = v[1];
            input->acceleration(_tiltX, _tiltY, 0.0);
            break;
        case K::Key:
            type(step.text);
            break;
        case K::Screenshot:
            if (!_hooks.screenshot || !_hooks.screenshot(step.text)) {
                engine::logAt(engine::LogLevel::Quiet, "script:%d: screenshot \"%s\" was not written", step.line, step.text.c_str());
                _failed = true;
            }
            break;
        case K::Background:
            if (_hooks.background) _hooks.background();
            break;
        case K::Foreground:
            if (_hooks.foreground) _hooks.foreground();
            break;
        case K::Quit:
            _quit = true;
            break;
        case K::Pace:
            if (_hooks.pace) _hooks.pace(step.text == "real");
            break;
        case K::Lenient:
            _lenient = step.text == "on";
            break;
    }
}

bool ScriptPlayer::fingerPointFor(const ScriptStep& step, engine::Node* node, const std::string& name, int repeat,
                                  engine::Vec2& at) const {
    std::string why;
    return fingerPoint(node, fingerSeed(name, static_cast<std::size_t>(&step - _steps.data()), repeat), at, why);
}

bool ScriptPlayer::fingerOn(const ScriptStep& step, const char* word, engine::Node* node, const std::string& name,
                            int repeat, engine::Vec2& at) {
    std::string why;
    if (fingerPoint(node, fingerSeed(name, static_cast<std::size_t>(&step - _steps.data()), repeat), at, why))
        return true;
    engine::logAt(engine::LogLevel::Quiet, "script:%d: %s: the node \"%s\" %s: a finger cannot touch it", step.line, word,
                  name.c_str(), why.c_str());
    stepFailed();
    return false;
}

void ScriptPlayer::refused(const ScriptStep& step, const char* word, const std::string& name, engine::Vec2 at,
                           const std::string& others) {
    engine::logAt(engine::LogLevel::Quiet,
                  "script:%d: %s: the touch at (%.0f, %.0f) on \"%s\" was not taken: nothing of the node takes it there%s%s",
                  step.line, word, static_cast<double>(at.x), static_cast<double>(at.y), name.c_str(),
                  others.empty() ? "" : "; taken by ", others.c_str());
    stepFailed();
}

void ScriptPlayer::stepFailed() {
    if (!_lenient) _failed = true;
}

void ScriptPlayer::type(const std::string& text) {
    engine::TextInputReceiver* receiver = engine::textinput::focus();
    if (!receiver) {
        engine::logAt(engine::LogLevel::Quiet, "script: key \"%s\": nothing takes typed text now", text.c_str());
        stepFailed();
        return;
    }
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) receiver->insertText(pending);
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'n' || next == 'b') {
                flush();
                // The receiver may give up the focus on Return; later keys go to whoever has it.
                if (next == 'n')
                    receiver->returnPressed();
                else
                    receiver->deleteBackward();
                ++i;
                receiver = engine::textinput::focus();
                if (!receiver) return;
                continue;
            }
            if (next == '\\') {
                pending += '\\';
                ++i;
                continue;
            }
        }
        pending += text[i];
    }
    flush();
}

}  // namespace desktop
