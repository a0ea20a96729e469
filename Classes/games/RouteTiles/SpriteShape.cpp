/*
 * Makes route tiles from a file and returns their flags to one fixed state: isCanBack and
 * reservedFlagB true, the other five false.
 */
#include "games/RouteTiles/SpriteShape.h"

SpriteShape* SpriteShape::create(const std::string& file) {
    return createTile<SpriteShape>(file);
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
