#pragma once

#include "engine/Director.h"
#include "engine/Geometry.h"

/// Where the month scene's pause button stands over a game: a 60-point square (its 120-pixel
/// picture at half scale) at the top of the visible area, 0.95 of its width across.
inline engine::Rect pauseButtonBox() {
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Rect(origin.x + 0.95f * visible.width - 30.f, origin.y + visible.height - 60.f, 60.f, 60.f);
}
