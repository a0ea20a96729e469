/*
 * Resets a puzzle spot and tests points against its outline; both work on the vertices callers
 * append through getPosVec().
 */
#include "games/puzzles/PuzzleSpots/PuzzleObject.h"

#include "Utilities/Utilities.h"

PuzzleObject::~PuzzleObject() {
    posVec.clear();
}

// The back sprite is kept; the null puzSpr makes isSuc() false again.
void PuzzleObject::clear() {
    type = -1;
    centerPos = engine::Vec2();
    puzSpr = nullptr;
    posVec.clear();
}

bool PuzzleObject::holds(const engine::Vec2& scenePoint) const {
    if (posVec.empty()) return false;
    return insidepolygon(posVec, static_cast<int>(posVec.size()), scenePoint) == 1;
}
