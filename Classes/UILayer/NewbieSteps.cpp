/*
 * Builds the tutorial's two tables and looks rows up in them by scene name and index. steps() and
 * requests() each build their table on first use and keep it, and findStep and findRequest share
 * one search over them. requestArea then combines a request row with the caller's Place to get the
 * area's centre and size. A step needs a row in both tables: without a request showStep refuses
 * it, and without a step row it has no pictures and writes no flag.
 */
#include "UILayer/NewbieSteps.h"

namespace newbie {

namespace {

// Distance from the area's centre down to the hand: for a centre at y = 90 the hand sits at y =
// 10.
constexpr float kHandDrop = 80.f;
constexpr float kClothHandDrop = 100.f;

// A row that draws nothing and writes nothing; the step then consists of its request alone: area,
// mascot, voice and delay.
NewbieStep plain(const char* scene, int index) {
    return {scene, index, Guide::None, Hand::None, 0.f, Pulse::None, nullptr, Write::None};
}
NewbieStep click(const char* scene, int index, float drop = kHandDrop) {
    return {scene, index, Guide::None, Hand::Click, drop, Pulse::None, nullptr, Write::None};
}
// The write mode defaults to Full, so a row that should only save locally has to say so, as
// PetGame step 3 does.
NewbieStep flag(const char* scene, int index, const char* key, Write write = Write::Full) {
    return {scene, index, Guide::None, Hand::None, 0.f, Pulse::None, key, write};
}
NewbieStep guide(const char* scene, int index, Guide move) {
    return {scene, index, move, Hand::None, 0.f, Pulse::None, nullptr, Write::None};
}
NewbieStep pulse(const char* scene, int index, Pulse picture) {
    return {scene, index, Guide::None, Hand::None, 0.f, picture, nullptr, Write::None};
}

// Rows that combine several effects are written out in full, since each helper above sets a single
// one. The field order must follow NewbieStep.
std::vector<NewbieStep> buildSteps() {
    std::vector<NewbieStep> rows = {
        guide("LodingLayer", 1, Guide::WalkIn),
        guide("LodingLayer", 2, Guide::Stand),
        {"LodingLayer", 3, Guide::Stand, Hand::Click, kHandDrop, Pulse::None, nullptr, Write::None},
        // The flag is written when the guide has walked into the area.
        {"LodingLayer", 4, Guide::WalkOff, Hand::None, 0.f, Pulse::None, "newbieState_1", Write::Full},
        plain("StageLayer", 1),
        click("StageLayer", 2),
        flag("StageLayer", 3, "newbieState_2"),
        flag("SettleAccountsLayer", 1, "newbieState_3"),
        {"MainLayer", 1, Guide::None, Hand::Click, kHandDrop, Pulse::None, "newbieState_4", Write::Full},
        click("MainLayer", 2),
        click("MainLayer", 3),
        click("MainLayer", 4),
        click("PetScene", 1),
        click("PetScene", 2),
        click("PetScene", 3),
        plain("PetScene", 4),
        {"PetScene", 5, Guide::None, Hand::PetSwipe, kHandDrop, Pulse::None, nullptr, Write::None},
        flag("PetScene", 6, "newbieState_5"),
        pulse("ClothScene", 1, Pulse::Dress),
        plain("ClothScene", 2),
        plain("ClothScene", 3),
        {"ClothScene", 4, Guide::None, Hand::ClothSwipe, kClothHandDrop, Pulse::None, nullptr, Write::None},
        click("ClothScene", 5, kClothHandDrop),
        flag("ClothScene", 6, "newbieState_6"),
        pulse("PetGame", 1, Pulse::GameEntry),
        click("PetGame", 2),
        flag("PetGame", 3, "newbieState_7", Write::SaveOnly),
    };
    return rows;
}

// x and y are the centre of the area, not its corner, and their meaning depends on the anchor. A
// size of 0 x 0 makes the overlay block every touch once the step is ready.
NewbieRequest at(const char* scene, int index, float x, float y, float w, float h, bool mascot,
                 const char* voice, float delay, Anchor anchor = Anchor::Fixed) {
    return {scene, index, anchor, engine::Vec2(x, y), engine::Size(w, h), mascot, voice, delay};
}

// Row order does not matter to the search, so the PetScene and ClothScene rows may be interleaved.
// The MapPoint rows carry (0, 0) because requestArea replaces their point.
std::vector<NewbieRequest> buildRequests() {
    const Anchor home = Anchor::HomeScreen;
    const Anchor map = Anchor::MapPoint;
    const Anchor left = Anchor::ScreenLeft;
    const Anchor corner = Anchor::ScreenLowerLeft;
    std::vector<NewbieRequest> rows = {
        at("LodingLayer", 1, -350, 90, 0, 0, false, "", 0.f, home),
        at("LodingLayer", 2, -350, 90, 0, 0, true, "voice_tutorial_1", 8.f, home),
        at("LodingLayer", 3, -350, 90, 270, 270, true, "voice_tutorial_2", 5.f, home),
        at("LodingLayer", 4, -350, 90, 0, 0, false, "", 0.f, home),
        at("StageLayer", 1, 0, 0, 0, 0, false, "voice_tutorial_3", 3.f, map),
        at("StageLayer", 2, 0, 0, 100, 100, false, "voice_tutorial_4", 4.f, map),
        at("StageLayer", 3, 0, 0, 0, 0, false, "", 0.f, map),
        at("SettleAccountsLayer", 1, 0, 0, 0, 0, false, "voice_tutorial_5", 5.f),
        at("MainLayer", 1, 110, 110, 130, 130, false, "voice_tutorial_6", 6.f, corner),
        at("MainLayer", 2, 110, 110, 130, 130, false, "", 0.f, corner),
        at("MainLayer", 3, 110, 110, 130, 130, false, "", 0.f, corner),
        at("MainLayer", 4, 110, 110, 130, 130, false, "", 0.f, corner),
        at("PetScene", 1, 0, -90, 0, 0, true, "voice_tutorial_7", 6.f),
        at("ClothScene", 1, 350, 12, 180, 360, false, "", 0.f),
        at("PetScene", 2, 45, 72, 90, 90, true, "voice_tutorial_8", 4.f, left),
        at("PetScene", 3, 64, 136, 80, 90, true, "voice_tutorial_9", 4.f, left),
        at("PetScene", 4, 0, 0, 0, 0, true, "voice_tutorial_10", 4.f),
        at("PetScene", 5, 64, 136, 80, 90, true, "", 0.f, left),
        at("PetScene", 6, 0, 0, 0, 0, true, "voice_tutorial_11", 4.f),
        at("PetGame", 1, -253, 132, 203, 166, false, "voice_tutorial_15", 3.f),
        at("PetGame", 2, 0, 0, 175, 175, false, "", 0.f),
        at("PetGame", 3, 0, 0, 0, 0, false, "", 0.f),
        at("ClothScene", 2, 0, 0, 0, 0, true, "voice_tutorial_12", 4.f),
        at("ClothScene", 3, 0, 0, 0, 0, true, "voice_tutorial_13", 7.f),
        at("ClothScene", 4, 118, 123, 100, 100, true, "", 0.f),
        at("ClothScene", 5, 200, -272, 140, 56, true, "voice_tutorial_14", 2.f),
        at("ClothScene", 6, 0, 0, 0, 0, false, "", 0.f),
    };
    return rows;
}

template <class Row>
const Row* findIn(const std::vector<Row>& rows, const std::string& scene, int index) {
    // Compares the text of the scene name, not the pointer, and returns the first match, so a
    // duplicate row further down would never be reached.
    for (const Row& row : rows)
        if (row.index == index && scene == row.scene) return &row;
    return nullptr;
}

}  // namespace

const std::vector<NewbieStep>& steps() {
    // Built once, on the first call, and const from then on, so the row pointers that findStep
    // returns stay valid for the rest of the run.
    static const std::vector<NewbieStep> kSteps = buildSteps();
    return kSteps;
}

const NewbieStep* findStep(const std::string& scene, int index) {
    return findIn(steps(), scene, index);
}

const std::vector<NewbieRequest>& requests() {
    static const std::vector<NewbieRequest> kRequests = buildRequests();
    return kRequests;
}

const NewbieRequest* findRequest(const std::string& scene, int index) {
    return findIn(requests(), scene, index);
}

engine::Rect requestArea(const NewbieRequest& request, const Place& place) {
    engine::Vec2 centre = request.point;
    switch (request.anchor) {
        case Anchor::Fixed:
            break;
        case Anchor::HomeScreen:
            // A home screen shifted by 100 moves the centre from x = -350 to x = -450.
            centre.x -= place.homeOffset;
            break;
        case Anchor::ScreenLeft:
            // Turns a distance from the left edge into one from the centre: with a width of 1136,
            // x = 45 becomes 45 - 568 = -523.
            centre.x += -place.screen.width / 2.f;
            break;
        case Anchor::ScreenLowerLeft:
            // On a 1136 x 640 screen the point (110, 110) becomes (110 - 568, 110 - 320) = (-458,
            // -210).
            centre.x += -place.screen.width / 2.f;
            centre.y += -place.screen.height / 2.f;
            break;
        case Anchor::MapPoint:
            // Already relative to the screen centre, so the row's own point is dropped and nothing
            // is added.
            centre = place.mapPoint;
            break;
    }
    // The origin holds the centre here; showNewbie subtracts half the size itself, so doing it
    // here as well would shift the area twice.
    return engine::Rect(centre.x, centre.y, request.size.width, request.size.height);
}

}  // namespace newbie
