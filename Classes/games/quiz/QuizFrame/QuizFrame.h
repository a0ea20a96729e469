#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Widget.h"

namespace engine {
class FiniteTimeAction;
class SkeletonAnimation;
}  // namespace engine

/// What the picture quiz, the barbecue and the claw game share beyond the base layer: the draws of
/// their source files, the teaching hand, numbered paths and the pop-in of a sign.
namespace quizframe {

using TouchPhase = engine::ui::Widget::TouchEventType;

/// Seeds the C-style generator with the time in whole seconds and returns its next number
/// modulo n (0 for n <= 0). The coin and the engine's float draws come from that generator, so
/// these games draw with it rather than with the base layer's 48-bit one.
int randomBelow(int n);
/// The generator's next number after the last seed (no new seed).
int nextNumber();
/// A coin from the same generator: heads when the value in [-1, 1) is above 0.
bool coin();
/// The engine's uniform integer in [a, b].
int uniform(int a, int b);
/// The standard random shuffle with `randomBelow`: for k from 1 to the last index, swap entry k
/// with entry randomBelow(k + 1).
void shuffle(std::vector<int>& values);
/// Appends up to three distinct values of 1..n to `list` (each the generator's next number
/// modulo n, plus 1, drawn again while already present); stops once all n values are in.
void distinctDraw(std::vector<int>& list, int n);

/// The teaching hand skeleton (null when it cannot be loaded), named "teachingHand".
engine::SkeletonAnimation* makeTeachingHand(float scale = 0.5f);

/// A printf pattern with up to two whole numbers ("g11_item_%d_%d.png").
std::string numbered(const char* pattern, int a, int b = 0);

/// The pop-in of a tick or cross: fade in over 0.1 s, then squash and settle back to full size.
engine::FiniteTimeAction* popIn();

/// A new scene holding a new layer of the game (a game's static `createScene`).
template <class Layer>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (Layer* layer = Layer::create()) scene->addChild(layer);
    return scene;
}

}  // namespace quizframe
