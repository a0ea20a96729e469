#pragma once

#include <string>

#include "games/routes/RouteTiles/SpriteShape.h"

/// One floor tile of game 2's board: the eight flags of `SpriteShape`, in the same layout, and a
/// ninth. A new tile starts with `hasItem` set. Main thread only.
class DirectionShape : public SpriteShape {
public:
    /// A tile showing the file's picture, or null when the picture cannot be loaded.
    static DirectionShape* create(const std::string& file);
    ~DirectionShape() override;

    /// The tile belongs to the answer way.
    bool isAnswerTile = false;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    friend class SpriteShape;
    DirectionShape() { hasItem = true; }
};
