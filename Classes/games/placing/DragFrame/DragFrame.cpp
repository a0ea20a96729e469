/*
 * Implements the touch, drop, action and scene helpers the placing games build on. A drag runs
 * from begin through hold and move to release, which hands back the point and node and frees the
 * drag for another touch. Finding a drop box with boxAt and marking it with fill are separate
 * steps, so a box stays open until fill is called. TouchDrag and KeptAction hold counted
 * references to touches and actions, while nodes are kept as plain pointers.
 */
#include "games/placing/DragFrame/DragFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "BaseLayer.h"
#include "StarLayer1.h"
#include "Utilities/Global.h"
#include "Utilities/Utilities.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Touch.h"

namespace dragframe {

TouchDrag::~TouchDrag() {
    reset();
}

bool TouchDrag::begin(engine::Touch* newTouch) {
    if (touch || !newTouch) return false;
    touch = newTouch;
    // Balanced by the release in reset, which the destructor also runs.
    touch->retain();
    item = nullptr;
    return true;
}

bool TouchDrag::owns(const engine::Touch* other) const {
    return other && other == touch;
}

void TouchDrag::hold(engine::Node* node, const engine::Vec2& home) {
    item = node;
    homePoint = home;
}

bool TouchDrag::move(engine::Touch* other) {
    if (!owns(other)) return false;
    if (item) item->setPosition(item->getPosition() + other->getDelta());
    return true;
}

bool TouchDrag::release(engine::Touch* other, engine::Vec2& point, engine::Node*& heldNode) {
    if (!owns(other)) return false;
    // Point and node are read before reset, which clears item and may drop the last reference to
    // the touch.
    point = other->getLocation();
    heldNode = item;
    reset();
    return true;
}

void TouchDrag::reset() {
    if (touch) touch->release();
    touch = nullptr;
    item = nullptr;
}

int DropBoxes::add(engine::Node* boxNode) {
    boxes.push_back(Box{boxNode, false});
    return size() - 1;
}

engine::Node* DropBoxes::node(int index) const {
    return index >= 0 && index < size() ? boxes[static_cast<size_t>(index)].node : nullptr;
}

int DropBoxes::boxAt(const engine::Vec2& worldPoint, const Accepts& accepts) const {
    for (int i = 0; i < size(); ++i) {
        const Box& box = boxes[static_cast<size_t>(i)];
        // A filled or refused box does not end the search: with boxes 0 and 1 overlapping at the
        // point and 0 filled, 1 is returned if accepts allows it.
        if (box.filled || !gameinput::boxContains(box.node, worldPoint)) continue;
        if (accepts && !accepts(i)) continue;
        return i;
    }
    return -1;
}

bool DropBoxes::fill(int index) {
    if (index < 0 || index >= size() || boxes[static_cast<size_t>(index)].filled) return false;
    boxes[static_cast<size_t>(index)].filled = true;
    return true;
}

bool DropBoxes::isFilled(int index) const {
    return index >= 0 && index < size() && boxes[static_cast<size_t>(index)].filled;
}

bool DropBoxes::allFilled() const {
    // Without this check the loop would find nothing unfilled and report true for an empty row.
    if (boxes.empty()) return false;
    for (const Box& box : boxes)
        if (!box.filled) return false;
    return true;
}

KeptAction::~KeptAction() {
    keep(nullptr);
}

void KeptAction::keep(engine::Action* newAction) {
    // Retaining before releasing keeps the action alive when the same one is kept again.
    if (newAction) newAction->retain();
    if (action) action->release();
    action = newAction;
}

void KeptAction::stopOn(engine::Node* node) {
    if (action && node) node->stopAction(action);
    keep(nullptr);
}

int shotNumber(int stageIndex) {
    // Index 0 gives 1 and index 2 gives 3; index 5 also gives 3, and -1 gives 1.
    return std::clamp(stageIndex + 1, 1, 3);
}

StarLayer1* addStarBar(engine::Node* parent, const engine::Vec2& slots, const engine::Vec2& at) {
    StarLayer1* bar = StarLayer1::create(slots, 3);
    if (!bar) return nullptr;
    bar->setPosition(at);
    parent->addChild(bar, 100);
    return bar;
}

engine::Layer* addDesignLayer(engine::Node* parent, const gameinput::DesignArea& area, int z) {
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(0.5f * area.difference.width, 0.5f * area.difference.height);
    parent->addChild(layer, z);
    return layer;
}

engine::SkeletonAnimation* addStoryCharacter(engine::Node* parent, const std::string& json,
                                             const std::string& atlas, const engine::Vec2& at, int z) {
    auto* character = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (!character) return nullptr;
    character->setSkin("default");
    character->setScaleX(-0.5f);
    character->setScaleY(0.5f);
    character->setPosition(at);
    character->setAnimation(0, "std", true);
    parent->addChild(character, z);
    return character;
}

engine::Size fingerSized(float scale) {
    constexpr float kFingerPoints = 24.f;
    // A picture shown at 0.4 needs a side of 60 to cover 24 once scaled; a zero or negative scale
    // counts as 1, which avoids dividing by zero.
    const float side = scale > 0.f ? kFingerPoints / scale : kFingerPoints;
    return engine::Size(side, side);
}

engine::Action* after(float seconds, std::function<void()> then) {
    return engine::Sequence::create(engine::DelayTime::create(seconds),
                                    engine::CallFunc::create(std::move(then)));
}

std::string numbered(const char* pattern, int n) {
    char text[160];
    // A longer result is cut to 159 characters plus the terminating zero.
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

std::vector<int> stageIdNumbers(const std::map<std::string, std::string>& stage, const char* game) {
    std::vector<int> ids;
    auto found = stage.find("GQuestIdx");
    if (found == stage.end()) BaseLayer::stageInt(stage, "GQuestIdx", game);  // logs the missing key
    // The text 12_7b gives the ids 12 and 7, since atoi stops at the first non-digit.
    for (const std::string& piece : split(found == stage.end() ? std::string() : found->second, "_"))
        ids.push_back(std::atoi(piece.c_str()));
    return ids;
}

bool plistText(const engine::ValueMap& map, const char* key, std::string& out) {
    auto it = map.find(key);
    if (it == map.end() || it->second.getType() == engine::Value::Type::MAP ||
        it->second.getType() == engine::Value::Type::VECTOR || it->second.isNull())
        return false;
    // The refusals above leave out untouched, but an empty text overwrites it before false is
    // returned.
    out = it->second.asString();
    return !out.empty();
}

}  // namespace dragframe
