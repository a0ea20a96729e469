#pragma once

#include "games/routes/CarrotTeach/CarrotTeachLayer.h"

/// The tutorial of play type 1 without poison carrots: voices point out two carrots, the hand
/// shows row 1, and two hints follow the child's drawing at tiles (1, 4) and (2, 4).
class CarrotTeach1Layer : public CarrotTeachLayer {
public:
    static CarrotTeach1Layer* create() { return engine::createWithInit<CarrotTeach1Layer>(); }
    /// After every drawing step: stops the hand; at tile 13 or 22 plays that tile's hint.
    void teachStageTwo(int tile);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CarrotTeach1Layer();
    void creatNextUI() override;
    void afterDrawingStep(int tile) override { teachStageTwo(tile); }

private:
    void pulse(std::size_t carrot);
    void showDiagonal();
};
