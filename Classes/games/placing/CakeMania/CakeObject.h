#pragma once

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// One piece of a cake stage; its nodes belong to the board.
struct CakeObject {
    engine::Sprite* sprite = nullptr;
    engine::SkeletonAnimation* rightAni = nullptr;  // the star shown on the right piece
    bool isRight = false;
};
