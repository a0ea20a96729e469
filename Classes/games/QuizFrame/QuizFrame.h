#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Widget.h"

class BaseLayer;

namespace engine {
class FiniteTimeAction;
class Node;
class Scene;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

/// What the picture quiz, the barbecue and the claw game share: stage keys, the draws of their
/// source files, the skip button, the teaching hand and the usual end of a round set.
namespace quizframe {

using TouchPhase = engine::ui::Widget::TouchEventType;

/// A stage key as a leading decimal integer; a value that is no number reads as 0, and so does
/// a missing key, which is logged once per read with the game's name.
int stageKey(const std::map<std::string, std::string>& stage, const char* key, const char* game);

/// Seeds the C-style generator with the time in whole seconds and returns its next number
/// modulo n (0 for n <= 0).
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

/// The skip button: "UtilitiesImage/blank_skip.png" at scale 0.5 with its looping glow, named
/// "skipButton", at (0.95 x visible width, visible height - 130). `glowScale` is the glow
/// skeleton's own scale.
engine::ui::Button* makeSkipButton(std::function<void(engine::Ref*, TouchPhase)> handler,
                                   float glowScale = 1.f);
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

/// The end of a round set: the settled flag, the play-time log, the win sound and the results
/// with the score (60 and up) or the fail sound and 0, then `gameScore` and the leaving
/// statistic.
void finishMiniGame(BaseLayer& game, int score);

}  // namespace quizframe
