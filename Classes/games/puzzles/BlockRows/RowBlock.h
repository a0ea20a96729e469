#pragma once

#include <array>

#include "engine/ui/Button.h"

/// One block of a falling row: a button that may carry the label of an answer kind (1..4). Its
/// pictures are loaded after creation; its tag is its index on the table.
class RowBlock : public engine::ui::Button {
public:
    /// True when the block carries the label of `kind` (false outside 1..4).
    bool answers(int kind) const { return kind >= 1 && kind <= 4 && labels[static_cast<size_t>(kind - 1)]; }
    /// The block carries the label of `kind` (1..4).
    void setAnswer(int kind) {
        if (kind >= 1 && kind <= 4) labels[static_cast<size_t>(kind - 1)] = true;
    }

protected:
    RowBlock() = default;

private:
    std::array<bool, 4> labels{};
};
