#pragma once

#include "games/routes/CarrotTeach/CarrotTeachLayer.h"

/// The tutorial of play type 4 (counting down): the overlay lays and retraces the route, then the hand
/// shows the whole route until the child draws.
class CarrotTeach4Layer : public CarrotTeachLayer {
public:
    static CarrotTeach4Layer* create() { return engine::createWithInit<CarrotTeach4Layer>(); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CarrotTeach4Layer() : CarrotTeachLayer("teach3List.plist", 4, "audio/g01_voice_story_2.mp3") {}
    void creatNextUI() override;
};
