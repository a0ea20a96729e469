#pragma once

#include "StarBar.h"

/// A livelier star bar: the star swells and turns where it starts, the target slot pulses, then
/// the star flies into it (2.0 s in all) with sparkles that gather at the slot. It has only the
/// slot counter. Same pictures, sounds, burst and slot row as StarLayer1. Main thread only.
class StarLayer2 : public StarBar {
public:
    /// Tag of slot i's empty-slot sprite: kSlotTagBase + i.
    static constexpr int kSlotTagBase = 1000;
    static constexpr int kSlotZ = 1;
    static constexpr int kFlyingStarZ = 2;
    static constexpr int kFilledStarZ = 4;
    static constexpr int kBurstZ = 10;

    /// A bar of `count` slots centred on `centre`, or null when a picture or the burst cannot
    /// be loaded.
    static StarLayer2* create(const engine::Vec2& centre, int count);
    ~StarLayer2() override;

    using engine::Layer::init;
    bool init(const engine::Vec2& centre, int count);

    /// Flies a star into the current slot; nothing when every slot is used.
    void runRightAction();
    /// One sparkle at the flying star (the sparkle timer; dt unused).
    void flash(float dt);
    /// The slot counter back to 0 and the landed stars removed.
    void resetStar();
    /// Index of the next slot: right and wrong answers counted, right ones on landing.
    int getCurrentStar() const { return m_currentStar; }

    /// Seconds between sparkles in a flight towards slot k: 0.07 - 0.027 k, 0 (every frame) at most.
    static float sparkleInterval(int slot);

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StarLayer2();

private:
    void land(int slot, const engine::Vec2& target);
};
