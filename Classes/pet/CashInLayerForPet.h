#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// The reward meter that ends every pet game. While the round runs it may show a bar filling
/// towards `maximum`, with a gift box that lights when the value reaches `threshold ratio` x
/// `maximum`; at the end (`showCashIn`) it either pays out one to three random pet items into
/// the pet record (saved and queued for upload) or shows the crying mascot; a tap anywhere then
/// closes the game (`gameOver`). It records no score and no stars.
///
/// How a pet game uses it:
///   1. `CashInLayerForPet::create(maximum, start, thresholdRatio, showBar)`;
///   2. add it to a layer of the game's own that is a DIRECT CHILD of the game layer, at that
///      layer's centre and over the game: the close step removes the meter's grandparent;
///   3. during the round `updateCurrent(value, immediate)` (clamped to 0..maximum);
///   4. once, when the round ends, `showCashIn()`.
/// After `showCashIn` the value is frozen. The gift is paid out at most once per meter: a
/// second `showCashIn` shows the end again but grants nothing. Main thread only.
class CashInLayerForPet : public engine::Layer {
public:
    /// A new meter (autoreleased), or null when the layer cannot be made.
    static CashInLayerForPet* create(float maximum, float startValue, float thresholdRatio, bool showBar);

    /// Sets the value (clamped to 0..maximum) and moves the bar: at once when `immediate`, else
    /// in 0.3 s. Crossing the threshold up lights the box, down unlights it, each with a pulse.
    /// Does nothing after `showCashIn`.
    void updateCurrent(float value, bool immediate);
    float getCurrent() const { return currentValue; }

    /// Ends the game on the meter: the gift when the value reached the threshold, else the
    /// crying mascot. The close tap is taken 1.0 s (crying) or 9.5 s (gift, after the save)
    /// later.
    void showCashIn();
    /// The click of the close button: removes the game layer (the meter's grandparent), drops
    /// unused pictures and plays the month scene's music.
    void gameOver();

    /// The item codes granted by the gift (empty before it, or on the crying path).
    const std::vector<int>& grantedCodes() const { return granted; }
    bool isFinished() const { return finished; }

    static constexpr const char* kBoxUnlit = "ZPet/pet_game_cashin_box_0.png";
    static constexpr const char* kBoxLit = "ZPet/pet_game_cashin_box_1.png";
    static constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";

    // --- Inspection -------------------------------------------------------------------------
    engine::ui::Button* getCloseButton() const { return closeButton; }
    engine::ui::Button* getFrameButton() const { return frameButton; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Sprite* getBarSprite() const { return barSprite; }
    engine::Sprite* getBoxSprite() const { return boxSprite; }
    engine::SkeletonAnimation* getMascot() const { return mascotAnimation; }
    engine::SkeletonAnimation* getGift() const { return giftAnimation; }
    /// Whether the box shows its lit picture.
    bool isBoxLit() const { return boxLit; }

protected:
    CashInLayerForPet() = default;
    ~CashInLayerForPet() override;
    using engine::Layer::init;
    bool init(float maximum, float startValue, float thresholdRatio, bool showBar);
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);

private:
    void showGift();
    void grantRandomPetProps();
    void pulseBox(bool lit);
    bool reached(float value) const { return maxValue > 0.f && value / maxValue >= thresholdRatio; }

    engine::Size visibleSize;
    engine::Size logicSize;
    bool finished = false;
    bool giftGranted = false;
    bool boxLit = false;
    engine::ui::Button* frameButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    float startValue = 0.f;
    float maxValue = 0.f;
    float currentValue = 0.f;
    float previousValue = 0.f;
    float thresholdRatio = 1.f;
    bool showBar = false;
    engine::Sprite* barSprite = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* boxSprite = nullptr;
    engine::SkeletonAnimation* mascotAnimation = nullptr;
    engine::SkeletonAnimation* giftAnimation = nullptr;
    std::vector<int> granted;
};
