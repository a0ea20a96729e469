#pragma once

#include <vector>

#include "games/choice/BigChoice/BigChoiceData.h"
#include "games/choice/ChoiceFrame/ChoiceGameLayer.h"

namespace engine {
class Sprite;
}  // namespace engine

/// The queue game: animals line up in three rows; way 1 asks for the animal at a place of a row
/// (tap it), way 2 makes an animal of the middle row angry and asks how many stand before it
/// (tap one of four number buttons). No teaching round; both handlers judge on touch ended.
class BigChoiceLayer : public ChoiceGameLayer {
public:
    static BigChoiceLayer* create();
    ~BigChoiceLayer() override;

    bool init() override;
    /// Log only; the budget tick keeps its schedule.
    void pauseCallBack() override;
    /// The base's: the budget tick again.
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    // --- For tests -------------------------------------------------------------------------
    const QueueRound& getRound() const { return round; }
    int getRightTag() const { return rightTagValue; }
    int getAngryIndex() const { return angryIndex; }
    int getExpectedAnswer() const { return expectedAnswer; }
    const std::vector<int>& getShownAnswers() const { return shownAnswers; }
    const std::vector<engine::SkeletonAnimation*>& getQueue() const { return queueAnimals; }
    const std::vector<engine::ui::Button*>& getAnswerButtons() const { return answerButtons; }

    void animalBlankClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void choiceClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    BigChoiceLayer() = default;

    const char* gameFolder() const override { return "BigChioce/"; }
    std::string musicPath() const override { return res("audio/g18_bgm.mp3"); }
    std::string backgroundPath() const override { return res("picture/g18_bg_01.png"); }
    bool logsScoreAtEnd() const override { return false; }
    bool addPlist(std::string& why) override;
    void addUI() override;
    bool addNextUI(std::string& why) override;
    void disappearScene() override;
    void clearRound() override;

private:
    std::string picture(const std::string& name) const { return res("picture/" + name); }
    void way1TitleAppear();
    void someoneToBeAngry();
    void answersRemoveUp();
    void answersRemoveDown();
    void way2Title1Appear();
    void way2Title1Disappear();
    void way2Title2Disappear();
    void addStar();
    /// Adds three values below n that the list does not hold yet.
    void ranLuoboAnswers(int n);
    engine::SkeletonAnimation* angryAnimal() const;

    int questionType = 0;
    QueueRound round;
    int rightTagValue = 0;
    int angryIndex = 0;
    std::vector<engine::SkeletonAnimation*> queueAnimals;
    std::vector<engine::ui::Button*> answerButtons;
    std::vector<int> shownAnswers;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* questionSprite = nullptr;
    engine::Sprite* secondQuestionSprite = nullptr;
    engine::Sprite* rowSprite = nullptr;
    engine::Sprite* placeSprite = nullptr;
    engine::Sprite* twinkleStars[2] = {nullptr, nullptr};
};
