#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Vector.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// The row of star slots a mini-game shows during a round. A right answer flies a star into the
/// current slot (1.2 s, with sparkles, two sounds and a burst); a wrong one skips the slot. The
/// counters change on landing for a right answer and at once for a wrong one. While a star flies
/// a full-screen shield under the bar swallows touches. Main thread only.
class StarLayer1 : public engine::Layer {
public:
    /// Picture of the touch shield (scaled by 100).
    static constexpr const char* kShieldPicture = "UtilitiesImage/blank.png";
    static constexpr const char* kFlyingStarPicture = "UtilitiesImage/Uti_star_0.png";
    static constexpr const char* kFilledSlotPicture = "UtilitiesImage/Uti_star_1.png";
    static constexpr const char* kEmptySlotPicture = "UtilitiesImage/Uti_star_2.png";
    static constexpr const char* kSparklePicture = "UtilitiesImage/Uti_star_3.png";
    static constexpr const char* kBurstJson = "UtilitiesSpine/uti_star_ani.json";
    static constexpr const char* kBurstAtlas = "UtilitiesSpine/uti_star_ani.atlas.txt";
    static constexpr const char* kBurstAnimation = "appear";
    static constexpr const char* kFlightSound = "UtilitiesMusic/sound_game_starmove_1.mp3";
    static constexpr const char* kLandingSound = "UtilitiesMusic/sound_game_starmove_2.mp3";
    /// Distance between neighbouring slots.
    static constexpr float kSlotSpacing = 60.f;
    /// Where the flying star and the burst wait between flights.
    static constexpr float kParkedY = -500.f;
    /// Timer key of the sparkles.
    static constexpr const char* kFlashKey = "flash";

    /// The tints of the sparkles.
    static const engine::Color3B starFlashColors[6];

    /// A bar of `count` slots centred on `centre` (layer coordinates), or null when a picture
    /// or the burst animation cannot be loaded.
    static StarLayer1* create(const engine::Vec2& centre, int count);
    ~StarLayer1() override;

    using engine::Layer::init;
    bool init(const engine::Vec2& centre, int count);

    /// Flies a star into the current slot; nothing when every slot is used.
    void runRightAction();
    /// Skips the current slot, without bound, at once.
    void runWrongAction();
    /// One sparkle at the flying star (the sparkle timer; dt unused).
    void flash(float dt);
    /// Both counters back to 0 and the landed stars removed; a flight under way goes on.
    void resetStar();
    /// Index of the next slot: right and wrong answers counted.
    int getCurrentStar() const { return m_currentStar; }
    /// Stars that have landed.
    int getCurrentRightStar() const { return m_rightStar; }

    /// Position of slot i in the layer: the row is centred for odd counts, 30 to the right for even.
    engine::Vec2 slotPosition(int index) const;

    // Inspection (tests): the parts of the bar.
    engine::ui::Button* getTouchShield() const { return m_touchShield; }
    engine::Sprite* getFlyingStar() const { return m_flyStar; }
    engine::SkeletonAnimation* getBurst() const { return m_burst; }
    const engine::Vector<engine::Sprite*>& getLandedStars() const { return m_landedStars; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StarLayer1();

private:
    void land(const engine::Vec2& target);

    engine::ui::Button* m_touchShield = nullptr;
    engine::Vec2 m_centre;
    int m_starCount = 0;
    int m_currentStar = 0;
    int m_rightStar = 0;
    engine::Vector<engine::Sprite*> m_landedStars;
    engine::Sprite* m_flyStar = nullptr;
    engine::SkeletonAnimation* m_burst = nullptr;
};
