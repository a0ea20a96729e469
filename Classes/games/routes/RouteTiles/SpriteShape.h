#pragma once

#include <string>

#include "engine/Sprite.h"

/// One floor tile of the route boards (game 1, its tutorial overlays, and the base of game 2's
/// tile): a sprite followed by eight one-byte flags in a fixed order, set and read directly by
/// the games. Main thread only.
class SpriteShape : public engine::Sprite {
public:
    /// A tile showing the file's picture, or null (and the engine's log line) when the picture
    /// cannot be loaded.
    static SpriteShape* create(const std::string& file);
    /// A tile without a picture (a stand-in where the picture is missing); null only when the
    /// allocation fails.
    static SpriteShape* createBlank();

    ~SpriteShape() override;
    /// Does no work; creation initialises the sprite from the picture instead.
    bool init() override;

    bool reservedFlagA = false;
    /// The tile is part of the drawn route.
    bool isOnRoute = false;
    /// An item (good item or bomb) stands on the tile.
    bool hasItem = false;
    bool isHole = false;
    /// The character's start tile.
    bool isStart = false;
    /// The route may step onto this tile.
    bool isCanBack = true;
    /// A bomb stands on the tile.
    bool isPoison = false;
    bool reservedFlagB = true;

    /// Flags 1 to 5 false, 6 and 8 true, 7 kept: what a board sets on every new tile.
    void resetForBoard();

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    SpriteShape() = default;
    /// Builds the picture of a new tile (shared with subclasses).
    template <class T>
    static T* createTile(const std::string& file) {
        T* tile = new (std::nothrow) T();
        if (tile && tile->initWithFile(file)) {
            tile->autorelease();
            return tile;
        }
        delete tile;
        return nullptr;
    }
};
