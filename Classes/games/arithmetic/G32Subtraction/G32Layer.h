#pragma once

#include <array>
#include <string>

#include "engine/Sprite.h"
#include "games/arithmetic/AnswerPanel/AnswerPanelLayer.h"
#include "games/arithmetic/G32Subtraction/G32Data.h"

namespace engine {
class LabelAtlas;
}  // namespace engine

/// Game 32, subtraction: a floe of animals drifts in, the first number pops up in the bubble,
/// some animals jump into the sea, the second number pops up and the child gives the
/// difference. In the teaching round pointers and a counting hand show the animals one by one;
/// no hand points at the answers. The play type changes nothing.
class G32Layer : public AnswerPanelLayer {
public:
    ENGINE_CREATE_FUNC(G32Layer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();

    /// With true fills and shows the four answers; with false fades them out.
    void showAnswerPanel(bool show);

    const g32::Question& getQuestion() const { return question; }
    const std::array<engine::ui::Button*, 4>& getAnswerButtons() const { return answerButtons; }
    engine::Node* getAnimalFloe() const { return animalFloe; }
    engine::SkeletonAnimation* getAnimal(int index) const;
    engine::SkeletonAnimation* getCountingHand() const { return countingHand; }
    engine::LabelAtlas* getMinuendLabel() const { return minuendLabel; }
    engine::LabelAtlas* getSubtrahendLabel() const { return subtrahendLabel; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G32Layer();

    std::string backgroundFile() const override { return "g32_bg_0.png"; }
    void buildScene() override;
    engine::Node* teachingHandParent() override { return logicLayer; }
    void beginRound() override;
    Decision answered(engine::Node* button, bool right) override;
    void figureTapped(engine::Node* figure) override;
    void teachingSkipped() override;

private:
    void runRoundScript();
    void sailIn();
    void stand();
    void jumpOff(int index, float wait, bool fadeAfter);
    void popNumber(bool second);
    void showTip(bool right);
    void countAnimals(bool jumpers);
    /// Once a round: the wrong answers shuffled, the difference inserted at a drawn place and the
    /// buttons named by it; a panel that already holds four answers stays as drawn.
    void placeAnswers();
    void rearm();
    void clearFloe();
    void animalsOnFloePlay(const char* reaction);

    engine::Sprite* animalFloe = nullptr;
    std::array<engine::SkeletonAnimation*, 12> animals{};
    g32::Question question;
    std::array<engine::ui::Button*, 4> answerButtons{};
    engine::Sprite* bubble = nullptr;
    engine::LabelAtlas* minuendLabel = nullptr;
    engine::LabelAtlas* minusLabel = nullptr;
    engine::LabelAtlas* subtrahendLabel = nullptr;
    engine::LabelAtlas* equalsLabel = nullptr;
    engine::SkeletonAnimation* countingHand = nullptr;
};
