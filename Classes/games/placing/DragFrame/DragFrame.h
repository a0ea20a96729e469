#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameInput.h"
#include "engine/Geometry.h"
#include "engine/Value.h"

namespace engine {
class Action;
class Layer;
class SkeletonAnimation;
class Node;
class Touch;
}  // namespace engine
class StarLayer1;

/// What the drag-and-place games share beyond the games' touch input (`GameInput.h`): a drag
/// that belongs to the one touch that began it, a row of drop boxes that each take one item,
/// the star bar, the design layer and the stage lists. Plain helpers for the game layers; they
/// own no nodes and register no listeners. Main thread only.
namespace dragframe {

/// One drag tied to the touch that began it. A second finger is refused while a touch is
/// tracked; moves and releases of any other touch do nothing. The tracked touch is retained
/// until the drag ends, so a touch object freed by the input router cannot be mistaken for it.
class TouchDrag {
public:
    TouchDrag() = default;
    ~TouchDrag();
    TouchDrag(const TouchDrag&) = delete;
    TouchDrag& operator=(const TouchDrag&) = delete;

    /// Starts tracking `touch`; false (and nothing changes) while another touch is tracked.
    bool begin(engine::Touch* touch);
    /// True when `touch` is the tracked one (a null touch never is).
    bool owns(const engine::Touch* touch) const;
    /// True while a touch is tracked.
    bool tracking() const { return touch != nullptr; }

    /// The tracked touch now holds `node`, which goes back to `home` if its drop is refused.
    void hold(engine::Node* node, const engine::Vec2& home);
    /// The node held by the tracked touch, or null (a touch that began on nothing holds none).
    engine::Node* held() const { return item; }
    /// Where the held node returns to.
    const engine::Vec2& home() const { return homePoint; }

    /// For the tracked touch: moves the held node by the touch's delta and returns true; any
    /// other touch returns false and moves nothing.
    bool move(engine::Touch* touch);
    /// For the tracked touch: stops tracking, gives the release point (world coordinates) and
    /// the node it held (null when none), and returns true. Any other touch returns false and
    /// leaves the drag as it is.
    bool release(engine::Touch* touch, engine::Vec2& point, engine::Node*& heldNode);
    /// Forgets the touch and the held node without moving anything (a stage being cleared).
    void reset();

private:
    engine::Touch* touch = nullptr;  // retained while tracked
    engine::Node* item = nullptr;
    engine::Vec2 homePoint;
};

/// Places that each take at most one item: a frame, a basket. A box is a node of the scene
/// (its `worldBox` is the target) with a filled flag; the boxes keep no reference to the nodes,
/// which belong to the scene tree.
class DropBoxes {
public:
    /// Whether the item being dropped may go into box `index`.
    using Accepts = std::function<bool(int index)>;

    /// Adds a box for `node` and returns its index (0 for the first).
    int add(engine::Node* node);
    /// Forgets every box.
    void clear() { boxes.clear(); }
    int size() const { return static_cast<int>(boxes.size()); }
    engine::Node* node(int index) const;

    /// The first empty box, in the order added, whose world box contains the point and that
    /// `accepts` (when given) takes; -1 when none. A filled box never takes an item, so one
    /// release fills at most one box.
    int boxAt(const engine::Vec2& worldPoint, const Accepts& accepts = nullptr) const;
    /// Marks box `index` filled; false when it is out of range or already filled.
    bool fill(int index);
    bool isFilled(int index) const;
    /// True when every box is filled (false with no boxes).
    bool allFilled() const;

private:
    struct Box {
        engine::Node* node = nullptr;
        bool filled = false;
    };
    std::vector<Box> boxes;
};

/// A running action kept to be stopped later (a queue of voices): the action is retained, so
/// stopping it after it has ended, or twice, is harmless and never reaches another action.
class KeptAction {
public:
    KeptAction() = default;
    ~KeptAction();
    KeptAction(const KeptAction&) = delete;
    KeptAction& operator=(const KeptAction&) = delete;
    /// Keeps `action` (null keeps nothing) in place of the one kept before.
    void keep(engine::Action* action);
    /// Stops the kept action on `node` if it still runs there, and forgets it.
    void stopOn(engine::Node* node);
    bool isKept() const { return action != nullptr; }

private:
    engine::Action* action = nullptr;  // retained
};

/// The screenshot number of the stage at `stageIndex` (from 0): its number, kept within 1..3.
int shotNumber(int stageIndex);

/// The star bar of three slots centred on `slots` (the bar layer's own coordinates), the layer
/// placed at `at` and added to `parent` at z-order 100; null (nothing added) on failure.
StarLayer1* addStarBar(engine::Node* parent, const engine::Vec2& slots, const engine::Vec2& at);

/// A plain layer at half of the area's difference (so that its coordinates are design
/// coordinates, the design area centred on the screen), added to `parent` at `z`.
engine::Layer* addDesignLayer(engine::Node* parent, const gameinput::DesignArea& area, int z);

/// A story character: the skeleton with skin "default", mirrored at scale (-0.5, 0.5), playing
/// "std" in a loop, at `at` in `parent` at z-order `z`; null (nothing added) without the files.
engine::SkeletonAnimation* addStoryCharacter(engine::Node* parent, const std::string& json,
                                             const std::string& atlas, const engine::Vec2& at, int z);

/// The least size of a picture the child drags, or drops something onto, when it is shown at
/// `scale`: a finger's breadth on the screen. A smaller one is damaged content.
engine::Size fingerSized(float scale);

/// A wait of `seconds` and then `then`, as one sequence for `runAction`.
engine::Action* after(float seconds, std::function<void()> then);

/// `pattern` with one %d filled by `n` (a content file name).
std::string numbered(const char* pattern, int n);

/// The stage ids of "GQuestIdx" cut at "_", each as a leading decimal number (a piece that is no
/// number gives 0; an empty or missing value gives one id, 0, and a missing key is logged).
std::vector<int> stageIdNumbers(const std::map<std::string, std::string>& stage, const char* game);

/// A plist entry as text (a string or a number), false when it is missing, a list or a map, or
/// empty.
bool plistText(const engine::ValueMap& map, const char* key, std::string& out);

}  // namespace dragframe
