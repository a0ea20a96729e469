#pragma once

#include <map>
#include <string>
#include <vector>

#include "games/picking/PickingFrame/PickingGameLayer.h"

/// The hide-and-find game (game 15): animals walk in, jump into the grass and vanish, then heads
/// pop up, the hiders' mixed with decoys, and the child picks the heads of the animals that hid.
/// Rounds of the level's table, an optional teaching round first (one hider, one decoy, a hand,
/// no deselecting, a wrong pick may be mended, a skip button). Main thread only.
class G15Layer : public PickingGameLayer {
public:
    static G15Layer* create();
    ~G15Layer() override;

    /// Builds the scene and starts the first round 7 s later.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// The next round.
    void startGameAgain();
    /// A hit button's handler: selects (or, outside teaching, deselects) on release inside it.
    void headBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Clears the heads, animals and grass of a judged round.
    void goToNextScene();
    /// The skip button's handler: straight to round 1 of play.
    void skipTeachBtnClick();

    // --- For tests -------------------------------------------------------------------------
    int getRoundNum() const { return roundNum; }
    bool isTeachMode() const { return teachMode; }
    bool isJudgeLocked() const { return judgeLock; }
    const std::vector<int>& getHideList() const { return hideList; }
    const std::vector<int>& getDecoyList() const { return decoyList; }
    engine::SkeletonAnimation* getHead(int n) const;
    engine::ui::Button* getHitButton(int n) const;
    engine::SkeletonAnimation* getAnimal(int n) const;
    engine::SkeletonAnimation* getTeachingHand() const { return hand; }
    /// A head counts as selected while its hit button is at scale 11.
    bool isSelected(int n) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G15Layer() = default;
    const char* gameFolder() const override { return "G15MemoryAnim/"; }

private:
    std::string spine(const std::string& name) const;
    void hideAnimal(int k);
    void popHeads();
    void popHead(int n, const engine::Vec2& slot, bool withHand);
    void startHand(const engine::Vec2& head);
    void judgeRound();
    std::string headAnimation(int n, const char* what) const;

    int roundNum = 0;
    bool teachMode = false;
    bool judgeLock = true;
    int hideCount = 0;
    int decoyCount = 0;
    std::vector<int> hideList;
    std::vector<int> decoyList;

    engine::Node* background = nullptr;
    engine::SkeletonAnimation* backGrass = nullptr;
    engine::SkeletonAnimation* frontGrass = nullptr;
    std::vector<engine::SkeletonAnimation*> heads;
    std::vector<engine::ui::Button*> hitButtons;
    std::vector<engine::SkeletonAnimation*> animals;
    engine::SkeletonAnimation* hand = nullptr;
    engine::ui::Button* skipButton = nullptr;
};
