#pragma once

#include <array>
#include <string>

#include "engine/Sprite.h"
#include "games/AnswerPanel/AnswerPanelLayer.h"
#include "games/G21Arithmetic/G21Data.h"

namespace engine {
class LabelAtlas;
}  // namespace engine

/// Game 31, addition: a boat sails in, a group walks aboard on the left and its number goes on
/// the sign, a group walks aboard on the right and its number follows after the plus, and the
/// child gives the sum. In the teaching round two counting hands tap each group's figures and a
/// tip is shown for each group. The play type changes nothing.
class G31Layer : public AnswerPanelLayer {
public:
    ENGINE_CREATE_FUNC(G31Layer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();

    /// Moves the two clouds to their shown or hidden place; no step of the game calls it.
    void showCloud(bool show);

    const g21::Question& getQuestion() const { return question; }
    const std::array<engine::ui::Button*, 4>& getAnswerButtons() const { return answerButtons; }
    engine::Node* getBoat() const { return boat; }
    engine::Sprite* getQuestionSign() const { return questionSign; }
    engine::LabelAtlas* getLeftCountLabel() const { return leftCountLabel; }
    engine::LabelAtlas* getRightCountLabel() const { return rightCountLabel; }
    engine::SkeletonAnimation* getCountingHand(bool right) const { return right ? rightCountingHand : leftCountingHand; }
    engine::SkeletonAnimation* getFigure(bool right, int index) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G31Layer();

    std::string backgroundFile() const override { return "g31_bg_0.png"; }
    void buildScene() override;
    engine::Node* teachingHandParent() override { return boat; }
    void openPlay() override;
    void beginRound() override;
    void answered(engine::Node* button, bool right) override;
    void figureTapped(engine::Node* figure) override;
    void teachingSkipped() override;

private:
    using Figures = std::array<engine::SkeletonAnimation*, 12>;

    void buildFigures(Figures& figures, engine::Node* group, bool right);
    void runRoundScript();
    void walkIn(bool right);
    void showNumber(bool right);
    void showTip(bool right);
    void countFigures(bool right);
    void answerPanel();
    void figuresPlay(const char* reaction);

    engine::Sprite* boat = nullptr;
    engine::Size boatSize;
    engine::Sprite* wave = nullptr;
    engine::Node* leftGroup = nullptr;
    engine::Node* rightGroup = nullptr;
    engine::Sprite* leftCloud = nullptr;
    engine::Sprite* rightCloud = nullptr;
    Figures leftFigures{};
    Figures rightFigures{};
    g21::Question question;
    std::array<engine::ui::Button*, 4> answerButtons{};
    engine::Sprite* questionSign = nullptr;
    engine::LabelAtlas* leftCountLabel = nullptr;
    engine::LabelAtlas* plusLabel = nullptr;
    engine::LabelAtlas* rightCountLabel = nullptr;
    engine::LabelAtlas* equalsLabel = nullptr;
    engine::SkeletonAnimation* leftCountingHand = nullptr;
    engine::SkeletonAnimation* rightCountingHand = nullptr;
};
