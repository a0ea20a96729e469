#pragma once

#include <array>
#include <string>
#include <vector>

#include "games/AnswerPanel/AnswerPanelLayer.h"
#include "engine/Sprite.h"
#include "games/G21Arithmetic/G21Data.h"

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine

/// Game 21, arithmetic: a boat sails in, a group walks aboard from the left shore (how many?),
/// a group from the right shore (how many?), then the child gives the total. Play type 1 judges
/// the total alone; play type 2 covers the groups with clouds for the total and a wrong count
/// before it forfeits the round's point.
class G21Layer3 : public AnswerPanelLayer {
public:
    ENGINE_CREATE_FUNC(G21Layer3)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();

    /// Runs the script of one answer phase: 1 left count, 2 right count, 3 total.
    void showAnswerPanel(int phase);

    int getAnswerPhase() const { return answerPhase; }
    bool isRoundClean() const { return roundClean; }
    const g21::Question& getQuestion() const { return question; }
    const std::array<engine::ui::Button*, 4>& getAnswerButtons() const { return answerButtons; }
    engine::Node* getBoat() const { return boat; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G21Layer3();

    std::string backgroundFile() const override { return "g21_bg_0.png"; }
    void buildScene() override;
    engine::Node* teachingHandParent() override { return boat; }
    void beginRound() override;
    void answered(engine::Node* button, bool right) override;
    void figureTapped(engine::Node* figure) override;

private:
    using Figures = std::array<engine::SkeletonAnimation*, 12>;

    void buildFigures(Figures& figures, engine::Node* group, bool right);
    void walkIn(bool right);
    void hop(const Figures& figures, int count);
    void countPanel(int count);
    void totalPanel();
    void answerCount(bool rightSide, bool right);
    void answerTotal(engine::Node* button, bool right);
    void figuresPlay(const Figures& figures, int count, const char* reaction, const char* idle);
    engine::ui::Button* rightButton() const;

    engine::Sprite* boat = nullptr;
    engine::Size boatSize;
    engine::Sprite* wave = nullptr;
    engine::Node* leftGroup = nullptr;
    engine::Node* rightGroup = nullptr;
    engine::Sprite* leftCloud = nullptr;
    engine::Sprite* rightCloud = nullptr;
    engine::Sprite* leftBarrel = nullptr;
    engine::Sprite* rightBarrel = nullptr;
    Figures leftFigures{};
    Figures rightFigures{};
    g21::Question question;
    int answerPhase = 0;
    bool roundClean = true;
    std::array<engine::ui::Button*, 4> answerButtons{};
    engine::LabelAtlas* leftBarrelLabel = nullptr;
    engine::LabelAtlas* rightBarrelLabel = nullptr;
};
