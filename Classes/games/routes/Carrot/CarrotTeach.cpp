/*
 * Picks the tutorial for a round and builds its overlay in two steps: the play type and first
 * level's poison count give a kind, and the kind gives a layer.
 */
#include "games/routes/Carrot/CarrotTeach.h"

#include "engine/Layer.h"
#include "engine/Log.h"
#include "games/routes/CarrotTeach/CarrotTeach1Layer.h"
#include "games/routes/CarrotTeach/CarrotTeach2Layer.h"
#include "games/routes/CarrotTeach/CarrotTeach3Layer.h"
#include "games/routes/CarrotTeach/CarrotTeach4Layer.h"

CarrotTeachKind carrotTeachFor(int playType, int firstLevelPoisonNum) {
    switch (playType) {
        // Only play type 1 looks at the poison count: 0 gives Teach1, 3 gives Teach2.
        case 1: return firstLevelPoisonNum == 0 ? CarrotTeachKind::Teach1 : CarrotTeachKind::Teach2;
        case 2: return CarrotTeachKind::Teach3;
        case 4: return CarrotTeachKind::Teach4;
        // Play type 3 lands here too, so it gets no tutorial.
        default: return CarrotTeachKind::None;
    }
}

engine::Layer* createCarrotTeach(CarrotTeachKind kind, int pictureSet) {
    CarrotTeachLayer* overlay = nullptr;
    switch (kind) {
        case CarrotTeachKind::Teach1: overlay = CarrotTeach1Layer::create(); break;
        case CarrotTeachKind::Teach2: overlay = CarrotTeach2Layer::create(); break;
        case CarrotTeachKind::Teach3: overlay = CarrotTeach3Layer::create(); break;
        case CarrotTeachKind::Teach4: overlay = CarrotTeach4Layer::create(); break;
        // Returns before the null check, so a round without a tutorial isn't logged as a failure.
        case CarrotTeachKind::None: return nullptr;
    }
    if (!overlay) {
        engine::log("CarrotLayer: tutorial overlay %d could not be made", static_cast<int>(kind));
        return nullptr;
    }
    // The overlay starts 1000 units below its parent's origin.
    overlay->setPosition(0.f, -1000.f);
    overlay->getResource(pictureSet);
    return overlay;
}
