/*
 * Turns node geometry and design sizes into world-space hit boxes and offsets, and switches a
 * game's touches on and off. Hit tests go through worldBox, so touch points must already be in
 * world coordinates. Only TouchSwitch keeps anything between calls: its listener, which also tells
 * whether it is on.
 */
#include "GameInput.h"

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"

namespace gameinput {

DesignArea designArea() {
    DesignArea area;
    area.visible = engine::Director::getInstance()->getVisibleSize();
    area.logic = Global::getInstance()->getLogicSize();
    // One missing side replaces both. With this default on a visible 1136 x 640, the difference is
    // 112 x 0.
    if (area.logic.width <= 0 || area.logic.height <= 0) area.logic = engine::Size(1024.f, 640.f);
    area.difference =
        engine::Size(area.visible.width - area.logic.width, area.visible.height - area.logic.height);
    return area;
}

engine::Rect worldBox(const engine::Node* node) {
    // Only the centre goes through the parent; the size stays in the parent's units. Centre (100,
    // 50) with size 40 x 20 gives a box starting at (80, 40).
    engine::Size size = node->getBoundingBox().size;
    engine::Vec2 centre = node->getPosition();
    if (const engine::Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
    return engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

bool boxContains(const engine::Node* node, const engine::Vec2& worldPoint) {
    return node && worldBox(node).containsPoint(worldPoint);
}

engine::Vec2 fingertipFromPosition(const engine::SkeletonAnimation* hand) {
    const engine::SkeletonData& data = hand->getSkeletonData();
    const engine::SkeletonPose pose = hand->currentPose();
    for (size_t i = 0; i < data.bones.size() && i < pose.bones().size(); ++i) {
        if (data.bones[i].name != "tip") continue;
        const engine::AffineTransform& bone = pose.bones()[i].world;
        // The offset changes sign on a flipped axis before the node's transform; subtracting the
        // position then leaves a pure offset.
        const engine::Vec2 local(hand->isFlippedX() ? -bone.tx : bone.tx, hand->isFlippedY() ? -bone.ty : bone.ty);
        return hand->getNodeToParentTransform().apply(local) - hand->getPosition();
    }
    return engine::Vec2();
}

void TouchSwitch::set(engine::Node* owner, bool on) {
    if (on && !listener) {
        listener = make();
        // When `make` gives null, isOn stays false and the next switch-on tries again.
        if (listener) owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    } else if (!on && listener) {
        owner->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
}

engine::Action* returnToPlace(engine::Node* node, const engine::Vec2& home, float seconds,
                              std::function<void()> done) {
    engine::MoveTo* glide = engine::MoveTo::create(seconds, home);
    if (!done) return node->runAction(glide);
    return node->runAction(engine::Sequence::create(glide, engine::CallFunc::create(std::move(done))));
}

}  // namespace gameinput
