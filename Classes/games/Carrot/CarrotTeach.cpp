/*
 * Maps a play type to a tutorial kind and answers requests for its overlay, at present with
 * nullptr for every kind, so callers must cope with null.
 */
#include "games/Carrot/CarrotTeach.h"

#include "engine/Layer.h"
#include "engine/Log.h"

// firstLevelPoisonNum matters only for play type 1: 0 gives Teach1, any other number Teach2.
CarrotTeachKind carrotTeachFor(int playType, int firstLevelPoisonNum) {
    switch (playType) {
        case 1: return firstLevelPoisonNum == 0 ? CarrotTeachKind::Teach1 : CarrotTeachKind::Teach2;
        case 2: return CarrotTeachKind::Teach3;
        case 4: return CarrotTeachKind::Teach4;
        default: return CarrotTeachKind::None;
    }
}

// The overlays' classes fill this in; until then no kind has one.
engine::Layer* createCarrotTeach(CarrotTeachKind kind, int pictureSet) {
    if (kind == CarrotTeachKind::None) return nullptr;
    engine::log("CarrotLayer: tutorial overlay %d (picture set %d) is not in this build", static_cast<int>(kind),
                pictureSet);
    return nullptr;
}
