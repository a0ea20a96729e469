#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "BaseLayer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
class ProgressTimer;
class Scene;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// Game 34, the barbecue: food on six grill boards cooks from raw to done to burnt; the child
/// taps the done food to fill a bar within 40 s of play. Every duration comes from the game's
/// own millisecond clock, which pauses, the background and the foreground keep still. A stage
/// with "Teach" opens with a teaching round on boards 0 and 2; the skip button stands in every
/// stage.
class G34Layer : public BaseLayer {
public:
    using TouchPhase = engine::ui::Widget::TouchEventType;

    /// Key of the grill tick and its interval.
    static constexpr const char* kTickKey = "action";
    static constexpr float kTickInterval = 0.017f;

    ENGINE_CREATE_FUNC(G34Layer)
    /// A new scene holding a new layer.
    static engine::Scene* createScene();
    ~G34Layer() override;

    bool init() override;
    /// The round clock in Global.
    void update(float dt) override;
    /// Records the pause moment and stops the play-time tick. Pauses nest (the month scene's
    /// pause panel, then the background): only the outermost one counts.
    void pauseCallBack() override;
    /// The outermost resume moves the play clock and every laid food's time forward by the
    /// paused span and restarts the play-time tick.
    void resumeCallBack() override;
    /// Reads "RId" and "Teach", builds the screen and starts the 8 s opening.
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The grill tick: the teaching tick while teaching, else play.
    void action(float dt);
    /// The slot loader of board `board` (0..5): cancels its own timer and lays food unless the
    /// board holds some.
    void autoLoad(int board);
    void autoLoad1(float) { autoLoad(0); }
    void autoLoad2(float) { autoLoad(1); }
    void autoLoad3(float) { autoLoad(2); }
    void autoLoad4(float) { autoLoad(3); }
    void autoLoad5(float) { autoLoad(4); }
    void autoLoad6(float) { autoLoad(5); }
    /// Touch handler of every board; acts on release.
    void boardBtnCallback(engine::Ref* sender, TouchPhase phase);
    /// Touch handler of the skip button; acts on release.
    void skipTeachBtnClick(engine::Ref* sender, TouchPhase phase);
    /// The game time in milliseconds (32-bit, wrapping).
    static int32_t getCurrentTime();
    void appEnterBackground(engine::Ref* sender);
    void appEnterForeground(engine::Ref* sender);

    // --- State, for tests and scripts --------------------------------------------------------
    float getProgress() const { return progress; }
    bool isEnded() const { return ended; }
    bool isTeaching() const { return teaching; }
    int32_t getPlayStartTime() const { return playStartTime; }
    int32_t getLoadTime(int board) const { return loadTimes[static_cast<std::size_t>(board)]; }
    engine::ui::Button* getBoard(int board) const { return boards[static_cast<std::size_t>(board)]; }
    /// The food sprite of a board, or null.
    engine::Sprite* foodOf(int board) const;
    engine::LabelAtlas* getCountdownLabel() const { return countdownLabel; }
    engine::ProgressTimer* getBarFill() const { return barFill; }
    engine::Sprite* getBarStar(int k) const { return barStars[static_cast<std::size_t>(k)]; }
    engine::Node* getContentLayer() const { return contentLayer; }
    int getCharacter() const { return character; }
    /// The loader timer key of a board.
    static std::string loaderKey(int board);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G34Layer();

private:
    std::string gamePath(const std::string& relative) const;
    void startStep();
    void playTick();
    void teachingTick();
    void teachingTap(int board);
    void teachingEnd();
    void layFood(int board);
    void removeFood(int board);
    void setFoodState(engine::Sprite* food, int state);
    void characterPlays(const char* reaction);
    void restartTick();
    void endRound(int score);
    bool holdsFood(int board) const;

    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Size contentSize;
    engine::Node* contentLayer = nullptr;
    bool ended = false;
    int pictureSet = 0;
    bool teaching = false;
    int character = 0;
    engine::SkeletonAnimation* npc = nullptr;
    engine::Sprite* grillFront = nullptr;
    engine::LabelAtlas* countdownLabel = nullptr;
    std::array<engine::ui::Button*, 6> boards{};
    std::array<int32_t, 6> loadTimes{};
    int32_t playStartTime = 0;
    int32_t pauseMoment = 0;
    int pauseDepth = 0;
    engine::Sprite* barFrame = nullptr;
    engine::ProgressTimer* barFill = nullptr;
    std::array<engine::Sprite*, 3> barStars{};
    float progress = 0.f;
    unsigned int sizzleEffect = 0;
    unsigned int correctVoice = 0;
    unsigned int wrongVoice = 0;
    engine::ui::Button* skipButton = nullptr;
};
