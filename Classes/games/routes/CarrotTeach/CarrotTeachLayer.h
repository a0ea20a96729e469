#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "games/routes/RouteTiles/RouteLevel.h"

namespace routetiles {
template <class Tile>
struct RouteState;
}  // namespace routetiles

namespace engine {
class Event;
class FiniteTimeAction;
class EventListenerTouchAllAtOnce;
class Scale9Sprite;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine
class SpriteShape;
class StarLayer1;

/// The tutorial overlay of game 1: the game's background, a board of its own from a fixed
/// tutorial level, a scripted demonstration with the teaching hand, one route drawn by the child,
/// the rabbit's run and the hand-off ("G01_teach" = 1) 5 s after the outcome. The four overlays
/// share this frame and differ in their level file, story voice and demonstration script, which
/// each overlay class supplies. Main thread only.
class CarrotTeachLayer : public engine::Layer {
public:
    using TouchPhase = engine::ui::Widget::TouchEventType;
    static constexpr int kRows = 5;
    static constexpr int kCols = 9;

    ~CarrotTeachLayer() override;
    bool init() override;
    void onExit() override;
    void update(float) override {}
    /// Unused: the overlay takes its start data through `getResource`.
    virtual void loadInfoStartGame(std::map<std::string, std::string>&) {}

    /// Builds the screen with the stage's picture set, loads the tutorial level and queues the
    /// timeline (board at once, demonstration 4 s later). A level that cannot be played queues
    /// the hand-off at once instead.
    void getResource(int pictureSet);
    void skipTeachBtnClick(engine::Ref* sender, TouchPhase phase);
    void stepToNextStage();

    // Level (file, checks, random order of the bomb candidates).
    bool loadPlistData(int level);
    void ranLuobo();
    // Board.
    void creatUI();
    void creatLogicLayer();
    void creatFloor();
    void beginAction();
    void allFadeIn();
    void locateTarget();
    // Drawing.
    void setTouchState(bool on);
    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void logicalNoCut();
    /// The drawn route, for the shared steps of the route games.
    routetiles::RouteState<SpriteShape> routeState();
    void lineRemove();
    void makeRoad(int tile);
    // Run and outcome.
    void runToTheHole();
    void hitAndRun();
    void isPoisonFloorAndRunaction();
    void boomAction();
    void disappearAnimaltion();
    void screenChange();
    void allFadeOut();
    // Teaching hand.
    void addHand();
    void handMove(int kind, int duration, engine::Vec2 from, engine::Vec2 to);
    void setAble() { isAble = true; }
    void setUnable() { isAble = false; }
    /// A ghost piece (opacity 150) on a tile, entered horizontally from the left or vertically
    /// from above; kept in `teachRoadVec` until the pass ends.
    void ghostPiece(int row, int col, bool vertical);

    // What the tests and scripts read.
    SpriteShape* tileAt(int row, int col) const;
    engine::Vec2 tileCentre(int row, int col) const;
    engine::Vec2 rabbitMark() const;
    engine::Size tileSize() const;
    bool isDrawingAble() const { return isAble; }
    bool isTouchOn() const { return touchEnabled; }
    bool isLevelReady() const { return levelReady; }
    bool hasRunStarted() const { return runStarted; }
    bool isBoomed() const { return isBoom; }
    int getRouteCarrotCount() const { return routeCarrotCount; }
    const std::vector<SpriteShape*>& getRoute() const { return skipVec; }
    const std::vector<engine::Sprite*>& getCarrots() const { return carrotVec; }
    const std::vector<engine::Scale9Sprite*>& getLines() const { return lineVector; }
    const std::vector<engine::Scale9Sprite*>& getGhosts() const { return teachRoadVec; }
    const std::vector<int>& getPoisonOrder() const { return poisonOrder; }
    int getLevelType() const { return levelType; }
    const std::string& getLevelPath() const { return carrotPosStr; }

protected:
    /// The class's level file (under "mapList/"), level type and story voice.
    CarrotTeachLayer(const char* levelFile, int levelType, const char* storyVoice);
    /// The demonstration: places the level and runs the overlay's script.
    virtual void creatNextUI() = 0;
    /// After each accepted drawing step (tile index): overlays 2 to 4 stop the hand.
    virtual void afterDrawingStep(int tile);
    /// Stops the hand's passes and the script for good.
    void stopDemonstration();
    /// A call step of a script.
    static engine::FiniteTimeAction* call(std::function<void()> step);
    std::string path(const std::string& relative) const;
    std::string picture(const char* format) const;
    void playVoice(const std::string& file);
    void playSound(const std::string& file);
    engine::Sprite* wrongSprite = nullptr;

private:
    void endAtOnce(bool progress);
    void placeCarrot(engine::Sprite* carrot, const routetiles::Cell& cell, bool poison);
    engine::Sprite* numberCarrot(int number);
    bool isCandidate(int index, engine::Vec2 boardPoint) const;
    void drawAt(int index);
    void passEnd();
    /// The explosion after a delay, on the rabbit (or the board without one).
    void runAfter(float delay);

    const char* levelFile;
    const char* storyVoice;
    engine::Size logicSize;
    engine::Size visibleSize;
    engine::Size marginSize;
    engine::Layer* contentLayer = nullptr;
    StarLayer1* starBar = nullptr;
    engine::ui::Widget* skipBtn = nullptr;
    int levelType = 1;
    int pictureSetId = 1;
    /// Overlay 3's unit pictures: the set (1 to 3) and the picture being placed.
    int unitSetPick = 0;
    int unitPick = 0;
    bool levelReady = false;
    bool ended = false;

    routetiles::RouteLevel level;
    std::string carrotPosStr;
    int carrotTotal = 0;
    int poisonNum = 0;
    int beginNum = 0;
    std::vector<int> poisonOrder;

    engine::Sprite* logicLayer = nullptr;
    std::array<SpriteShape*, kRows * kCols> floorShapes{};
    SpriteShape* floorShape = nullptr;
    engine::Size halfTileSize;
    engine::SkeletonAnimation* enterAnimation = nullptr;

    std::array<engine::Sprite*, kRows * kCols> tileCarrots{};
    std::vector<engine::Sprite*> carrotVec;
    int lastRow = 0, lastColum = 0;
    int startRow = 0, startColum = 0;
    engine::Sprite* rabbitMarkSprite = nullptr;
    engine::Sprite* holeBlankSprite = nullptr;
    engine::Sprite* holeRoadSprite = nullptr;
    engine::SkeletonAnimation* rabbitSpine = nullptr;

    bool routeAtHole = false;
    int routeCarrotCount = 0;
    std::vector<SpriteShape*> skipVec;
    std::vector<SpriteShape*> skipVec2;
    std::vector<engine::Sprite*> skipCarrot;
    long selectNum = 0;
    bool touchEnabled = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;

    bool runStarted = false;
    bool isBoom = false;
    bool closing = false;
    std::vector<engine::Scale9Sprite*> lineVector;

protected:
    engine::SkeletonAnimation* teachHand = nullptr;
    bool isAble = true;
    bool handLoopEnabled = true;
    std::vector<engine::Scale9Sprite*> teachRoadVec;
    /// The start of a pass: places and moves the hand and lays the kind's ghost pieces 0.5 s
    /// apart (1: row 1 to column 4; 2: down into (2, 4); 3: row 2 to column 7; 4: the whole route).
    void routeDemo(int kind, float duration, engine::Vec2 from, engine::Vec2 to);
    /// Seconds between the starts of two passes.
    float repeatDelay = 6.f;

    /// The voices of the demonstration that overlays 2 to 4 share; an empty second clip plays
    /// the first alone.
    struct RetraceScript {
        const char* firstA;
        const char* firstB;
        const char* secondA;
        const char* secondB;
        const char* third;
        float lastWait;
    };
    /// Places the level and runs that demonstration: the overlay lays the route to (1, 4) and up
    /// into (0, 4), takes it back while the hand retraces it, then the kind-4 passes.
    void runRetraceScript(const RetraceScript& script);
    /// Takes the script's route piece `index` off the board (none when it was never laid).
    void hideScriptPiece(std::size_t index);
    /// Two clips `gap` seconds apart on a side sequence (the second may be empty).
    void voicePair(const char* first, const char* second, float gap);
    engine::Vec2 handPoint(float columns, float rows, float dx, float dy) const;
    void setRouteEnd(int row, int col) {
        lastRow = row;
        lastColum = col;
    }
    int routeEndRow() const { return lastRow; }
    int routeEndCol() const { return lastColum; }
    void makeWrongSprite(engine::Vec2 at, float scale, int z);
};
