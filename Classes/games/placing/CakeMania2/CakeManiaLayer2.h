#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/placing/CakeMania2/CakeMania2Data.h"
#include "games/placing/DragFrame/CakeGameLayer.h"
#include "games/placing/DragFrame/DragFrame.h"

namespace engine {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// Game 43, the second cake: a character beside an answer board with a question picture; four
/// pieces glide onto a table and the child taps the right ones (a tap on a selected piece
/// deselects it). When "answerCount" pieces are selected the stage is judged once. Three stages;
/// with "Teach" a guided teaching page comes first. Scores 0, 60, 80 or 100.
class CakeManiaLayer2 : public CakeGameLayer {
public:
    ENGINE_CREATE_FUNC(CakeManiaLayer2)
    ~CakeManiaLayer2() override;

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The skip button of the teaching page, or the end of its last step.
    void skipStudyCallBcak();

    int pickedCount() const { return static_cast<int>(pickedList.size()); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CakeManiaLayer2();

    bool touchesGoToTeaching() const override { return isStudyTouch; }
    void studyTap(const engine::Vec2& point) override;
    void pieceTapped(CakePiece* cake) override;
    int stageTotal() const override { return cakemania2::kStages; }
    void createUI() override;
    void forgetPieces() override {
        pickedList.clear();
        CakeGameLayer::forgetPieces();
    }
    void forgetStage() override {
        CakeGameLayer::forgetStage();
        answerCount = 0;
        answerBoard = questionPic = successPic = table = nullptr;
    }

private:
    void logicInit();
    void isWin(CakePiece* cake);
    void initStudyLayer();
    void nextStudy();
    void studyHandOn(int piece);
    engine::SkeletonAnimation* makeNpc(engine::Node* parent) const;
    /// The table the pieces stand on, wide enough for its places to hold them apart; null after
    /// the data-fault end when it is not.
    engine::Sprite* needTable(const std::string& file, const std::vector<std::unique_ptr<CakePiece>>& pieces);
    /// Glides the first four pieces from the right onto their places on `tableSprite`; `arrived`
    /// runs when the fourth is there.
    void bringPieces(const std::vector<std::unique_ptr<CakePiece>>& pieces, engine::Sprite* tableSprite,
                     std::function<void()> arrived);

    engine::Sprite* answerBoard = nullptr;
    engine::Sprite* questionPic = nullptr;
    engine::Sprite* successPic = nullptr;
    engine::Sprite* table = nullptr;
    std::vector<CakePiece*> pickedList;
    int answerCount = 0;
    bool isStudyTouch = false;
    engine::Sprite* studyResultPic = nullptr;
    engine::Sprite* studyQuestionPic = nullptr;
    engine::Sprite* studyTable = nullptr;
    bool studyTapped1 = false;
    bool studyTapped2 = false;
    std::vector<std::unique_ptr<CakePiece>> studyCakeList;
    dragframe::KeptAction studyVoiceAction;  // the two voices of the second teaching step
};
