#pragma once

#include <vector>

#include "games/choice/ChoiceFrame/ChoiceGameLayer.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideData.h"

namespace engine {
class Sprite;
}  // namespace engine

/// The inside-or-outside game: items stand inside a machine and around it; the question asks for
/// the copy of an item that is inside or outside (play type 1, tap the item) or how many counters
/// of a colour are inside or outside (play type 2, tap a number board). A stage with teaching
/// first plays a demonstration with the teaching hand, in both play types.
class InsideAndOutsideLayer : public ChoiceGameLayer {
public:
    static InsideAndOutsideLayer* create();
    ~InsideAndOutsideLayer() override;

    // --- For tests -------------------------------------------------------------------------
    const std::vector<int>& getQuestionBank() const { return questionBank; }
    const std::vector<int>& getInsideSlots() const { return insideSlots; }
    const InsideOutsideRound& getRound() const { return round; }
    int getExpectedAnswer() const { return expectedAnswer; }

    void animalBlankClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void choiceClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    InsideAndOutsideLayer() = default;

    const char* gameFolder() const override { return "InsideAndOutSide/"; }
    std::string musicPath() const override;
    std::string backgroundPath() const override;
    bool teachesPlayType2() const override { return true; }
    const char* drawLogPattern() const override { return "()*/ %d"; }
    bool addPlist(std::string& why) override;
    void addUI() override;
    bool addNextUI(std::string& why) override;
    void disappearScene() override;
    void clearRound() override;
    void endTeaching() override;
    void onSkipTeaching() override;

private:
    std::string picture(const std::string& name, int set = 1) const;
    std::string itemPicture(int number) const;
    std::string voice(const std::string& name) const;
    /// False after the data fault when a picture of the item fails the loader.
    bool addItem(int picture, int tag, const engine::Vec2& at, const char* name);
    void creatWordVec();
    void titleAppear();
    void titleDisappear();
    void answersRemoveUp();
    /// After a right answer: the star and the score 4 s later, then the round's end.
    void rightContinuation();
    void roundEnd();

    InsideOutsideRound round;
    std::vector<int> questionBank;
    std::vector<int> insideSlots;

    engine::Sprite* machineBack = nullptr;
    engine::Sprite* machineFront = nullptr;
    engine::Sprite* questionBoard = nullptr;
    engine::Sprite* questionTitle = nullptr;
    engine::Sprite* questionSprite = nullptr;
    engine::ui::Button* insideButton = nullptr;
    engine::ui::Button* outsideButton = nullptr;
    engine::Sprite* grayCover = nullptr;
    engine::ui::Button* teachPictureA = nullptr;
    engine::ui::Button* teachPictureB = nullptr;
    engine::SkeletonAnimation* teachingHand = nullptr;
};
