#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include "engine/Vector.h"
#include "engine/ui/Widget.h"
#include "games/petgames/DigDiamond/DigShape.h"
#include "games/petgames/PetRound/PetRound.h"
#include "pet/PetPuppet.h"

namespace engine {
class Layer;
class ProgressTimer;
class Scene;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine
class CashInLayerForPet;

/// Game 30, the pet dig: the pet stands on a 4 x 7 board of earth; four taps dig a tile next to
/// it open to a gem, earth or a rock, and the pet jumps onto every tile that is no rock. Gems fly
/// into the gem bar, which also grows by 2 percent a second; five seconds without a jump end the
/// round on the reward meter, whose gift needs a full bar.
class DigDiamondLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(DigDiamondLayer)

    static constexpr const char* kFolder = "DigDiamond/";
    static constexpr const char* kTickKey = "updateCustom";

    bool init() override;
    /// The pet-game clock of Global, every frame.
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// Only logs: the month scene pauses the whole loop itself.
    void pauseCallBack() override;
    void resumeCallBack() override;
    /// Music and effects stop with the game.
    void onExit() override;

    /// Touch handler of every tile.
    void floorClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The 1-second tick: bar, idle countdown and dust, and the end.
    void updateCustom(float dt);

    // --- Inspection -------------------------------------------------------------------------
    DigShape* getTile(int index) const;
    engine::Sprite* getContentSprite(int index) const;
    int getPetTileIndex() const { return petTileIndex; }
    int getBarPercent() const { return barPercent; }
    int getIdleCountdown() const { return idleCountdown; }
    bool isInputEnabled() const { return inputEnabled; }
    int getQueueSize() const { return static_cast<int>(dugQueue.size()); }
    engine::ui::Button* getPetButton() const { return petButton; }
    engine::Sprite* getTreasureBox() const { return treasureBox; }
    engine::Sprite* getDust() const { return dustSprite; }
    engine::ProgressTimer* getGemBar() const { return gemBar; }
    CashInLayerForPet* getMeter() const { return cashInLayer; }
    const PetRound& getRound() const { return round; }
    /// Test hook: the bar's value as if gems had lifted it.
    void setBarPercent(int percent) { barPercent = percent; }

protected:
    /// The leaving statistic of a play ended on damaged content is the round's.
    void recordFaultEnd() override { round.recordFaultEnd(); }
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    DigDiamondLayer() = default;
    ~DigDiamondLayer() override;

private:
    static std::string path(const std::string& file);
    void buildPet();
    void runDemonstration();
    void digOpen(DigShape* tile);
    void jumpStart();
    void landingStep();
    void gemStart(DigShape* tile);
    void gemArrival();
    void endRound();
    void setContent(int index, const std::string& picture);

    engine::Size visibleSize;
    engine::Layer* rootLayer = nullptr;
    engine::Size logicSize;
    PetPuppet puppet{PetPuppet::kDig};
    engine::Vector<DigShape*> tiles;
    engine::Vector<engine::Sprite*> contentSprites;
    engine::Vector<DigShape*> dugQueue;
    engine::ui::Button* petButton = nullptr;
    DigShape* currentTile = nullptr;
    int petTileIndex = 26;
    int barPercent = 0;
    engine::ProgressTimer* gemBar = nullptr;
    engine::Sprite* dustSprite = nullptr;
    engine::Sprite* barFrame = nullptr;
    engine::Sprite* flyingGem = nullptr;
    bool inputEnabled = false;
    engine::Size tileHalfSize;
    engine::Sprite* treasureBox = nullptr;
    int idleCountdown = 5;
    CashInLayerForPet* cashInLayer = nullptr;
    engine::SkeletonAnimation* teachingHand = nullptr;
    engine::Vec2 dustPosition;
    bool dustEnabled = true;
    int gemVoiceCount = 0;
    int rockVoiceCount = 0;
    PetRound round;
};
