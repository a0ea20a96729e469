#pragma once

#include "StarBar.h"

/// The row of star slots a mini-game shows during a round. A right answer flies a star into the
/// current slot (1.2 s, with sparkles, two sounds and a burst); a wrong one skips the slot. The
/// counters change on landing for a right answer and at once for a wrong one. While a star flies
/// a full-screen shield under the bar swallows touches. Main thread only.
class StarLayer1 : public StarBar {
public:
    /// A bar of `count` slots centred on `centre` (layer coordinates), or null when a picture
    /// or the burst animation cannot be loaded.
    static StarLayer1* create(const engine::Vec2& centre, int count);
    ~StarLayer1() override;

    using engine::Layer::init;
    bool init(const engine::Vec2& centre, int count);

    /// Flies a star into the current slot; nothing when every slot is used.
    void runRightAction();
    /// One sparkle at the flying star (the sparkle timer; dt unused).
    void flash(float dt);
    /// Both counters back to 0 and the landed stars removed; a flight under way goes on.
    void resetStar();
    /// Index of the next slot: right and wrong answers counted.
    int getCurrentStar() const { return m_currentStar; }
    /// Stars that have landed.
    int getCurrentRightStar() const { return m_rightStar; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StarLayer1();

private:
    void land(const engine::Vec2& target);

    int m_rightStar = 0;
};
