#pragma once

#include <string>

#include "UILayer/NewbieSteps.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class SkeletonAnimation;
class Touch;
}  // namespace engine

/// The first-run tutorial overlay. A screen creates it, puts it at the screen centre (so its
/// coordinates are relative to the centre), adds it over its content at z-order 999 and asks it
/// for one numbered step at a time. A step plays its spoken instruction, shows the talking
/// mascot, the guide, the hand or a pulsing picture around a clickable area, filters touches
/// while it is up and, for the last step of a screen's tutorial, writes the "done" flag of
/// `dataNewbie` in the user record and saves it. Main thread only.
class NewbieLayer : public engine::Layer {
public:
    /// Tag of every picture a step adds to the content node; the next step removes them.
    static constexpr int kStepPictureTag = 1234;
    /// Tag of the content node's delay that makes a step ready.
    static constexpr int kReadyDelayTag = 4321;
    static constexpr const char* kMascotJson = "UILayer/Newbie/spine/newbie_ani_pemaru.json";
    static constexpr const char* kMascotAtlas = "UILayer/Newbie/spine/newbie_ani_pemaru.atlas.txt";
    static constexpr const char* kGuideJson = "UILayer/Newbie/spine/g35_p1_ani_npc1.json";
    static constexpr const char* kGuideAtlas = "UILayer/Newbie/spine/g35_p1_ani_npc1.atlas.txt";
    static constexpr const char* kHandJson = "UtilitiesSpine/teaching_hand.json";
    static constexpr const char* kHandAtlas = "UtilitiesSpine/teaching_hand.atlas.txt";
    static constexpr const char* kDressPicture = "ZPet/sys_pet_main_dress.png";
    static constexpr const char* kGameEntryPicture = "ZPet/sys_pet_main_game_enter.png";
    /// The voice clips: the format filled with the step's voice stem.
    static constexpr const char* kVoiceFormat = "UILayer/Newbie/audio/%s.mp3";

    /// z-order of the overlay over its screen.
    static constexpr int kZOrder = 999;

    ENGINE_CREATE_FUNC(NewbieLayer)
    /// Creates an overlay as every screen places it: at the centre of the visible area, added to
    /// `screen` at z-order 999. Null when it cannot be made.
    static NewbieLayer* addTo(engine::Node* screen);
    /// Builds the content node, the hidden mascot and the touch filter; false only when the
    /// layer itself cannot be made.
    bool init() override;

    /// The one entry for the screens: shows the step as the request table lists it (area,
    /// mascot, voice, delay), placed by what the caller knows. False, and nothing shown, for a
    /// step no screen asks for.
    bool showStep(const std::string& sceneName, int index, const newbie::Place& place = {});

    /// Shows one step. `area` holds the clickable area's centre in its origin, then its width
    /// and height (0 x 0: nothing may be touched). Touches are blocked until `delay` seconds
    /// have passed; a new step cancels the previous step's pending delay. A flag the step writes
    /// is written here (the home screen's last step when its guide has walked in).
    void showNewbie(const std::string& sceneName, int index, const engine::Rect& area, bool showMascot,
                    const std::string& voice, float delay);

    /// Hides the step's pictures; the mascot stays as it is and touches are still filtered.
    void hide();
    /// False lets every touch through once the step is ready, until the next step.
    void enableTouch(bool enabled) { _touchEnabled = enabled; }
    int getCurrentIndex() const { return _currentIndex; }
    /// Whether the step's pictures are shown (the content node's visibility, not the layer's).
    bool isVisible() const;

    /// The touch filter. Never claims a touch (always false); blocks one by stopping the event's
    /// propagation: every touch while the step is not ready, and once it is ready every touch
    /// outside a non-empty area, or every touch when the area is 0 x 0.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // --- Inspection ---------------------------------------------------------------------------
    engine::Layer* getContent() const { return _content; }
    /// Null when the mascot's files are missing.
    engine::SkeletonAnimation* getMascot() const { return _mascot; }
    bool isReady() const { return _ready; }
    bool isTouchEnabled() const { return _touchEnabled; }
    const std::string& getSceneName() const { return _sceneName; }
    /// The clickable area with its lower-left origin.
    const engine::Rect& getClickableArea() const { return _area; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    NewbieLayer() = default;

private:
    /// Adds the step's guide, hand and picture and writes its flag, by the step table.
    void addStepPictures(const newbie::NewbieStep& step, const engine::Vec2& centre);
    /// True when the guide was added.
    bool addGuide(newbie::Guide move, const engine::Vec2& centre, const newbie::NewbieStep& step);
    void addHand(const newbie::NewbieStep& step, const engine::Vec2& centre);
    void addPulse(newbie::Pulse picture, const engine::Vec2& centre);
    /// A Spine node of the two files at scale 1.0, then scaled, looping `animation` on track 0,
    /// tagged and added to the content node; null when a file is missing.
    engine::SkeletonAnimation* addSkeleton(const char* json, const char* atlas, float scale, int z,
                                           const engine::Vec2& position, const char* animation);
    void talk(float delay);

    engine::Layer* _content = nullptr;
    engine::SkeletonAnimation* _mascot = nullptr;
    bool _touchEnabled = true;
    bool _ready = false;
    std::string _sceneName;
    int _currentIndex = 0;
    engine::Rect _area;
    bool _showMascot = true;
    std::string _voice;
    float _delay = 0.f;
};

/// Sets the `dataNewbie` flag of the signed-in child's record to "1" and saves the record; the
/// full write also refreshes the star count and uploads the record. A record that is not loaded
/// is left alone (logged).
void writeNewbieFlag(const std::string& key, newbie::Write write);
