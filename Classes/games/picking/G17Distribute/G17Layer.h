#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "games/picking/G17Distribute/G17Data.h"
#include "games/picking/PickingFrame/PickingGameLayer.h"

/// The sharing game (game 17): characters behind a table, a board in front of each, and a pool
/// of items the child drags onto the boards. Play type 1 shares equally (two or three boards,
/// one or two groups from the question file), play types 2 and 3 sort by an attribute onto two
/// labelled boards. An optional teaching round first, then "StageNum" scored rounds. A data
/// fault logs one line and ends the play through the base's data-fault end. Main thread only.
class G17Layer : public PickingGameLayer {
public:
    static G17Layer* create();
    ~G17Layer() override;

    /// Reads the stage, builds the fixed scene and starts the first round 6 s later.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// The next round: boards, labels, the pool and the characters.
    void startGameAgain();
    /// Every item's touch handler: pick up, drag, drop on a board or back into the pool.
    void itemBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- For tests -------------------------------------------------------------------------
    int getRoundIndex() const { return roundIndex; }
    bool isTeach() const { return isTeachRound; }
    bool isTouchLocked() const { return touchLocked; }
    int getBoardCount() const { return boardCount; }
    int getPlacedCount() const { return placedCount; }
    int getLabelVariant() const { return labelVariant; }
    const std::array<int, 2>& getGroupKinds() const { return groupKinds; }
    const std::array<int, 2>& getGroupCounts() const { return groupCounts; }
    const std::vector<int>& getSetOrder() const { return setOrder; }
    const std::vector<int>& getNpcOrder() const { return npcOrder; }
    engine::Sprite* getBoard(int j) const { return j >= 0 && j < 3 ? boards[j] : nullptr; }
    const std::vector<engine::ui::Button*>& getBoardItems(int j) const { return boardItems[j]; }
    /// Every item of the round, in the order the pool laid them out.
    const std::vector<engine::ui::Button*>& getItems() const { return items; }
    engine::Node* getFrameLayer() const { return playArea; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G17Layer() = default;
    const char* gameFolder() const override { return "G17Distribute/"; }

private:
    std::string voice(const char* pattern, int a = 0, int b = 0) const;
    engine::ui::Button* addItem(const std::string& path, const engine::Vec2& at, const std::string& name, int tag);
    /// The round's items; false when they cannot be laid (`why` set for a fault of the question,
    /// empty when the loader found a picture at fault and has ended the play).
    bool buildType1Items(std::string& why);
    /// False when an item's picture is at fault (the loader has ended the play).
    bool buildType2Items();
    bool buildType3Items();
    /// Out of the teaching round into the first scored round (its pictures are damaged).
    void passOverTeaching();
    void speakQuestion(float firstWait, const std::string& voice1, const std::string& voice2);
    int boardAt(const engine::Vec2& framePoint) const;
    int boardHolding(engine::ui::Button* item) const;
    void layOutBoard(int j);
    void judge();
    void npcReact(int position, const char* animation);

    int roundIndex = 0;
    bool isTeachRound = false;
    bool touchLocked = true;
    int boardCount = 0;
    int placedCount = 0;
    int labelVariant = 0;
    int itemTotal = 0;
    std::array<int, 2> groupKinds{};
    std::array<int, 2> groupCounts{};
    std::vector<std::vector<int>> boardKindCounts = std::vector<std::vector<int>>(3, std::vector<int>(6, 0));
    std::array<std::vector<engine::ui::Button*>, 3> boardItems;
    std::vector<engine::ui::Button*> items;
    std::vector<int> setOrder;
    std::vector<int> npcOrder;
    g17::Question question;

    std::array<engine::SkeletonAnimation*, 3> npcAnims{};
    std::array<engine::Sprite*, 3> boards{};
    std::array<engine::Sprite*, 3> chairs{};
};
