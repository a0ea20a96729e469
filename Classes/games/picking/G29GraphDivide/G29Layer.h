#pragma once

#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "games/picking/G29GraphDivide/G29Data.h"
#include "games/picking/PickingFrame/PickingGameLayer.h"

namespace engine {
class Sprite;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

/// Game 29, figure splitting: a gray figure stands on the board at the left, its pieces in
/// colour lie scattered at the right with one piece that does not belong. Pieces dropped on the
/// board fly to their own spots; the round is right when the figure is whole and the odd piece
/// was never dropped on the board. The teaching round shows two hands and can be skipped.
class G29Layer : public PickingGameLayer {
public:
    static G29Layer* create();
    /// A new scene holding a new layer.
    static engine::Scene* createScene();
    ~G29Layer() override;

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Lays out the next round (dt unused).
    void startGameAgain(float dt = 0.f);
    /// The drag handler of every piece.
    void itemsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The skip button's handler: acts on a release inside it.
    void skipTeachBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- For tests -------------------------------------------------------------------------
    int getRoundCounter() const { return roundCounter; }
    bool isTeaching() const { return teaching; }
    int getQuestion() const { return question; }
    const std::vector<int>& getQuestionOrder() const { return questionOrder; }
    int getPlacedCount() const { return placedCount; }
    engine::Sprite* getBoard() const { return board; }
    engine::SkeletonAnimation* getHand(int index) const { return index == 0 ? handA : handB; }
    /// The pieces of the round with that name ("left", "right", "placed", "wrong"), by index.
    std::vector<engine::ui::Button*> piecesNamed(const std::string& name) const;
    engine::Vec2 figureSpot(int index) const;

    static constexpr int kPendingTag = 2901;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G29Layer();
    const char* gameFolder() const override;

private:
    engine::ui::Button* makePiece(int number, const engine::Vec2& at, int index, const char* name);
    void startHands();
    void handLoop(engine::SkeletonAnimation* hand, int index, bool afterFirst);
    void piecePlaced(engine::ui::Button* piece);
    void judgeRound();
    void endTeaching();
    /// Out of the teaching round into the first scored round (the skip button, or its damaged
    /// pieces).
    void passOverTeaching();
    bool onBoard(const engine::Vec2& point) const;
    /// A data fault: one log line, and the play ends through the base's data-fault end.
    void endForDataFault(const std::string& why);

    int playType = 0;
    int questGroup = 0;
    int roundTotal = 0;
    int pictureSet = 0;
    bool teaching = false;
    int roundCounter = 0;
    int question = 0;
    std::vector<int> questionOrder;
    engine::Vec2 figureCentre;
    engine::Vec2 candidateCentre;
    std::vector<engine::Vec2> figureSpots;
    std::vector<engine::Vec2> candidatePlaces;
    int placedCount = 0;
    bool dragging = false;
    engine::Vec2 dragStart;
    engine::Sprite* board = nullptr;
    engine::SkeletonAnimation* handA = nullptr;
    engine::SkeletonAnimation* handB = nullptr;
    engine::ui::Button* skipButton = nullptr;
};
