#include "Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Director.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/TextInput.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TouchInput.h"

namespace desktop {
namespace {

// Frames are compared against waits with this much slack, so that n frames of 1/n s end a
// one-second wait however the sum rounds.
constexpr double kTimeSlack = 1e-6;
constexpr double kDefaultDragSeconds = 0.5;
constexpr double kDefaultNodeWaitSeconds = 10;
constexpr int kScriptTouchId = 0;
constexpr int kMostRepeatedDrags = 32;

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

// The first node of that name, depth first, that is shown (it and every ancestor visible).
engine::Node* shownNode(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = shownNode(child, name)) return hit;
    return nullptr;
}

engine::Node* shownNodeInScene(const std::string& name) {
    return shownNode(engine::Director::getInstance()->getRunningScene(), name);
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
    if (op == "tapshown") {
        step.kind = K::TapShown;
        if (!arity(1, 1, "tapshown NAME")) return false;
        step.text = w[1];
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
            _failed = true;
            _quit = true;
            _awaiting = nullptr;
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
        case K::TapNode:
        case K::TapShown: {
            engine::Node* node = shownNodeInScene(step.text);
            if (!node && step.kind == K::TapShown) break;
            if (!node) {
                engine::logAt(engine::LogLevel::Quiet, "script:%d: tapnode: no node \"%s\" is shown", step.line, step.text.c_str());
                _failed = true;
                break;
            }
            const engine::Size& size = node->getContentSize();
            engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
            input->touchesBegan({kScriptTouchId}, {at});
            input->touchesEnded({kScriptTouchId}, {at});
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
            // Once no node of the name is left (or too many drags were made), the next step.
            if (!shownNodeInScene(step.text.substr(0, step.text.find(' '))) || _repeats >= kMostRepeatedDrags) {
                _repeats = 0;
                break;
            }
            ++_repeats;
            --_next;
            [[fallthrough]];
        case K::DragNode: {
            std::string names[2] = {step.text.substr(0, step.text.find(' ')), step.text.substr(step.text.find(' ') + 1)};
            for (int i = 0; i < 2; ++i) {
                engine::Node* node = shownNodeInScene(names[i]);
                if (!node) {
                    engine::logAt(engine::LogLevel::Quiet, "script:%d: dragnode: no node \"%s\" is shown", step.line, names[i].c_str());
                    _failed = true;
                    return;
                }
                const engine::Size& size = node->getContentSize();
                engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
                _dragPoints[2 * i] = at.x;
                _dragPoints[2 * i + 1] = at.y;
            }
            _dragSeconds = step.seconds;
            input->touchesBegan({kScriptTouchId}, {engine::Vec2(static_cast<float>(_dragPoints[0]),
                                                                static_cast<float>(_dragPoints[1]))});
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
    }
}

void ScriptPlayer::type(const std::string& text) {
    engine::TextInputReceiver* receiver = engine::textinput::focus();
    if (!receiver) {
        engine::logAt(engine::LogLevel::Quiet, "script: key \"%s\": nothing takes typed text now", text.c_str());
        _failed = true;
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
