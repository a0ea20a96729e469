#pragma once

#include <vector>

#include "games/choice/ChoiceFrame/ChoiceData.h"
#include "games/choice/ChoiceFrame/ChoiceGameLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

/// The egg game: eggs roll out of a machine into a row; the question shows one or two eggs by
/// their pictures and asks for the egg beside or between them (play type 1, tap the egg) or
/// for a count (play type 2, tap a number board). An optional teaching round of three eggs
/// with a teaching hand comes first in play type 1.
class MakeEggsLayer : public ChoiceGameLayer {
public:
    static MakeEggsLayer* create();
    ~MakeEggsLayer() override;

    // --- For tests -------------------------------------------------------------------------
    int getEggCount() const { return eggCount; }
    int getRightItem() const { return rightItem; }
    int getExpectedAnswer() const { return expectedAnswer; }
    int getFileNumber() const { return fileNumber; }
    int getTeachStep() const { return teachStep; }
    /// The pictures the question board shows on its main picture (egg pictures by number).
    const std::vector<engine::Sprite*>& getQuestionPictures() const { return questionPictures; }

    void animalBlankClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void choiceClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    MakeEggsLayer() = default;

    const char* gameFolder() const override { return "MakeEggs/"; }
    std::string musicPath() const override;
    std::string backgroundPath() const override;
    bool addPlist(std::string& why) override;
    void addUI() override;
    bool addNextUI(std::string& why) override;
    void disappearScene() override;
    void clearRound() override;
    void endTeaching() override;
    void onSkipTeaching() override;

private:
    /// "<month>/MakeEggs/picture/g24_p1_<name>.png" (picture set 1).
    std::string picture(const std::string& name) const;
    std::string eggPicture(int eggIndex) const;
    std::string voice(const std::string& name) const;

    void creatWordVec();
    void createTeachingQuestion();
    void titleAppear();
    void titleDisappear();
    void answersRemoveUp();
    void answersRemoveDown();
    void unTouchedEgg();
    void shadowAppear();
    void shadowDisppear();
    void addHand();
    void handClick();
    void teachingTap(int tag);
    void answerRight(engine::ui::Button* button);
    void answerWrong(engine::ui::Button* button);
    void itemReaction(int index);

    choice::RoundData data;
    int eggCount = 0;
    int fileNumber = 0;
    std::vector<int> teachOrder;
    int teachStep = 0;

    std::vector<engine::Sprite*> pointPictures;
    engine::SkeletonAnimation* eggMachine = nullptr;
    engine::ui::Button* frontButton = nullptr;
    engine::ui::Button* middleButton = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::Sprite* questionBoard = nullptr;
    engine::Sprite* questionTitle = nullptr;

    std::vector<engine::Sprite*> shadows;
    engine::SkeletonAnimation* npc = nullptr;
    engine::SkeletonAnimation* teachingHand = nullptr;
    /// The question's main picture and the pictures on it (egg pictures or texts).
    engine::Sprite* questionMain = nullptr;
    std::vector<engine::Sprite*> questionPictures;
    /// The teaching round's pages on the board (each hint makes a new one) and the texts on
    /// them that the next counted tap removes.
    std::vector<engine::Sprite*> teachPages;
    std::vector<engine::Sprite*> teachTexts;
    engine::Sprite* firstText = nullptr;   // text_10, shown with the first teaching question
    engine::Sprite* secondText = nullptr;  // text_14, shown with the second
};
