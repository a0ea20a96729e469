#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "games/routes/RouteTiles/RouteGameLayer.h"
#include "games/routes/RouteTiles/RouteLevel.h"

namespace routetiles {
template <class Tile>
struct RouteState;
}  // namespace routetiles

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class Scale9Sprite;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine
class SpriteShape;
class StarLayer1;

/// Game 1, the route-drawing game: on a 5 x 9 board the child draws a route with a finger from
/// the rabbit over neighbouring item tiles to the hole; the rabbit walks it, eating the items,
/// and a bomb tile ahead of it stops the walk with an explosion. Three stages, each played once;
/// 60 points for the first solved stage and 20 for each further one. A teaching stage first
/// lays a tutorial overlay over the board (see CarrotTeach.h). Main thread only.
///
/// A stage whose level cannot be played (missing or out-of-range content) logs why and ends the
/// round through the base's data-fault end.
class CarrotLayer : public RouteGameLayer {
public:
    ENGINE_CREATE_FUNC(CarrotLayer)

    static constexpr int kRows = 5;
    static constexpr int kCols = 9;

    ~CarrotLayer() override;
    /// The round clock, and the tutorial's hand-over through "G01_teach".
    void update(float dt) override;
    bool init() override;
    /// Reads the stage keys, draws the level bank, builds the frame and the first board, lays a
    /// tutorial overlay over it when asked, and queues the start sequence.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    // --- Building a stage ---------------------------------------------------------------------
    void ranTiKu(int n);
    /// Loads the current stage's level; false (and the round ends) when it cannot be played.
    bool loadPlistData(int unused);
    void creatUI();
    void creatLogicLayer();
    /// Lays the board's tiles; false (and the round ends) when a tile picture cannot serve.
    bool creatFloor();
    void creatNextUI();
    void locateTarget();
    void ranLuobo();
    /// Lays the road piece of a step from the route's end onto the tile; nothing for a tile
    /// that is not one of the end's four neighbours.
    void makeRoad(int tileIndex);

    // --- Play ---------------------------------------------------------------------------------
    void setTouchState(bool on) override;
    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void logicalNoCut();
    /// The drawn route, for the shared steps of the route games.
    routetiles::RouteState<SpriteShape> routeState();
    void runToTheHole();
    void hitAndRun();
    void isPoisonFloorAndRunaction();
    void boomAction();
    void lineRemove();
    void disappearAnimaltion();
    void screenChange();
    void allFadeOut();
    void allFadeIn();
    void stepToNextStage();
    void beginAction();

    // --- For tests and scripts ----------------------------------------------------------------
    SpriteShape* tileAt(int row, int col) const;
    const std::vector<SpriteShape*>& getRoute() const { return skipVec; }
    std::size_t getRoadPieceCount() const { return lineVector.size(); }
    int getStepCount() const { return stepCount; }
    int getScore() const { return score; }
    int getRightStages() const { return rightStages; }
    int getStageIndex() const { return stageIndex; }
    int getPlayType() const { return playType; }
    const std::vector<int>& getLevelBank() const { return levelBank; }
    const std::vector<int>& getPoisonOrder() const { return poisonOrder; }
    const std::vector<int>& getNumbers() const { return numberAt; }
    const std::vector<engine::Sprite*>& getItemSprites() const { return itemSprites; }
    const std::string& getLevelPath() const { return levelPath; }
    bool isLineFinished() const { return lineFinished; }
    bool isExploded() const { return exploded; }
    bool isListenerActive() const { return listenerActive; }
    bool isFinished() const { return finished; }
    bool isTeachRequested() const { return teachRequested; }
    engine::Node* getTutorialOverlay() const { return tutorialOverlay; }
    engine::Sprite* getHoleRoad() const { return holeRoad; }
    StarLayer1* getStarBar() const { return starBar; }
    /// The centre of a tile in the board's coordinates.
    engine::Vec2 tileCentre(int row, int col) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CarrotLayer() : RouteGameLayer("gameScore = ") {}

private:
    std::string path(const std::string& relative) const;
    std::string picture(const char* format) const;
    SpriteShape* tileUnder(engine::Touch* touch) const;
    bool isRabbitTile(const SpriteShape* tile) const;
    bool isRouteEnd(const SpriteShape* tile) const;
    static int indexOf(const SpriteShape* tile);
    void join(SpriteShape* tile);
    void stepBack(SpriteShape* touched);
    void cutBackTo(SpriteShape* touched);
    void began(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromMoved);
    void moved(const std::vector<engine::Touch*>& touches, engine::Event* event, bool fromBegan);
    /// Puts the item on its cell; false for no item (its picture ended the round).
    bool placeItem(engine::Sprite* item, const routetiles::Cell& cell, bool bomb);
    /// An item's picture, or null after the data-fault end.
    engine::Sprite* itemPicture(const std::string& file);
    /// A numbered item, or null after the data-fault end.
    engine::Sprite* numberItem(int number);
    void storyVoice();
    long nextRandom();


    int playType = 0;
    int questIndex = 0;
    int pictureSet = 0;
    int stageIndex = 1;
    std::vector<int> levelBank;
    routetiles::RouteLevel level;
    std::string levelPath;
    StarLayer1* starBar = nullptr;
    engine::Sprite* boardSprite = nullptr;
    std::array<std::array<SpriteShape*, kCols>, kRows> floorTiles{};
    engine::Size tileHalfSize;
    std::array<std::array<engine::Sprite*, kCols>, kRows> itemOnTile{};
    std::vector<engine::Sprite*> itemSprites;
    std::vector<int> numberAt;
    int poisonNum = 0;
    int beginNum = 0;
    int itemTotal = 0;
    std::vector<int> poisonOrder;
    int unitCategory = 0;
    int unitVariant = 0;
    int curRow = 0;
    int curCol = 0;
    int startRow = 0;
    int startCol = 0;
    engine::SkeletonAnimation* rabbitSpine = nullptr;
    engine::Sprite* entranceSprite = nullptr;
    engine::Sprite* exitSprite = nullptr;
    engine::SkeletonAnimation* entranceArrow = nullptr;
    engine::SkeletonAnimation* exitArrow = nullptr;
    engine::Sprite* holeRoad = nullptr;
    std::vector<engine::Scale9Sprite*> lineVector;

    bool lineStarted = false;
    int stepCount = 0;
    bool lineFinished = false;
    std::vector<SpriteShape*> skipVec;
    std::vector<SpriteShape*> skipVec2;
    std::vector<engine::Sprite*> skipCarrot;
    bool stepArmed = false;
    bool exploded = false;
    engine::SkeletonAnimation* enterSpine = nullptr;
    bool teachRequested = false;
    bool walkBegun = false;
    int rightStages = 0;
    engine::Node* tutorialOverlay = nullptr;
    bool listenerActive = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    /// The tile the rabbit stands on or walks to (its start tile before the walk).
    SpriteShape* standingTile = nullptr;
    long selectNum = 0;
};
