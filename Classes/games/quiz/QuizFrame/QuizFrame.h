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

/// A coin from the C-style generator (`BaseLayer::randomBelowC`'s): heads when the value in
/// [-1, 1) is above 0.
bool coin();
/// The engine's uniform integer in [a, b].
int uniform(int a, int b);
/// Appends up to three distinct values of 1..n to `list` (each the C-style generator's next
/// number modulo n, plus 1, drawn again while already present); stops once all n values are in.
void distinctDraw(std::vector<int>& list, int n);

/// The teaching hand skeleton (null when it cannot be loaded), named "teachingHand".
engine::SkeletonAnimation* makeTeachingHand(float scale = 0.5f);

/// A printf pattern with up to two whole numbers ("g11_item_%d_%d.png").
std::string numbered(const char* pattern, int a, int b = 0);

/// The words a voice says, where the package writes them beside it (the voice's path with
/// ".txt" for its extension), trimmed; empty when it does not.
std::string spokenWords(const std::string& voice);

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
