#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

/// One fish of the fishing game: its picture (scale 0.5, mirrored when it entered from the left),
/// whether it is a distractor, whether the hook was already cast at it, and its track.
class FishNode : public engine::Node {
public:
    ENGINE_CREATE_FUNC(FishNode)
    /// Direction, distractor and cast flags all 0.
    bool init() override;

    /// The picture from the path as a child at scale 0.5; false when it cannot be loaded.
    bool createFish(const std::string& path);
    /// 1: entered from the right, picture as drawn; 0: from the left, picture mirrored.
    void setDirection(int d);
    int getDirection() const { return direction; }
    int getIsError() const { return isError; }
    void setIsError(int e) { isError = e; }
    int getIsFishing() const { return isFishing; }
    void setIsFishing(int f) { isFishing = f; }
    const engine::Vec2& getMoveActionBeginPos() const { return moveActionBeginPos; }
    void setMoveActionBeginPos(const engine::Vec2& p) { moveActionBeginPos = p; }
    const engine::Vec2& getMoveActionEndPos() const { return moveActionEndPos; }
    void setMoveActionEndPos(const engine::Vec2& p) { moveActionEndPos = p; }
    engine::Sprite* getFishSpr() const { return fishSpr; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    FishNode() = default;

private:
    int direction = 0;
    int isError = 0;
    int isFishing = 0;
    engine::Sprite* fishSpr = nullptr;
    engine::Vec2 moveActionBeginPos;
    engine::Vec2 moveActionEndPos;
};
