#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/routes/RouteTiles/RouteGameLayer.h"
#include "games/routes/RouteTiles/RouteLevel.h"

namespace routetiles {
template <class Tile>
struct RouteState;
}  // namespace routetiles

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class LabelAtlas;
class Scale9Sprite;
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine
class DirectionShape;
class StarLayer1;

/// Game 2, the direction-card game: two cards tell a way in two legs; the child draws it from
/// the character's tile on a 6 x 8 board; once the line is as long as the answer way the
/// character walks it, turning at every step, and digs at its end: a gem when every tile of the
/// line is on the way, rubbish otherwise. Three stages, scored as game 1; a teaching stage first
/// plays a fixed level with a hint hand and a skip button. Main thread only.
///
/// A level that cannot be played (missing or out-of-range content) logs why and ends the round
/// through the base's data-fault end.
class DirectionLineLayer : public RouteGameLayer {
public:
    ENGINE_CREATE_FUNC(DirectionLineLayer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();
    using TouchPhase = engine::ui::Widget::TouchEventType;

    static constexpr int kRows = 6;
    static constexpr int kCols = 8;
    /// Timer keys of the idle voice and of the start-up touch lock.
    static constexpr const char* kIdleTimerKey = "updateCustom";
    static constexpr const char* kLockTimerKey = "canClickCustom";

    ~DirectionLineLayer() override;
    /// The round clock.
    void update(float dt) override;
    bool init() override;
    /// Reads the stage keys, adds the background and the logic layer and queues the start step,
    /// which builds the first level once the layer runs.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    // --- Building a level ---------------------------------------------------------------------
    void ranTiKu();
    /// Loads the level of the current stage (or the teaching level); false, and the round ends,
    /// when it cannot be played.
    bool loadPlistData(int unused);
    void creatUI();
    void creatLogicLayer();
    /// Lays the board's tiles; false (and the round ends) when a tile picture cannot serve.
    bool creatFloor();
    void creatNextUI();
    /// The two cards; false (and the round ends) when a card's picture cannot serve.
    bool creatWord();
    /// The character, the start and the gems; false (and the round ends) without a character.
    bool locateTarget();
    void makeRoad(int tileIndex);
    void addHand();
    /// One hint of the teaching level (type 1 three steps right, type 2 two down), repeated every
    /// 6 s while hints are on.
    void handMove(int type, int steps, engine::Vec2 from, engine::Vec2 to);
    void setAble();
    void setUnable();

    // --- Play ---------------------------------------------------------------------------------
    /// Every second: the idle count and its hint voice at 18 s.
    void updateCustom(float dt);
    /// Every second: the start-up lock, lifted at 6 s.
    void canClickCustom(float dt);
    void setTouchState(bool on) override;
    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void logicalNoCut();
    /// The drawn route, for the shared steps of the route games.
    routetiles::RouteState<DirectionShape> routeState();
    void runToTheHole();
    void hitAndRun();
    void truckRotate();
    void lineRemove();
    void screenChange();
    void allFadeOut();
    void stepToNextStage();
    /// Skip button (touch down): the teaching level ends at once.
    void skipTeachBtnClick(engine::Ref* sender, TouchPhase phase);

    // --- For tests and scripts ----------------------------------------------------------------
    DirectionShape* tileAt(int row, int col) const;
    /// The centre of a tile in the board's coordinates.
    engine::Vec2 tileCentre(int row, int col) const;
    const std::vector<DirectionShape*>& getLine() const { return skipVec; }
    std::size_t getRoadPieceCount() const { return lineVector.size(); }
    std::size_t getHintPieceCount() const { return hintPieces.size(); }
    const std::vector<engine::Sprite*>& getItemSprites() const { return itemSprites; }
    engine::Sprite* itemOn(int row, int col) const { return itemOnTile[row][col]; }
    const std::vector<int>& getLevelBank() const { return levelBank; }
    const std::string& getLevelPath() const { return levelPath; }
    int getScore() const { return score; }
    int getRightStages() const { return rightStages; }
    int getStageIndex() const { return stageIndex; }
    int getQuestIndex() const { return questIndex; }
    int getIdleSeconds() const { return idleSeconds; }
    int getFinalFacing() const { return finalFacing; }
    bool isRealLevel() const { return realLevel; }
    bool isTouchEnabled() const { return touchEnabled; }
    bool isHintActive() const { return hintActive; }
    bool isLineFinished() const { return lineFinished; }
    bool isJudgedRight() const { return judgedRight; }
    bool isFinished() const { return finished; }
    engine::SkeletonAnimation* getCharacter() const { return characterSpine; }
    engine::SkeletonAnimation* getHand() const { return handSpine; }
    engine::Sprite* getFingerTrail() const { return fingerTrail; }
    engine::Sprite* getCard(int i) const { return i == 0 ? firstCard : secondCard; }
    StarLayer1* getStarBar() const { return starBar; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    DirectionLineLayer() : RouteGameLayer("--gameScore ") {}

private:
    std::string path(const std::string& relative) const;
    std::string picture(const char* format, int number) const;
    DirectionShape* tileUnder(engine::Touch* touch) const;
    DirectionShape* tileOf(int index) const;
    static int indexOf(const DirectionShape* tile);
    bool isStartTile(const DirectionShape* tile) const;
    engine::Vec2 handPoint(int tileIndex) const;
    void began(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromMoved);
    void moved(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromBegan);
    void finishLine();
    void turnCharacter(const engine::Vec2& from, const engine::Vec2& to, bool last);
    void digAndShow();
    void showResult();
    engine::Scale9Sprite* roadPiece(int tileIndex, routetiles::Step step);
    void leaveTeachingLevel();
    /// The teaching level ends at once (its skip, or damaged content in it).
    void skipTeaching();
    long nextRandom();

    StarLayer1* starBar = nullptr;
    engine::Size margin;

    std::vector<int> levelBank;
    routetiles::RouteLevel level;
    std::string levelPath;
    engine::Sprite* boardSprite = nullptr;
    std::array<std::array<DirectionShape*, kCols>, kRows> floorTiles{};
    DirectionShape* lastFloorTile = nullptr;
    engine::Size tileHalfSize;
    std::array<std::array<engine::Sprite*, kCols>, kRows> itemOnTile{};
    std::vector<engine::Sprite*> itemSprites;
    engine::Sprite* firstCard = nullptr;
    engine::Sprite* secondCard = nullptr;
    engine::LabelAtlas* firstCardLabel = nullptr;
    engine::LabelAtlas* secondCardLabel = nullptr;
    int startRow = 0;
    int startCol = 0;
    engine::Sprite* startBlank = nullptr;
    engine::Scale9Sprite* lastRoadPiece = nullptr;
    engine::SkeletonAnimation* handSpine = nullptr;
    std::vector<engine::Scale9Sprite*> hintPieces;

    int curRow = 0;
    int curCol = 0;
    bool lineFinished = false;
    std::vector<DirectionShape*> skipVec;
    std::vector<DirectionShape*> skipVec2;
    std::vector<engine::Sprite*> skipCarrot;
    int stageIndex = 1;
    std::vector<engine::Scale9Sprite*> lineVector;
    bool touchEnabled = false;
    engine::SkeletonAnimation* characterSpine = nullptr;
    engine::SkeletonAnimation* holeSpine = nullptr;
    engine::SkeletonAnimation* holeOverlaySpine = nullptr;
    int questIndex = 0;
    int pictureSet = 0;
    bool withTutorial = false;
    bool realLevel = false;
    int rightStages = 0;
    bool hintActive = true;
    bool judgedRight = false;
    int answerHits = 0;
    std::vector<DirectionShape*> digTile;
    std::vector<DirectionShape*> walkPath;
    engine::Vec2 savedCharacterPos;
    int finalFacing = 0;
    engine::Sprite* fingerTrail = nullptr;
    bool teachTurnPending = true;
    engine::ui::Button* skipButton = nullptr;
    int idleSeconds = 0;
    int elapsedSeconds = 0;
    bool listenerOn = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    long selectNum = 0;
};
