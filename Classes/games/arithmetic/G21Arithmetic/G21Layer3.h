#pragma once

#include <array>
#include <string>
#include <vector>

#include "games/arithmetic/AnswerPanel/BoatPanelLayer.h"
#include "engine/Sprite.h"
#include "games/arithmetic/AnswerPanel/BoatQuestion.h"

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine

/// Game 21, arithmetic: a boat sails in, a group walks aboard from the left shore (how many?),
/// a group from the right shore (how many?), then the child gives the total. Play type 1 judges
/// the total alone; play type 2 covers the groups with clouds for the total and a wrong count
/// before it forfeits the round's point.
class G21Layer3 : public BoatPanelLayer {
public:
    ENGINE_CREATE_FUNC(G21Layer3)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();

    /// Runs the script of one answer phase: 1 left count, 2 right count, 3 total.
    void showAnswerPanel(int phase);

    int getAnswerPhase() const { return answerPhase; }
    bool isRoundClean() const { return roundClean; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G21Layer3();

    void buildScene() override;
    float walkDelay(int index) const override;
    void beginRound() override;
    Decision answered(engine::Node* button, bool right) override;
    void figureTapped(engine::Node* figure) override;

private:
    void hop(const Figures& figures, int count);
    void countPanel(int count);
    void answerCount(bool rightSide, bool right);
    Decision answerTotal(engine::Node* button, bool right);
    engine::ui::Button* rightButton() const;

    engine::Sprite* leftBarrel = nullptr;
    engine::Sprite* rightBarrel = nullptr;
    int answerPhase = 0;
    bool roundClean = true;
    engine::LabelAtlas* leftBarrelLabel = nullptr;
    engine::LabelAtlas* rightBarrelLabel = nullptr;
};
