#pragma once

#include "engine/ui/Button.h"

/// One earth tile of the dig board: a button that counts its accepted dig taps and keeps the
/// content drawn for it.
class DigShape : public engine::ui::Button {
public:
    ENGINE_CREATE_FUNC(DigShape)

    /// Accepted taps: 1..4 the dig stages, 4 dug open; more change nothing.
    int digCount = 0;
    /// 0 until drawn at the second tap, then 1..100.
    int contentValue = 0;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    DigShape() = default;
};
