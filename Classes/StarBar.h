#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Vector.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// What both star bars are made of: a full-screen touch shield under a row of empty slots, the
/// flying star and the burst, with the slot counter and the landed stars. The bars differ in how
/// the star flies and sparkles. Main thread only.
class StarBar : public engine::Layer {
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

    ~StarBar() override;

    /// Skips the current slot, without bound, at once.
    void runWrongAction() { ++m_currentStar; }

    /// Position of slot i in the layer: the row is centred for odd counts, 30 to the right for even.
    engine::Vec2 slotPosition(int index) const;

    // Inspection (tests): the parts of the bar.
    engine::ui::Button* getTouchShield() const { return m_touchShield; }
    engine::Sprite* getFlyingStar() const { return m_flyStar; }
    engine::SkeletonAnimation* getBurst() const { return m_burst; }
    const engine::Vector<engine::Sprite*>& getLandedStars() const { return m_landedStars; }

protected:
    /// Z orders and tags the parts are added with.
    struct Layering {
        int slotZ = 0;
        /// Slot i is tagged slotTagBase + i; untagged when INVALID_TAG.
        int slotTagBase = engine::Node::INVALID_TAG;
        int flyingStarZ = 0;
        int burstZ = 10;
        int filledStarZ = 0;
    };

    explicit StarBar(const Layering& layering);
    /// Builds the parts for `count` slots centred on `centre`; false when a picture or the
    /// burst animation cannot be loaded.
    bool initBar(const engine::Vec2& centre, int count);
    /// The landing at `target`: the landing sound, a filled star swelling into the slot (kept
    /// among the landed stars) and the burst played there.
    void showLanding(const engine::Vec2& target);
    /// A sparkle of a random tint added at the flying star, not grown yet (scale 0); null when
    /// its picture cannot be loaded.
    engine::Sprite* addSparkle();
    /// The slot counter back to 0 and the landed stars removed.
    void clearSlots();

    const Layering m_layering;
    engine::ui::Button* m_touchShield = nullptr;
    engine::Vec2 m_centre;
    int m_starCount = 0;
    int m_currentStar = 0;
    engine::Vector<engine::Sprite*> m_landedStars;
    engine::Sprite* m_flyStar = nullptr;
    engine::SkeletonAnimation* m_burst = nullptr;
};
