#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"

/// The two tables of the tutorial overlay: what each step of each screen's tutorial draws and
/// which flag it writes (`NewbieStep`), and how each screen asks for its steps (`NewbieRequest`:
/// area, mascot, voice, delay). Plain data, readable without a scene.
namespace newbie {

/// The walking guide of a step.
enum class Guide {
    None,
    WalkIn,   // from (cx - 300, cy - 200) to (cx, cy - 200) in 1.0 s
    Stand,    // at (cx, cy - 200)
    WalkOff,  // from (cx, cy - 200) into the area's centre, shrinking to nothing in 1.0 s
};

/// The pointing hand of a step.
enum class Hand {
    None,
    Click,       // tapping at (cx, cy - drop)
    PetSwipe,    // pet home: moves from its place to the item bar and rubs, forever
    ClothSwipe,  // dressing room: moves from its place to the wardrobe, forever
};

/// The pulsing picture of a step.
enum class Pulse { None, Dress, GameEntry };

/// How a step's flag is written.
enum class Write {
    None,
    Full,      // set "1", save the record, refresh the star count, upload the record
    SaveOnly,  // set "1", save the record
};

/// One row of the step table.
struct NewbieStep {
    const char* scene;
    int index;
    Guide guide;
    Hand hand;
    float handDrop;  // the hand sits this far below the area's centre
    Pulse pulse;
    const char* flag;  // key of `dataNewbie`, or null
    Write write;
};

/// The step of the table, or null for a scene name or index it does not list.
const NewbieStep* findStep(const std::string& scene, int index);
const std::vector<NewbieStep>& steps();

/// Where a requested step's area centre comes from.
enum class Anchor {
    Fixed,            // the row's point
    HomeScreen,       // (x - the home screen's offset, y)
    ScreenLeft,       // (-W/2 + x, y)
    ScreenLowerLeft,  // (-W/2 + x, -H/2 + y)
    MapPoint,         // a point of the stage map that the caller gives
};

/// One row of the request table: how a screen asks for one step.
struct NewbieRequest {
    const char* scene;
    int index;
    Anchor anchor;
    engine::Vec2 point;
    engine::Size size;
    bool mascot;
    const char* voice;
    float delay;
};

/// What only the calling screen knows: the home screen's horizontal offset, its stored screen
/// size (W x H) and, for the stage map, the point of the map the step is about, in the overlay's
/// coordinates (relative to the screen centre: `overlay->convertToNodeSpace(worldPoint)`).
struct Place {
    float homeOffset = 0.f;
    engine::Size screen;
    engine::Vec2 mapPoint;
};

/// The request of the table, or null when no screen asks for that step.
const NewbieRequest* findRequest(const std::string& scene, int index);
const std::vector<NewbieRequest>& requests();

/// The area of a request as `showNewbie` takes it: origin the centre, then width and height.
engine::Rect requestArea(const NewbieRequest& request, const Place& place);

}  // namespace newbie
