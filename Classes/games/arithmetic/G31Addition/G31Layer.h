#pragma once

#include <array>
#include <string>

#include "engine/Sprite.h"
#include "games/arithmetic/AnswerPanel/BoatPanelLayer.h"

namespace engine {
class LabelAtlas;
}  // namespace engine

/// Game 31, addition: a boat sails in, a group walks aboard on the left and its number goes on
/// the sign, a group walks aboard on the right and its number follows after the plus, and the
/// child gives the sum. In the teaching round two counting hands tap each group's figures and a
/// tip is shown for each group. The play type changes nothing.
class G31Layer : public BoatPanelLayer {
public:
    ENGINE_CREATE_FUNC(G31Layer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();

    /// Moves the two clouds to their shown or hidden place; no step of the game calls it.
    void showCloud(bool show);

    engine::Sprite* getQuestionSign() const { return questionSign; }
    engine::LabelAtlas* getLeftCountLabel() const { return leftCountLabel; }
    engine::LabelAtlas* getRightCountLabel() const { return rightCountLabel; }
    engine::SkeletonAnimation* getCountingHand(bool right) const { return right ? rightCountingHand : leftCountingHand; }
    engine::SkeletonAnimation* getFigure(bool right, int index) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G31Layer();

    void buildScene() override;
    float walkDelay(int index) const override;
    void openPlay() override;
    void beginRound() override;
    Decision answered(engine::Node* button, bool right) override;
    void figureTapped(engine::Node* figure) override;
    void teachingSkipped() override;

private:
    void runRoundScript();
    void showNumber(bool right);
    void showTip(bool right);
    void countFigures(bool right);

    engine::Sprite* questionSign = nullptr;
    engine::LabelAtlas* leftCountLabel = nullptr;
    engine::LabelAtlas* plusLabel = nullptr;
    engine::LabelAtlas* rightCountLabel = nullptr;
    engine::LabelAtlas* equalsLabel = nullptr;
    engine::SkeletonAnimation* leftCountingHand = nullptr;
    engine::SkeletonAnimation* rightCountingHand = nullptr;
};
