/*
 * Tiles are made through the shared `createTile` template, with `DirectionShape` as its type.
 */
#include "games/routes/RouteTiles/DirectionShape.h"

DirectionShape* DirectionShape::create(const std::string& file) {
    return createTile<DirectionShape>(file);
}

DirectionShape::~DirectionShape() = default;
