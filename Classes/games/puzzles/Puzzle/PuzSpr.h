#pragma once

namespace engine {
class Sprite;
}  // namespace engine
class PuzzleObject;

/// One piece of the story puzzle's list: its place, its type, its picture on the board and its
/// scale in the list, and the spot it was placed on (null until then). The sprite belongs to the
/// board; the spot to the layer's spot list.
struct PuzSpr {
    int listIndex = 0;
    int type = 0;
    engine::Sprite* sprite = nullptr;
    float listScale = 0.f;
    PuzzleObject* placedSpot = nullptr;
};
