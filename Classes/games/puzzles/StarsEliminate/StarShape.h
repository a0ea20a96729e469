#pragma once

#include "games/puzzles/BlockRows/RowBlock.h"

/// A block of the star elimination's rows; `answers(k)` tells the label of answer kind k (1..4).
class StarShape : public RowBlock {
public:
    ENGINE_CREATE_FUNC(StarShape)
    bool isAnswer1() const { return answers(1); }
    bool isAnswer2() const { return answers(2); }
    bool isAnswer3() const { return answers(3); }
    bool isAnswer4() const { return answers(4); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StarShape() = default;
};
