#pragma once

#include "games/puzzles/BlockRows/RowBlock.h"

/// A block of the bubble row (and its skip button, whose labels stay unset); `answers(k)` tells
/// the label of answer kind k (1..3).
class ButtonShape : public RowBlock {
public:
    ENGINE_CREATE_FUNC(ButtonShape)
    bool isAnswer1() const { return answers(1); }
    bool isAnswer2() const { return answers(2); }
    bool isAnswer3() const { return answers(3); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    ButtonShape() = default;
};
