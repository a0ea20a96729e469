#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoGameTest.h"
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

/// The shown teaching hands under `root`: skeletons of the shared hand.
inline std::vector<engine::SkeletonAnimation*> shownHands(engine::Node* root) {
    std::vector<engine::SkeletonAnimation*> hands;
    for (engine::Node* node : testsupport::findAll(root, [](engine::Node* n) {
             auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(n);
             return skeleton && skeleton->getJsonFile() == "UtilitiesSpine/teaching_hand.json";
         }))
        if (testsupport::isShown(node)) hands.push_back(static_cast<engine::SkeletonAnimation*>(node));
    return hands;
}

/// The shown nodes under `root` with one of the names (a '*' at a name's end takes every name it
/// begins).
inline std::vector<engine::Node*> shownNodes(engine::Node* root, const std::vector<std::string>& names) {
    return testsupport::findAll(root, [&names](engine::Node* n) {
        if (!testsupport::isShown(n)) return false;
        for (const std::string& name : names) {
            const bool prefix = !name.empty() && name.back() == '*';
            if (prefix ? n->getName().compare(0, name.size() - 1, name, 0, name.size() - 1) == 0
                       : n->getName() == name)
                return true;
        }
        return false;
    });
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

/// "fingertip (x, y), nearest target NAME (box)": what a failed pointedAt tells.
template <class T>
std::string whereItPoints(const engine::SkeletonAnimation* hand, const std::vector<T*>& targets) {
    const engine::Vec2 tip = fingertip(hand);
    std::string text = "the fingertip at (" + std::to_string(tip.x) + ", " + std::to_string(tip.y) + ")";
    const T* nearest = nullptr;
    float best = 1e9f;
    for (T* target : targets) {
        const engine::Rect box = testsupport::drawnBox(target);
        const float d = engine::Vec2(box.getMidX(), box.getMidY()).distance(tip);
        if (d < best) best = d, nearest = target;
    }
    if (!nearest) return text + ", no target shown";
    const engine::Rect box = testsupport::drawnBox(nearest);
    return text + ", the nearest target " + nearest->getName() + " at (" + std::to_string(box.getMinX()) +
           ", " + std::to_string(box.getMinY()) + ")-(" + std::to_string(box.getMaxX()) + ", " +
           std::to_string(box.getMaxY()) + ")";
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
    return ::testing::AssertionFailure()
           << "the fingertip (" << tip.x << ", " << tip.y << ") is outside the target " << target->getName()
           << " (" << box.getMinX() << ", " << box.getMinY() << ")-(" << box.getMaxX() << ", "
           << box.getMaxY() << ")";
}

/// A game whose teaching hand is checked against its target, on a month's demo content.
template <class Game>
class TeachingHandTest : public DemoGameTest<Game> {
protected:
    explicit TeachingHandTest(std::string month) : DemoGameTest<Game>(std::move(month)) {}
    void SetUp() override {
        DemoGameTest<Game>::SetUp();
        this->useMonthSceneLogicArea();
    }

    /// Once a teaching hand shows (and has run a little of its click), its fingertip is on one
    /// of the shown nodes of these names.
    void expectTheHandOn(const std::vector<std::string>& names) {
        ASSERT_TRUE(this->runUntil([this] { return !shownHands(this->runningScene()).empty(); }, 60.0));
        this->advance(0.3);
        const std::vector<engine::SkeletonAnimation*> hands = shownHands(this->runningScene());
        ASSERT_FALSE(hands.empty());
        const std::vector<engine::Node*> targets = shownNodes(this->runningScene(), names);
        EXPECT_NE(pointedAt(hands.front(), targets), nullptr) << whereItPoints(hands.front(), targets);
    }
};

/// The teaching-hand suite of a game of a month.
#define KIDS_TEACHING_HAND_SUITE(Suite, Game, month) \
    class Suite : public TeachingHandTest<Game> {    \
    protected:                                       \
        Suite() : TeachingHandTest<Game>(month) {}   \
    }
