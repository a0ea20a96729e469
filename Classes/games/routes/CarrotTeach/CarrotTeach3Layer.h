#pragma once

#include "games/routes/CarrotTeach/CarrotTeachLayer.h"

/// The tutorial of play type 2 (unit pictures): the overlay lays and retraces the route, then the hand
/// shows the whole route until the child draws.
class CarrotTeach3Layer : public CarrotTeachLayer {
public:
    static CarrotTeach3Layer* create() { return engine::createWithInit<CarrotTeach3Layer>(); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CarrotTeach3Layer() : CarrotTeachLayer("teach2List.plist", 2, "audio/g01_voice_story_3.mp3") {}
    void creatNextUI() override;
};
