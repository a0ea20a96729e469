#pragma once

#include <map>
#include <string>
#include <vector>

#include "games/puzzles/BlockRows/BlockRowsLayer.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine
class ButtonShape;

/// Game 33, the bubble row: a short story, then every pair of the round file (a question picture
/// and its answer picture, with a voice) paged through with the skip button, then rows of four
/// blocks falling onto the table. Three pairs are drawn for the round; each wave asks one of them
/// and the block labelled with its answer clears its row. Ten waves; the bar's stars give 60, 80
/// and 100 at the 3rd, 6th and 10th cleared row.
class BubblesLayer : public BlockRowsLayer {
public:
    ENGINE_CREATE_FUNC(BubblesLayer)
    ~BubblesLayer() override;

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// Reads the round file; false, with a log line, when it cannot be played.
    bool addList();
    /// Draws `n` different pairs for the round.
    void ranLuoboReal(int n);
    void frontTeach();
    void bigAndSmall();
    void handClick();
    /// The skip button: acts on touch began only.
    void skipClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void creatUI();
    void creatNextUI() {}

    // --- For tests and the desktop scripts ---------------------------------------------------
    const std::vector<int>& getDrawnPairs() const { return picRealVec; }
    int getIntroIndex() const { return introIdx; }
    bool isIntroShown() const { return introShown; }
    int getQuestIdx() const { return questIdx; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    BubblesLayer();

    RowBlock* createBlock() const override;
    std::string blockPicture(int kind) const override;
    std::string coverPicture() const override;
    int labelKind(int kind) const override;
    std::string labelPicture(int answerKind) const override;
    int askKind() override;
    int questionIndex(int asked) const override;
    std::string waveVoice(int asked) const override;
    bool waveVoiceAlways() const override { return false; }
    void addProgress() override;
    void tableCleared() override;

private:
    std::string pairPicture(const std::string& name) const { return gamePath("picture/" + name); }
    std::string boardPicture() const;
    std::string tablePicture() const;
    /// The drawn pair of answer kind `asked` (1..3), or -1.
    int pairOf(int asked) const;

    int playType = 1;
    int questIdx = 1;
    int stageCount = 0;
    std::vector<int> picRealVec;
    engine::Vector<engine::Sprite*> introLeftPics;
    engine::Vector<engine::Sprite*> introRightPics;
    ButtonShape* skipBtn = nullptr;
    int introIdx = 0;
    engine::SkeletonAnimation* skipHand = nullptr;
    bool skipHandOff = false;
    engine::SkeletonAnimation* storyNpc = nullptr;
    engine::Sprite* storyMask = nullptr;
    bool introShown = false;
};
