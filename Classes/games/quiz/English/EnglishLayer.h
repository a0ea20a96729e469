#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "games/quiz/English/EnglishData.h"

namespace engine {
class Layer;
class SkeletonAnimation;
}  // namespace engine
class StarLayer1;

/// Game 38, word cards: every pair of the question file (a picture and its English word) is
/// presented large and spoken, then the cards are dealt face up and the child matches each
/// picture with its word. Three rounds over the same file; the stage cannot be lost.
class EnglishLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(EnglishLayer)
    ~EnglishLayer() override;

    bool init() override;
    void update(float dt) override;
    void onExit() override;
    /// Only log: the month scene's pause holds the whole loop.
    void pauseCallBack() override;
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Reads the question file into the four lists; false (and the play ended) on a data fault.
    bool addPlist();
    /// Builds every card of the file, stacked and transparent; the presentation in round 1. False
    /// (and the play ended) when a card's picture cannot serve.
    bool addUI();
    /// Prepares the round's cards (set 2 keeps six pairs) and deals them.
    void numDeal();
    /// The timed deal of the round's cards into the slot order.
    void addNextUI(int pairCount);
    /// The presentation: the skip button, its hand and the first pair.
    void frontTeach();
    /// Shows and voices the pair at the presentation index.
    void bigAndSmall();
    /// The hand's five-second cycle on the skip button.
    void handClick();
    void skipClick(engine::Ref* sender, engine::ui::Widget::TouchEventType phase);
    /// Touch handler of every card's content button.
    void btnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType phase);
    /// The matched picture for chosen card k (0 or 1).
    void loadTexture(int k);
    void stepToNextStage();
    void addCheckPointWinScreen();

    int getScore() const { return score; }
    int getRoundsDone() const { return roundsDone; }
    const english::Pairs& getPairs() const { return pairs; }
    /// Set 2: the first pair of the run taken out of the round.
    int getCutStart() const { return cutStart; }
    bool isFinished() const { return finished; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    EnglishLayer() = default;

private:
    std::string gamePath(const std::string& file) const;
    void openingCall();
    void setUpCall();
    void drawSlots();
    bool buildCard(int tag, const std::string& content, engine::Vec2 at, engine::Vector<engine::Sprite*>& frames,
                   engine::Vector<engine::Sprite*>& overlays, engine::Vector<engine::ui::Button*>& buttons);
    void judgePair();
    void roundEnd();
    /// A data fault: one log line and the base's data-fault end.
    void endOnFault(const std::string& why);
    void pulse(engine::Sprite* frame);

    engine::Layer* playArea = nullptr;
    engine::Size designSize;
    engine::Size visibleSize;
    StarLayer1* starBar = nullptr;
    int playType = 0;
    int questionSet = 0;
    int stageCount = 0;
    int score = 0;
    int pictureSet = 0;
    english::Pairs pairs;
    engine::ui::Button* tappedButton = nullptr;
    engine::Vector<engine::Sprite*> pictureFrames, wordFrames, allFrames, allOverlays;
    engine::Vector<engine::ui::Button*> allButtons;
    engine::Vector<engine::Sprite*> pictureOverlays, wordOverlays;
    engine::Vector<engine::ui::Button*> pictureButtons, wordButtons;
    engine::Vector<engine::Sprite*> chosen;
    bool tapsOpen = false;
    engine::SkeletonAnimation* teachingHand = nullptr;
    engine::SkeletonAnimation* storyFigure = nullptr;
    engine::Sprite* openingOverlay = nullptr;
    engine::ui::Button* skipButton = nullptr;
    int presentationIndex = 0;
    bool handHeldBack = false;
    std::vector<int> slotList;
    int questionSetCopy = 0;
    int cutStart = 0;
    int pairCount = 0;
    int nextPictureTag = english::kPictureTag;
    int nextWordTag = english::kWordTag;
    int matchedPairs = 0;
    int roundsDone = 0;
    bool finished = false;
};
