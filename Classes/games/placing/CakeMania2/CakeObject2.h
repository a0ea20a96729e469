#pragma once

namespace engine {
class Sprite;
}  // namespace engine

/// One piece of a second-cake stage (or of its teaching page); its nodes belong to the board.
struct CakeObject2 {
    engine::Sprite* sprite = nullptr;
    engine::Sprite* clickLight = nullptr;  // the selection highlight under the piece
    bool isRight = false;
};
