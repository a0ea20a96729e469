#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "games/picking/G22Magic/G22Data.h"
#include "games/picking/PickingFrame/PickingGameLayer.h"

namespace engine {
class Sprite;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

/// Game 22, the magic box: an item rides the belt into the box, the box shows its rule as a
/// sample A -> B, and the child taps the board showing the item changed by that rule. The box
/// lifts and the right answer rides off. The teaching round ends only on the right board.
class G22Layer2 : public PickingGameLayer {
public:
    static G22Layer2* create();
    /// A new scene holding a new layer.
    static engine::Scene* createScene();
    ~G22Layer2() override;

    bool init() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Starts the next round (dt unused).
    void startGameAgain(float dt);
    /// Touch handler of the three answer boards.
    void answerBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// False holds the belt where it stands; true runs it on from there.
    void setRoadMove(bool run);
    /// True lowers the box and lights its display step by step; false lifts it and clears it.
    void setBoxDown(bool down);
    /// Seconds the new item waits so that it rides on a seam of the belt.
    float getSynTimeDelta() const;

    // --- For tests -------------------------------------------------------------------------
    int getRoundCounter() const { return roundCounter; }
    bool isTeaching() const { return teaching; }
    bool isBusy() const { return busy; }
    const std::vector<int>& getRuleList() const { return ruleList; }
    const std::vector<int>& getItemList() const { return itemList; }
    const std::vector<int>& getOptionList() const { return optionList; }
    const std::array<engine::Sprite*, 5>& getRoadSegments() const { return roadSegments; }
    const std::array<engine::ui::Button*, 3>& getAnswerBoards() const { return answerBoards; }
    engine::Sprite* getMagicBox() const { return magicBox; }
    engine::SkeletonAnimation* getTeachingHand() const { return teachingHand; }
    float getSegmentWidth() const { return segmentWidth; }

    static constexpr int kItemTag = 2000;
    static constexpr float kCyclePeriod = 6.5f;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G22Layer2();
    const char* gameFolder() const override;

private:
    std::string picture(const char* pattern, int value) const;
    /// The belt, the box and the answer boards; false when a board is damaged (the play ends).
    bool buildScene();
    void startBelt();
    void showAnswers();
    void pulse(engine::Node* node);
    void flashWrongSign(engine::ui::Button* board);
    void showSign(engine::Sprite* sign, engine::ui::Button* board);
    void reveal(engine::Node* item);
    void endForDataFault(const std::string& why);

    std::array<engine::Sprite*, 5> roadSegments{};
    engine::Sprite* magicBox = nullptr;
    std::array<engine::ui::Button*, 3> answerBoards{};
    engine::Sprite* rightSign = nullptr;
    engine::Sprite* wrongSign = nullptr;
    engine::SkeletonAnimation* teachingHand = nullptr;
    float segmentWidth = 0.f;

    bool busy = false;
    int playType = 0;
    int ruleGroup = 0;
    int roundCounter = 0;
    int roundTotal = 0;
    bool teaching = false;
    int pictureSet = 0;
    std::vector<int> itemList;
    int currentItem = 0;
    std::vector<int> ruleList;
    std::vector<int> optionList;
};
