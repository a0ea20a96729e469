#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/ui/Widget.h"
#include "games/quiz/Alignment/AlignmentData.h"

class StarLayer1;
namespace engine {
class Label;
class Scene;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// Game 40, the claw game: a spoken question names a row and a column of a grid of blocks; the
/// child taps the block there and, when it is the right one, the claw fetches it. Three
/// question rounds drawn from a bank of question files, after a scripted teaching round when
/// the stage has "Teach". Scores 0, 60, 80 or 100. The asked block is named "rightBlock", the
/// others "wrongBlock"; the teaching round's target "tapTarget".
class AlignmentLayer : public BaseLayer {
public:
    using TouchPhase = engine::ui::Widget::TouchEventType;

    ENGINE_CREATE_FUNC(AlignmentLayer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();
    ~AlignmentLayer() override;

    bool init() override;
    /// The round clock in Global.
    void update(float dt) override;
    /// Stops the music (released) and every effect.
    void onExit() override;
    /// Logs only: the month scene's pause holds the whole loop.
    void pauseCallBack() override;
    void resumeCallBack() override;
    /// Reads the stage, draws its three questions and starts the 3 s opening. A question set
    /// other than 1 or 2 is a data fault: the play ends through the base's data-fault end.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The distinct draw of three question numbers of 1..n into the draw list, logged.
    void ranTiKu(int n);
    /// Reads the next question file (the teaching round reads file 1); false after a data fault.
    bool addList();
    /// The static scene: second background, claw, overlay, star bar, teach pictures, hand.
    void creatUI();
    /// Builds the round's grid and starts its question or the teaching demonstration.
    void creatNextUI();
    /// Touch handler of every block; acts when the touch begins.
    void blockClicked(engine::Ref* sender, TouchPhase phase);
    /// Touch handler of the teaching round's tap target; acts when the touch begins.
    void blankTeachClicked(engine::Ref* sender, TouchPhase phase);
    /// Removes the grid and builds the next round.
    void stepToNextStage();
    /// Ends the stage with the score.
    void addCheckPointWinScreen();

    // --- State, for tests and scripts --------------------------------------------------------
    int getScore() const { return score; }
    int getRoundNumber() const { return roundNumber; }
    int getRightAnswers() const { return rightAnswers; }
    bool isPickingOpen() const { return pickingOpen; }
    bool areQuestionsOn() const { return questionsOn; }
    bool isTeachTapOpen() const { return teachTapOpen; }
    bool isFinished() const { return finished; }
    const AlignmentQuestion& getQuestion() const { return question; }
    const std::vector<int>& getDrawList() const { return drawList; }
    const std::vector<engine::ui::Button*>& getBlocks() const { return blocks; }
    engine::ui::Button* getTapTarget() const { return tapTarget; }
    engine::Sprite* getClaw() const { return claw; }
    engine::Node* getPlayArea() const { return playArea; }
    /// The block the question asks for, or null.
    engine::ui::Button* rightBlock() const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    AlignmentLayer() = default;

private:
    std::string gamePath(const std::string& relative) const;
    engine::Sprite* picture(const std::string& relative, int set);
    void speakQuestion();
    /// Shows the question's words as far as step `step` of its voices.
    void writeQuestion(int step);
    void rightPick(engine::ui::Button* block);
    void wrongPick(engine::ui::Button* block);
    void startDemonstration();
    void hop(engine::Node* block);
    void endForFault(const std::string& why);
    /// The teaching round given up on damaged content: on to the first question round.
    void leaveTeaching();

    engine::Node* playArea = nullptr;
    engine::Size designSize;
    engine::Size visibleSize;
    engine::Sprite* firstBackground = nullptr;
    int playType = 0;
    int questionSet = 0;
    int stageCount = 0;
    int score = 0;
    int pictureSet = 0;
    bool teaching = false;
    engine::ui::Button* pickedBlock = nullptr;
    AlignmentQuestion question;
    engine::Sprite* claw = nullptr;
    bool pickingOpen = true;
    engine::Sprite* dimmingOverlay = nullptr;
    StarLayer1* starBar = nullptr;
    std::vector<engine::ui::Button*> blocks;
    int roundNumber = 0;
    bool questionsOn = true;
    int rightAnswers = 0;
    engine::Sprite* teachPicture2 = nullptr;
    engine::Sprite* teachPicture1 = nullptr;
    engine::ui::Button* tapTarget = nullptr;
    bool teachTapOpen = false;
    engine::SkeletonAnimation* teachingHand = nullptr;
    std::vector<int> drawList;
    engine::Sprite* openingOverlay = nullptr;
    /// The asked row and column in words, written as they are spoken; kept until the next round.
    engine::Label* questionCard = nullptr;
    bool finished = false;
};
