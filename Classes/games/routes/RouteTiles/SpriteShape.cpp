/*
 * Builds floor tiles with or without a picture, autoreleased on success and deleted on failure,
 * and resets their flags for a board.
 */
#include "games/routes/RouteTiles/SpriteShape.h"

#include <new>

SpriteShape* SpriteShape::create(const std::string& file) {
    return createTile<SpriteShape>(file);
}

SpriteShape* SpriteShape::createBlank() {
    auto* tile = new (std::nothrow) SpriteShape();
    // The qualified call runs the sprite's own set-up, which the init() override below would skip.
    if (tile && tile->engine::Sprite::init()) {
        tile->autorelease();
        return tile;
    }
    delete tile;
    return nullptr;
}

SpriteShape::~SpriteShape() = default;

bool SpriteShape::init() {
    return true;
}

void SpriteShape::resetForBoard() {
    reservedFlagA = false;
    isOnRoute = false;
    hasItem = false;
    isHole = false;
    isStart = false;
    isCanBack = true;
    reservedFlagB = true;
}
