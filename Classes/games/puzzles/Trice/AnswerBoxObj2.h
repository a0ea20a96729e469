#pragma once

#include "engine/Node.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// One record of the answer-box game in one of three roles: a tappable shape (a node of the
/// game layer holding its picture and its hidden burst), an answer slot (its animation is the
/// delivered answer on the board; type -1 is a free slot) or a wrong answer waiting to be
/// removed. The animations and pictures belong to the scene tree.
class AnswerBoxObj2 : public engine::Node {
public:
    ENGINE_CREATE_FUNC(AnswerBoxObj2)

    engine::SkeletonAnimation* shapeAni = nullptr;
    int puzType = -1;
    engine::Sprite* shapeSprite = nullptr;
    bool isError = false;
    bool isCaught = false;
    /// The answer slot this shape's answer went to, -1 while it has none.
    int answerSlot = -1;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    AnswerBoxObj2() = default;
};
