#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Layer;
class Scene;
class SkeletonAnimation;
}  // namespace engine
class StarLayer1;

/// Game 41, comparing: a character at the right edge, a spoken question comparing three or four
/// pictures, one tap a round. Rounds are the stage's "StageNum" over three questions drawn from
/// the stage's group; with "Teach" a practice round that judges nothing comes first. The
/// question's words show where the package writes them; a taken tap shows the picture asked for.
class G41Layer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(G41Layer)
    /// A new scene holding a new layer; nothing in the app calls it.
    static engine::Scene* createScene();

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The next round: its character, its drawn right picture, its voice and pictures.
    void startGameAgain(float dt);
    /// Touch handler of every picture of a round.
    void itemsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType event);

    int getScore() const { return score; }
    bool isFinished() const { return finished; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G41Layer() = default;

private:
    std::string gamePath(const std::string& file) const;
    void judge(engine::Node* picture);
    /// Writes the round's question where the package gives its words (hidden when it does not).
    void writeQuestion(const std::string& words);
    /// Once a tap is taken: the picture asked for pulses, the others fade back.
    void showAnswer(int question);
    /// Ends the set with the score, once.
    void finishMiniGame();

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Size playSize;
    engine::Layer* playArea = nullptr;
    bool busy = true;
    int playType = 0;
    int questionGroup = 0;
    int roundCounter = 0;
    int roundTotal = 0;
    int score = 0;
    bool teaching = false;
    int pictureSet = 0;
    std::vector<int> questions;
    int rightIndex = 0;
    StarLayer1* starBar = nullptr;
    engine::SkeletonAnimation* character = nullptr;
    std::vector<int> characters;
    /// The words of the round's question, "questionCard".
    engine::Label* questionCard = nullptr;
    bool finished = false;
};
