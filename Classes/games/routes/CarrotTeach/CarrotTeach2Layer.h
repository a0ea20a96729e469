#pragma once

#include "games/routes/CarrotTeach/CarrotTeachLayer.h"

/// The tutorial of play type 1 with poison carrots: the overlay lays and retraces the route, then the hand
/// shows the whole route until the child draws.
class CarrotTeach2Layer : public CarrotTeachLayer {
public:
    static CarrotTeach2Layer* create() { return engine::createWithInit<CarrotTeach2Layer>(); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CarrotTeach2Layer() : CarrotTeachLayer("teach2List.plist", 1, "audio/g01_voice_story_1.mp3") {}
    void creatNextUI() override;
};
