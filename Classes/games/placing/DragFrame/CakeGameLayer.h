#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "GameInput.h"
#include "games/placing/DragFrame/DragFrame.h"

namespace engine {
class Event;
class Layer;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine
class StarLayer1;

/// One piece of a cake stage (or of a teaching page); its nodes belong to the board.
struct CakePiece {
    engine::Sprite* sprite = nullptr;
    engine::SkeletonAnimation* rightAni = nullptr;  // the star shown on a right piece (first cake)
    engine::Sprite* clickLight = nullptr;           // the selection highlight under it (second cake)
    bool isRight = false;
};

/// The layer both cake games stand on: the design layer of the board and the star bar, the one
/// tracked touch (a press and a release inside the same piece is a tap on it), the stages one
/// after another and the round's end with the stages solved. The games lay out their stages and
/// teaching pages and judge the taps. Main thread only.
class CakeGameLayer : public BaseLayer {
public:
    ~CakeGameLayer() override;

    /// The layer, the per-frame update, the first draw, the design area, the board layer, the
    /// star bar and the round clock.
    bool init() override;
    /// Keeps the round clock.
    void update(float dt) override;

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);

    bool isFinished() const { return finished; }
    bool isTouchOn() const { return touchInput.isOn(); }
    int getStudyStep() const { return studyStep; }
    int getWinCount() const { return winCount; }

protected:
    /// `folder` is the game folder with its slash, `nextStageSeconds` is the wait after a solved
    /// stage, and `teachingTouchTracked` tells whether a touch on the teaching page is tracked as
    /// a stage's touch is.
    CakeGameLayer(const char* folder, float nextStageSeconds, bool teachingTouchTracked);

    /// "<month>/<game folder><file>".
    std::string gamePath(const std::string& file) const;
    void setTouchState(bool on);
    /// Touch on: the stage's pieces take taps.
    void startGame();

    /// True while touches go to the teaching page.
    virtual bool touchesGoToTeaching() const = 0;
    /// A touch going down on the teaching page.
    virtual void studyTap(const engine::Vec2& point) = 0;
    /// A tap on a piece of the stage.
    virtual void pieceTapped(CakePiece* piece) = 0;
    /// The number of stages of the round.
    virtual int stageTotal() const = 0;
    /// Lays out the stage at `stageIndex`.
    virtual void createUI() = 0;
    /// Forgets the stage's pieces (the nodes go with the board).
    virtual void forgetPieces();
    /// Forgets what the stage's board held before the next stage is laid out; the pieces first.
    virtual void forgetStage() { forgetPieces(); }

    /// A solved stage: one more won, a star, and the next stage after the game's wait.
    void stageSucCallBcak();
    /// A failed stage: the star bar's wrong step and the next stage at once.
    void stageLoseCallBcak();
    /// The next stage on a cleared board, or the round's end after the last.
    void nextStage();
    /// A data fault: one log line naming `file` (may be "") and `why`; the play ends with the
    /// stage's record as it was, or a teaching page with a way on is passed over.
    void endWithFault(const std::string& why, const std::string& file = "");
    /// A picture the child taps, shown at `scale`: a new sprite, or null after `endWithFault`
    /// when it is missing, does not read or is smaller than a finger or `least`.
    engine::Sprite* needPiece(const std::string& file, float scale, engine::Size least = engine::Size());
    /// The round's end, once: touch off and the score of the stages solved.
    void endRound();

    gameinput::TouchSwitch touchInput;
    dragframe::TouchDrag press;  // the one tracked touch; it holds nothing
    gameinput::DesignArea area;
    engine::Layer* boardLayer = nullptr;
    engine::SkeletonAnimation* npc = nullptr;
    std::vector<std::unique_ptr<CakePiece>> cakeList;
    CakePiece* pressedCake = nullptr;
    StarLayer1* starLayer = nullptr;
    std::vector<int> stageIdList;
    int stageIndex = 0;
    bool isTeach = false;
    int picSetId = 0;
    int winCount = 0;
    engine::Layer* studyLayer = nullptr;
    int studyStep = 0;
    engine::ui::Button* skipButton = nullptr;
    engine::SkeletonAnimation* studyNpc = nullptr;
    engine::Sprite* studyBoard = nullptr;
    bool finished = false;

private:
    const char* folder;
    float nextStageSeconds;
    bool teachingTouchTracked;
};
