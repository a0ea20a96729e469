#pragma once

#include <vector>

#include "games/choice/ChoiceFrame/ChoiceData.h"
#include "games/choice/ChoiceFrame/ChoiceGameLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

/// The up-or-down game: six items stand in a column; the question asks for the item above,
/// below or between shown items (play type 1, tap the item) or how many stand above, below or
/// between them (play type 2, tap a number board). A stage with teaching first plays a scripted
/// demonstration with a pointer beside the column, in both play types.
class UpAndDownLayer : public ChoiceGameLayer {
public:
    static UpAndDownLayer* create();
    ~UpAndDownLayer() override;

    // --- For tests -------------------------------------------------------------------------
    int getItemCount() const { return itemCount; }
    int getRightItem() const { return rightItem; }
    int getExpectedAnswer() const { return expectedAnswer; }
    int getDataVariant() const { return dataVariant; }
    /// The item pictures the question shows (one in rounds 1 and 2, two in round 3).
    std::vector<engine::Sprite*> getQuestionPictures() const;

    void animalBlankClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void choiceClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    UpAndDownLayer() = default;

    const char* gameFolder() const override { return "UpAndDown/"; }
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
    std::string itemPicture(int itemIndex) const;
    std::string voice(const std::string& name) const;
    engine::Vec2 itemPosition(int index) const;

    void creatWordVec();
    void titleAppear();
    void titleDisappear();
    void answersRemoveUp();
    void unTouchedEgg();
    void teachingStep(int itemIndex, const char* text, const char* itemVoice);
    void answer(bool right, engine::ui::Button* tapped);

    choice::RoundData data;
    int itemCount = 0;
    int dataVariant = 0;
    int boardCount = 0;

    std::vector<engine::Sprite*> pointPictures;
    engine::ui::Button* upArrow = nullptr;
    engine::ui::Button* downArrow = nullptr;
    engine::Sprite* questionBoard = nullptr;
    engine::Sprite* boardTitle = nullptr;
    engine::Sprite* questionSprite = nullptr;
    engine::Sprite* questionPicture = nullptr;
    engine::Sprite* firstPicture = nullptr;
    engine::Sprite* secondPicture = nullptr;
    engine::Sprite* teachingText = nullptr;
    engine::Sprite* teachingPointer = nullptr;

    engine::SkeletonAnimation* npc = nullptr;
};
