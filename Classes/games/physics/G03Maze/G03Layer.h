#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/physics/G03Maze/G03Data.h"

namespace engine {
class Event;
class Node;
class PhysicsBody;
class PhysicsContact;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class StarLayer1;

/// Game 3, the drag maze: the child drags a radish through the mazes of a stage; the radish is
/// a body pulled towards the finger by a pin joint, so it slides along the walls. Play type 1
/// ends each maze at a castle; in play type 2 the foods must be eaten in the order of the
/// panel first. Each maze reached well fills a star; the stars give the score. The game steps
/// the world itself (three steps of 1/180 s a frame). Main thread only.
class G03Layer : public BaseLayer {
public:
    static G03Layer* create();
    ~G03Layer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Makes maze n the maze in play.
    void switchToGate(int n);
    /// Builds the maze `mazeNumber` from its file.
    void readData();
    /// The hint timer (every 12 s): the hand shows the start until the maze's first drag.
    void updateShowHand(float dt);
    /// The radish button's touch events: where the radish was touched.
    void playerClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// A food and the radish meet: the bite.
    bool onContactBeginForBonus(engine::PhysicsContact& contact);
    /// The end detector and the radish meet: the maze is reached.
    bool onContactBeginForEnd(engine::PhysicsContact& contact);

    // --- For tests and the road -------------------------------------------------------------
    engine::Sprite* getMazeRoot() const { return mazeRoot; }
    engine::ui::Button* getPlayerButton() const { return playerButton; }
    engine::PhysicsBody* getPlayerBody() const { return playerBody; }
    engine::Node* getEndNode() const { return endNode; }
    engine::Sprite* getQuestionPanel() const { return questionPanel; }
    engine::SkeletonAnimation* getTeachingHand() const { return teachingHand; }
    engine::SkeletonAnimation* getRadish() const { return radishAnim; }
    StarLayer1* getStarBar() const { return starBar; }
    int getMazeNumber() const { return mazeNumber; }
    int getGateIndex() const { return gateIndex; }
    const std::vector<int>& getGateList() const { return gateList; }
    const std::vector<int>& getFoodOrder() const { return foodOrder; }
    const std::vector<int>& getEatenFoods() const { return eatenFoods; }
    engine::Vec2 getStartPoint() const { return startPoint; }
    engine::Vec2 getEndPoint() const { return endPoint; }
    bool isDragStarted() const { return dragStarted; }
    bool isArrived() const { return arrived; }
    bool isSettled() const { return settled; }
    int getScore() const { return finalScore; }
    std::size_t getDragCount() const { return touchAnchors.size(); }
    std::string mazePath(int n) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G03Layer() = default;

private:
    std::string res(const std::string& name) const;
    std::string picture(const char* pattern, int number) const;
    void playIntro();
    void nextMaze();
    void releaseTouch(engine::Touch* touch);
    void clearDrags();
    /// A data fault: one log line, and the stage ends with the stars so far.
    void endForDataFault(const std::string& why);
    void endStage();
    void playEnding();
    void settle();
    void buildWalls(const g03::Maze& maze);
    void buildFoods(const g03::Maze& maze);
    void buildOrderStrip();
    void buildBarriers(const g03::Maze& maze);
    int drawMaze(int entry) const;

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Size designSize;
    engine::Size playSize;
    int playType = 0;
    int gateCount = 0;
    int pictureSet = 0;
    std::vector<int> gateList;
    int gateIndex = 0;
    int mazeNumber = 0;
    std::vector<int> foodOrder;
    std::vector<int> eatenFoods;
    engine::Vec2 startPoint;
    engine::Vec2 endPoint;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Node* playArea = nullptr;
    engine::Sprite* mazeRoot = nullptr;
    engine::Sprite* questionPanel = nullptr;
    engine::Node* endNode = nullptr;
    engine::ui::Button* playerButton = nullptr;
    engine::PhysicsBody* playerBody = nullptr;
    engine::SkeletonAnimation* radishAnim = nullptr;
    engine::Sprite* startFlag = nullptr;
    engine::Sprite* endFlag = nullptr;
    engine::Sprite* castleSprite = nullptr;
    engine::SkeletonAnimation* arriveLight = nullptr;
    engine::SkeletonAnimation* teachingHand = nullptr;
    engine::SkeletonAnimation* storyAnim = nullptr;
    StarLayer1* starBar = nullptr;
    std::map<int, engine::Node*> touchAnchors;
    engine::Vec2 grabOffset;
    bool dragStarted = false;
    bool arrived = false;
    bool ending = false;
    bool settled = false;
    int finalScore = 0;
};
