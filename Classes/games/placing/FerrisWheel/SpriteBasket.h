#pragma once

#include <string>

#include "engine/Sprite.h"

/// A sprite of the Ferris wheel game with its basket flags: basket contents (preset items and
/// placeholders), tray items, hint pictures, verdict sprites and dragged copies.
class SpriteBasket : public engine::Sprite {
public:
    /// The picture's sprite with the flags at their defaults; null when it cannot be loaded.
    static SpriteBasket* create(const std::string& file);

    /// A placeholder: the kind its basket needs; a tray item: its own kind.
    int rightIndex = 100;
    /// The placeholder still takes an item.
    bool isEmpty = false;
    /// The basket has not been judged wrong.
    bool isRight = true;
    /// The kind put into the placeholder; 9999 for none.
    int putIndex = 9999;

protected:
    SpriteBasket() = default;
};
