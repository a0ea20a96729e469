#pragma once

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// One fish of the shape-fishing game, held by value in the layer's list; its nodes belong to
/// the fish layer.
struct G36AnswerObj {
    engine::Sprite* sprite = nullptr;
    /// A distractor (from "errorArr") rather than a right fish (from "answerArr").
    bool isError = false;
    /// Set at the first tap; later taps are ignored.
    bool isDone = false;
    /// Shown playing "star0" when the fish is caught.
    engine::SkeletonAnimation* correctAnim = nullptr;
};
