#pragma once

#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Sprite;
}  // namespace engine

/// One outlined spot of a puzzle stage: the shape type that fits it, its outline and the point
/// where an accepted piece comes to rest, both in scene coordinates. The sprites it names belong
/// to the scene tree; the spot does not own them.
class PuzzleObject : public engine::Ref {
public:
    PuzzleObject() = default;
    ~PuzzleObject() override;

    int getType() const { return type; }
    void setType(int value) { type = value; }
    /// The outline itself, for appending vertices.
    std::vector<engine::Vec2>& getPosVec() { return posVec; }
    const std::vector<engine::Vec2>& getPosVec() const { return posVec; }
    const engine::Vec2& getCenterPos() const { return centerPos; }
    void setCenterPos(const engine::Vec2& value) { centerPos = value; }
    engine::Sprite* getBackSprite() const { return backSprite; }
    void setBackSprite(engine::Sprite* value) { backSprite = value; }
    engine::Sprite* getPuzSpr() const { return puzSpr; }
    void setPuzSpr(engine::Sprite* value) { puzSpr = value; }
    /// True once a piece is placed on the spot.
    bool isSuc() const { return puzSpr != nullptr; }
    /// Type -1, centre (0, 0), no piece, no outline.
    void clear();
    /// True when the scene point lies inside the outline (an empty outline holds nothing).
    bool holds(const engine::Vec2& scenePoint) const;

private:
    engine::Sprite* backSprite = nullptr;
    int type = -1;
    std::vector<engine::Vec2> posVec;
    engine::Vec2 centerPos;
    engine::Sprite* puzSpr = nullptr;
};
