#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/picking/PickingFrame/PickingFrame.h"

namespace engine {
class Layer;
class Node;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class StarLayer1;

/// The layer every picking game stands on (hide-and-find, sharing, video lesson, magic box,
/// figure splitting, card flip), over the picking games' helpers: the clock and the first draw
/// at init, the stage keys (a missing key reads as 0 and is logged once), the month paths of the
/// game folder, the centred play area, the star bar, the skip button and teaching hand of the
/// teaching round, the end sequence (`finishMiniGame`, at most once) and the end for a data
/// fault. Main thread only.
class PickingGameLayer : public BaseLayer {
public:
    static constexpr const char* kWinSound = "UtilitiesMusic/sound_win.mp3";
    static constexpr const char* kTeachEndVoice = "UtilitiesMusic/voice_gai_teach.mp3";

    ~PickingGameLayer() override;
    /// The layer, the per-frame update, the first draw (dropped), the sizes, the round clock.
    bool init() override;
    /// Keeps the round clock.
    void update(float dt) override;
    /// Music and effects stop when the game leaves the scene (unless `keepsSoundsOnExit`).
    void onExit() override;

    const picking::StageKeys& getStageKeys() const { return keys; }
    int getScore() const { return score; }
    /// True once the end sequence ran.
    bool isFinished() const { return finished; }
    engine::Node* getPlayArea() const { return playArea; }
    StarLayer1* getStarBar() const { return starBar; }

protected:
    PickingGameLayer() = default;

    /// The game folder with its slash, e.g. "G15MemoryAnim/".
    virtual const char* gameFolder() const = 0;

    /// Reads the stage keys into `keys` and "GQuestIdx" as it stands into `questionText`; a
    /// missing key is logged once and reads as 0 (or "").
    void readKeys(const std::map<std::string, std::string>& stageData);
    /// "<month>/<game folder><rest>".
    std::string res(const std::string& rest) const;
    /// `res` of a name holding "%d" for the picture set, e.g. "g15_p%d_bg_01.png".
    std::string picture(const char* pattern) const;
    /// Plays an effect once; `force` sounds past the effect switch.
    static unsigned sound(const std::string& path, bool force);
    /// A skeleton at scale 1 from the two files (null and a log line when missing).
    static engine::SkeletonAnimation* skeleton(const std::string& json, const std::string& atlas);

    /// The background picture (scale 0.5, centre of the visible area) on the layer; null if missing.
    engine::Node* addBackground(const std::string& path);
    /// The play area (1024 x 640, or 640 x 1024 on a tall screen) centred on the layer.
    void addPlayArea();
    /// The star bar of three slots at the middle of `parent`'s play size, at `z`.
    void addStarBar(engine::Node* parent, int z = 100);
    /// The teaching round's skip button on the layer at (0.95 w, h - 130), z 100, hidden, with
    /// its looping animation; `onSkip` runs on a release inside it.
    engine::ui::Button* addSkipButton(std::function<void()> onSkip);
    /// The teaching hand (scale 0.5, hidden) under `parent` at `at`, z 99.
    engine::SkeletonAnimation* addTeachingHand(engine::Node* parent, const engine::Vec2& at);

    /// Runs `call` after `delay` seconds as an action on the layer.
    void after(float delay, std::function<void()> call);

    /// The end: the settled flag, the time log, the fail (below 60, settling 0) or win sound and
    /// the results, `gameScore` and the leaving statistic. Runs once; later calls do nothing.
    void finishMiniGame(int finalScore);
    /// A data fault: one log line and the play ends through the base's data-fault end (or, in a
    /// teaching round with a way on, that round is passed over).
    void dataFault(const std::string& why);

    /// A game whose sounds are left to the screens after it when it leaves the scene.
    bool keepsSoundsOnExit = false;
    picking::StageKeys keys;
    std::string questionText;
    int score = 0;
    bool finished = false;
    engine::Size visibleSize;
    engine::Size playSize;
    engine::Node* playArea = nullptr;
    StarLayer1* starBar = nullptr;
};
