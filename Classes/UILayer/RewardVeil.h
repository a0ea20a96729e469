#pragma once

#include <rapidjson/document.h>

#include "engine/Geometry.h"

namespace engine {
class Node;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

/// The full-screen veil of the month scene's reward animations (a pet won, the end of a school
/// month) and the tables that say what each reward shows, for how long, and what a won pet
/// writes into the user record. Main thread only.
namespace reward {

/// Tag and z-order on the veil of the pet or month animation, and of pet 1's light.
constexpr int kShowTag = 150;
constexpr int kShowZ = 6;
constexpr int kLightTag = 100;
constexpr int kLightZ = 5;
/// z-order of the veil on the month scene.
constexpr int kVeilZ = 200;
/// Where a flying pet lands: the pet button of the stage map.
constexpr float kPetButtonX = 110.f;
constexpr float kPetButtonY = 110.f;

/// One animation on the veil.
struct Show {
    const char* json;
    const char* atlas;
    float nodeScale;
    const char* animation;
    bool loop;
    /// Height of the animation's place as a share of the screen height.
    float heightShare;
};

/// The arrival of pet 1..4; null otherwise.
const Show* petShow(int pet);
/// The animation of month-end event 5..16 (the month's pet for 5, 9 and 13); null otherwise.
const Show* endShow(int event);
/// The pet a month-end event shows again (2, 3, 4 for events 5, 9, 13), else 0.
int endPet(int event);
/// Seconds the veil of month-end event 5..16 stays up; 0 outside.
float endDuration(int event);
/// Spoken congratulations of a month-end event: 3 the three-clip queue, 1 the end of the year
/// clip, 0 none.
int endVoices(int event);
/// Seconds from the call to the pet's flight into the corner (pets 1..4), 0 outside.
float petFlightAt(int pet);
/// Seconds from the flight to the record write and the veil's end.
constexpr float kAfterFlight = 2.0f;
/// Seconds of pet 1's light before the flight begins, after its first second.
constexpr float kLightLead = 1.0f;

/// A new veil over `parent` covering `size`, at its centre and z-order 200: a button without a
/// click handler, so it swallows every touch under it.
engine::ui::Button* putUp(engine::Node* parent, const engine::Size& size);
/// The animation of `show` on the veil at (0.5 W, heightShare H), tagged and ordered as the
/// pet or month animation; null, with a log line, when its files are missing.
engine::SkeletonAnimation* addShow(engine::Node* veil, const Show& show, const engine::Size& size, int tag = kShowTag,
                                   int z = kShowZ);

/// Writes a won pet into the record: the starter items (food 1 and toy 1 plus 10) for pets 2..4
/// while pet 2 is not owned, then the states of pet 1 up to `pet` as "1". False, and nothing
/// written, outside 1..4.
bool grantPet(rapidjson::Document& doc, int pet);

}  // namespace reward
