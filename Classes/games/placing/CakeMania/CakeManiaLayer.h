#pragma once

#include <map>
#include <string>

#include "games/placing/DragFrame/CakeGameLayer.h"
#include "games/placing/DragFrame/DragFrame.h"

namespace engine {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

/// Game 42, the cake: a character tells a story beside a board; 7 s later a question picture
/// shows and up to seven pieces lie below it. One press and release on a piece decides the
/// stage. With "Teach" a guided teaching page comes first. The round scores 0, 60, 80 or 100
/// for the stages solved.
class CakeManiaLayer : public CakeGameLayer {
public:
    ENGINE_CREATE_FUNC(CakeManiaLayer)
    ~CakeManiaLayer() override;

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The skip button of the teaching page, or the end of its last step.
    void skipStudyCallBack();

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CakeManiaLayer();

    bool touchesGoToTeaching() const override { return isTeach; }
    void studyTap(const engine::Vec2& point) override;
    void pieceTapped(CakePiece* cake) override;
    int stageTotal() const override { return stageCount; }
    void createUI() override;
    void forgetStage() override {
        CakeGameLayer::forgetStage();
        board = nullptr;
    }

private:
    void logicInit();
    void initStudy();
    void nextStudy();
    engine::SkeletonAnimation* makeNpc(engine::Node* parent) const;

    engine::Sprite* board = nullptr;
    int stageCount = 0;
    dragframe::KeptAction storyVoiceAction;
};
