#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "support/LayoutCheck.h"

/// Where a teaching hand's fingertip is now, in world points: the bone "tip" of the demo hand,
/// which sits where the games' offsets from their targets expect the fingertip; for a hand
/// without one, the middle of its picture.
inline engine::Vec2 fingertip(const engine::SkeletonAnimation* hand) {
    const engine::SkeletonData& data = hand->getSkeletonData();
    const engine::SkeletonPose pose = hand->currentPose();
    for (std::size_t i = 0; i < data.bones.size() && i < pose.bones().size(); ++i) {
        if (data.bones[i].name != "tip") continue;
        const engine::AffineTransform& bone = pose.bones()[i].world;
        const float x = hand->isFlippedX() ? -bone.tx : bone.tx, y = hand->isFlippedY() ? -bone.ty : bone.ty;
        return hand->getNodeToWorldTransform().apply(engine::Vec2(x, y));
    }
    const engine::Rect box = testsupport::drawnBox(hand);
    return engine::Vec2(box.getMidX(), box.getMidY());
}

/// The first of the targets whose box holds the hand's fingertip, or null.
template <class T>
T* pointedAt(const engine::Node* hand, const std::vector<T*>& targets) {
    const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(hand);
    if (!skeleton || !testsupport::isShown(hand)) return nullptr;
    const engine::Vec2 tip = fingertip(skeleton);
    for (T* target : targets)
        if (testsupport::isShown(target) && testsupport::drawnBox(target).containsPoint(tip)) return target;
    return nullptr;
}

/// The hand is shown and its fingertip lies inside what the target draws.
inline ::testing::AssertionResult pointsAt(const engine::Node* hand, const engine::Node* target) {
    const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(hand);
    if (!skeleton) return ::testing::AssertionFailure() << "no teaching hand";
    if (!target) return ::testing::AssertionFailure() << "no target";
    if (!testsupport::isShown(hand)) return ::testing::AssertionFailure() << "the hand is not shown";
    const engine::Vec2 tip = fingertip(skeleton);
    const engine::Rect box = testsupport::drawnBox(target);
    if (box.containsPoint(tip)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the fingertip (" << tip.x << ", " << tip.y << ") is outside the target "
                                         << target->getName() << " (" << box.getMinX() << ", " << box.getMinY()
                                         << ")-(" << box.getMaxX() << ", " << box.getMaxY() << ")";
}
