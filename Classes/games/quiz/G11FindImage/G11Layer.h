#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/quiz/G11FindImage/G11Data.h"

class StarLayer1;
namespace engine {
class Scene;
class SkeletonAnimation;
class Sprite;
class Touch;
class Event;
namespace ui {
class Button;
}
}  // namespace engine

/// Game 11, the picture quiz: find given pictures in a scene (play types 1 to 3), the clocks
/// that show a whole hour or half past (analogue 4, digital 5), or every shape of one kind (6).
/// Items appear one by one; the child taps as many items as there are to find. Starts at 40
/// points and earns 20 per question answered without a wrong tap. The clock types may open
/// with a teaching question of one clock. Items are named "rightItem" or "wrongItem" by what the
/// question asks, and "takenItem" once tapped.
class G11Layer : public BaseLayer {
public:
    using TouchPhase = engine::ui::Widget::TouchEventType;

    ENGINE_CREATE_FUNC(G11Layer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();
    ~G11Layer() override;

    bool init() override;
    /// The round clock in Global.
    void update(float dt) override;
    /// Reads the stage, builds its scene and starts the first question 5.0 s later. A play type
    /// or "GQuestIdx" outside the question table is a data fault: one log line, and the play
    /// ends through the base's data-fault end.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Clears the previous question, draws the next and shows it; the argument is unused.
    void startGameAgain(float dt);
    /// Touch handler of every item; acts on release.
    void itemsCallback(engine::Ref* sender, TouchPhase phase);
    /// Touch handler of the skip button; acts on release.
    void skipTeachBtnClick(engine::Ref* sender, TouchPhase phase);
    /// The teaching question left (the skip, or damaged content in it): the first scored one.
    void leaveTeaching();
    /// The layer's touch listener: accepts every touch and does nothing.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // --- State, for tests and scripts --------------------------------------------------------
    int getScore() const { return score; }
    int getQuestionNum() const { return questionNum; }
    bool isInputLocked() const { return inputLocked; }
    bool isTeaching() const { return isTeach; }
    bool isFinished() const { return finished; }
    const G11Question& getQuestion() const { return question; }
    const G11Counts& getCounts() const { return counts; }
    engine::Node* getPlayArea() const { return playArea; }
    engine::SkeletonAnimation* getTeachHand() const { return teachHand; }
    engine::SkeletonAnimation* getNpc() const { return npc; }
    /// The item button of an id, or null.
    engine::ui::Button* itemOf(int id) const;
    const std::vector<engine::ui::Button*>& getAnswerButtons() const { return answerButtons; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G11Layer() = default;

private:
    std::string gamePath(const std::string& relative) const;
    void createItems();
    void createAnswers();
    engine::ui::Button* makeItem(int index);
    void rightFeedback(engine::ui::Button* item, int answerIndex);
    void wrongFeedback(engine::ui::Button* item);
    void popSign(engine::Node* item, const std::string& picture, const engine::Vec2& where);
    void endQuestion();
    void startTeachHand();
    void endForFault(const std::string& why);
    void finish();

    engine::Sprite* bgSprite = nullptr;
    engine::Size visibleSize;
    engine::Size playAreaSize;
    engine::Node* playArea = nullptr;
    int playType = 0;
    int questIdx = 0;
    int questionNum = 0;
    int stageNum = 0;
    int score = 40;
    int resId = 0;
    bool isTeach = false;
    engine::SkeletonAnimation* teachHand = nullptr;
    bool inputLocked = true;
    int tapCount = 0;
    bool allRight = true;
    StarLayer1* starBar = nullptr;
    engine::Sprite* bubble = nullptr;
    G11Question question;
    G11Counts counts;
    std::vector<engine::ui::Button*> answerButtons;
    std::vector<engine::Vec2> itemSlots;
    engine::SkeletonAnimation* npc = nullptr;
    engine::ui::Button* skipButton = nullptr;
    bool finished = false;
};
