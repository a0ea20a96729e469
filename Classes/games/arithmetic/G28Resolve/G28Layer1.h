#pragma once

#include <array>
#include <string>
#include <vector>

#include "games/arithmetic/AnswerPanel/AnswerPanelLayer.h"
#include "games/arithmetic/G28Resolve/G28Data.h"

namespace engine {
class LabelAtlas;
class ProgressTimer;
class Sprite;
}  // namespace engine

/// Game 28, number splitting: figures ride in on two floes lying on top of each other (how many
/// in all?), the floes drift apart (how many on the left? on the right?), and three ices form a
/// number bond. Only the third answer decides the round's star; in play type 2 clouds hide the
/// figures for it and a wrong earlier answer forfeits the round.
class G28Layer1 : public AnswerPanelLayer {
public:
    ENGINE_CREATE_FUNC(G28Layer1)
    static engine::Scene* createScene();

    /// Runs the script of one answer phase: 1 the whole, 2 the left part, 3 the right part.
    void showAnswerPanel(int phase);

    int getAnswerPhase() const { return answerPhase; }
    bool isRoundClean() const { return roundClean; }
    const g28::Question& getQuestion() const { return question; }
    const std::array<engine::ui::Button*, 4>& getAnswerButtons() const { return answerButtons; }
    engine::Sprite* getLeftFloe() const { return leftFloe; }
    engine::Sprite* getRightFloe() const { return rightFloe; }
    engine::Sprite* getLeftCloud() const { return leftCloud; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G28Layer1();

    std::string backgroundFile() const override { return "g28_bg.png"; }
    void buildScene() override;
    engine::Node* teachingHandParent() override { return logicLayer; }
    void beginRound() override;
    Decision answered(engine::Node* button, bool right) override;
    void figureTapped(engine::Node* figure) override;
    bool skipButtonOnlyWhenTeaching() const override { return true; }
    void openPlay() override;

private:
    using Figures = std::array<engine::SkeletonAnimation*, g28::kFloeSlots>;

    engine::LabelAtlas* wideLabel();
    engine::LabelAtlas* narrowLabel();
    void buildFigures(Figures& figures, engine::Sprite* floe, bool right);
    void placeFigures(Figures& figures, engine::Sprite* floe, int count, bool right);
    void forShown(const Figures& figures, int count, const std::function<void(engine::SkeletonAnimation*)>& act);
    void setIdle(const Figures& figures, int count, const char* name);
    void react(const Figures& figures, int count, const char* first, const char* idle);
    void askOnLabel(engine::LabelAtlas* label);
    void showValueOnLabel(engine::LabelAtlas* label, int value);
    void panel(int phase);
    void wrongFeedback(engine::Node* button, int rightValue);
    void popRightLabel(bool small);
    void closeRound();
    std::string itemVoice(int first) const;

    engine::Sprite* leftFloe = nullptr;
    engine::Sprite* rightFloe = nullptr;
    engine::Sprite* wholeIce = nullptr;
    engine::Sprite* leftIce = nullptr;
    engine::Sprite* rightIce = nullptr;
    engine::ProgressTimer* leftLine = nullptr;
    engine::ProgressTimer* rightLine = nullptr;
    engine::Sprite* leftCloud = nullptr;
    engine::Sprite* rightCloud = nullptr;
    engine::LabelAtlas* wholeLabel = nullptr;
    engine::LabelAtlas* leftLabel = nullptr;
    engine::LabelAtlas* rightLabel = nullptr;
    Figures leftFigures{};
    Figures rightFigures{};
    g28::Question question;
    int answerPhase = 0;
    bool roundClean = true;
    std::array<engine::ui::Button*, 4> answerButtons{};
};
