#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameInput.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "games/puzzles/Puzzle/PuzSpr.h"
#include "games/puzzles/PuzzleSpots/PuzzleLayerBase.h"
#include "games/puzzles/PuzzleSpots/PuzzleObject.h"

namespace engine {
class Event;
class EventListener;
class Layer;
class LayerColor;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine
class StarLayer1;

/// Game 39, the story puzzle: picture pieces wait in a list at the right, three in view; a piece
/// dropped onto a free spot of its type vanishes into the picture with the spot's back picture.
/// A finished stage ends with the companion's joy over the dimmed screen or with the story
/// figure's walk over the picture. "StageNum" stages; it cannot be failed and settles with 100.
class PuzzleLayer : public PuzzleLayerBase {
public:
    ENGINE_CREATE_FUNC(PuzzleLayer)
    ~PuzzleLayer() override;

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// Reads a stage file and lays the stage; a stage that cannot be played ends the game.
    void loadStageForPlist(const std::string& path);
    void initGame();
    /// The list without the placed piece, renumbered; the first three shown and gliding in.
    void updatePuzList(int placedIndex);
    void sucType1Action();
    void nextStage();
    void sucGameCallBack();
    void clearRes();

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void skyTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void skyTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- For tests and the desktop scripts ---------------------------------------------------
    int getStageIndex() const { return stageIndex; }
    const std::vector<std::string>& getStageIds() const { return stageIdList; }
    /// The pieces not yet placed, in list order.
    const std::vector<std::shared_ptr<PuzSpr>>& getPieces() const { return pieceList; }
    const engine::Vector<PuzzleObject*>& getSpots() const { return spotList; }
    /// Place i of the list in board coordinates (0..2 on screen).
    const engine::Vec2& listPlace(int i) const { return listPosArr[static_cast<size_t>(i)]; }
    engine::Node* getBoard() const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    PuzzleLayer();

private:
    /// After the piece's accepted glide: hides it into the picture; the list moves on or the
    /// stage ends.
    void isWin(const std::shared_ptr<PuzSpr>& piece);
    void sucType0Action();
    engine::Vec2 pathPoint(const engine::Vec2& fraction) const;

    engine::Layer* boardLayer = nullptr;
    std::vector<std::shared_ptr<PuzSpr>> pieceList;
    int touchMode = -1;
    std::shared_ptr<PuzSpr> selectedPiece;
    engine::Vector<PuzzleObject*> spotList;
    engine::Sprite* stagePic = nullptr;
    std::array<engine::Vec2, 24> listPosArr{};
    int stageIndex = 1;
    int stageCount = 0;
    engine::Sprite* bgSprite = nullptr;
    engine::Sprite* listBack = nullptr;
    int sucType = 0;
    int picSetId = 0;
    engine::LayerColor* maskLayer = nullptr;
    engine::SkeletonAnimation* sucAni = nullptr;
    std::vector<std::string> stageIdList;
    std::vector<engine::Vec2> sucPosList;
    std::vector<float> sucTimeList;
    StarLayer1* starLayer = nullptr;
};
