/*
 * Plays a three-stage flight: the star swells and turns at its start with sparkles, grows on
 * without them, then curves into a slot that has begun to pulse. runRightAction builds the
 * sequence around a slot index taken at launch, and land stops the pulse, advances the counter and
 * releases the shield. The pulse depends on slot tags, which the constructor asks StarBar to set.
 */
#include "StarLayer2.h"

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

float randomSigned() {
    return engine::random::floatMinus1To1();
}

// +1 or -1 by the sign of a fresh draw in [-1, 1).
float randomSign() {
    // A draw of exactly 0 counts as negative, so the result is never 0.
    return randomSigned() > 0.f ? 1.f : -1.f;
}

}  // namespace

// The z values stack slot, flying star, filled star and burst from back to front. Designated
// initializers must keep the order of the fields in Layering.
StarLayer2::StarLayer2()
    : StarBar(Layering{.slotZ = kSlotZ,
                       .slotTagBase = kSlotTagBase,
                       .flyingStarZ = kFlyingStarZ,
                       .burstZ = kBurstZ,
                       .filledStarZ = kFilledStarZ}) {}

StarLayer2::~StarLayer2() = default;

StarLayer2* StarLayer2::create(const Vec2& centre, int count) {
    return engine::createWithInit<StarLayer2>(centre, count);
}

bool StarLayer2::init(const Vec2& centre, int count) {
    return initBar(centre, count);
}

float StarLayer2::sparkleInterval(int slot) {
    // Later slots sparkle more densely: slot 0 gives 0.07, slot 1 0.043 and slot 2 0.016. From
    // slot 3 on the formula falls below zero (-0.011) and is held at 0.
    float interval = 0.07f - 0.027f * static_cast<float>(slot);
    return interval > 0.f ? interval : 0.f;
}

void StarLayer2::runRightAction() {
    if (m_currentStar >= m_starCount) return;
    AudioGlobal::getInstance()->playEffect(kFlightSound, false, false);

    // The pulse and the landing both use this copy, so they stay on one slot even if
    // runWrongAction moves the counter in mid-flight.
    const int slot = m_currentStar;
    const Vec2 start(0.f, -100.f);
    const Vec2 target = slotPosition(slot);

    engine::BezierConfig path;
    path.endPosition = target;
    const float side = randomSigned() > 0.f ? 300.f : -300.f;
    const float firstX = side + randomSigned() * 100.f;
    path.controlPoint_1 = Vec2(firstX, randomSigned() * 40.f + 50.f);
    const float secondX = path.controlPoint_1.x + randomSigned() * 40.f;
    path.controlPoint_2 = Vec2(secondX, randomSigned() * 40.f + 50.f);
    const float g = randomSign();
    const float interval = sparkleInterval(slot);

    m_flyStar->setScale(0.6f);
    m_flyStar->setPosition(start);
    // The stages last 0.5, 0.8 and 0.7 s, and g gives all three turns the same sign: 60 + 50 + 180
    // = 290 degrees one way. The sparkle timer stops after the first stage, so land has no timer
    // to stop.
    m_flyStar->runAction(engine::Sequence::create(
        engine::CallFunc::create([this, interval] {
            m_touchShield->setEnabled(true);
            schedule([this](float dt) { flash(dt); }, interval, kFlashKey);
        }),
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.9f), engine::RotateBy::create(0.5f, 60.f * g)),
        engine::CallFunc::create([this] { unschedule(kFlashKey); }),
        engine::Spawn::create(engine::RotateBy::create(0.8f, 50.f * g), engine::ScaleTo::create(0.8f, 1.0f)),
        engine::CallFunc::create([this, slot] {
            if (engine::Node* slotSprite = getChildByTag(kSlotTagBase + slot))
                slotSprite->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::ScaleTo::create(0.15f, 0.46f, 0.54f),
                                             engine::ScaleTo::create(0.15f, 0.54f, 0.46f))));
        }),
        engine::Spawn::create(
            engine::BezierTo::create(0.7f, path),
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.5f), engine::ScaleTo::create(0.2f, 0.f)),
            engine::RotateBy::create(0.7f, 180.f * g)),
        engine::CallFunc::create([this, slot, target] { land(slot, target); })));
}

void StarLayer2::land(int slot, const Vec2& target) {
    showLanding(target);
    if (engine::Node* slotSprite = getChildByTag(kSlotTagBase + slot)) {
        // The pulse repeats forever and can be caught anywhere between 0.46 and 0.54, so it is
        // ended here and the even scale put back.
        slotSprite->stopAllActions();
        slotSprite->setScale(0.5f);
    }
    ++m_currentStar;
    m_touchShield->setEnabled(false);
}

void StarLayer2::flash(float) {
    engine::Sprite* sparkle = addSparkle();
    if (!sparkle) return;

    const float sideways = randomSigned() * 100.f;
    // Signed, so in spite of the name sparkles leave upwards as well as downwards.
    const float downwards = randomSigned() * -100.f;
    const Vec2 direction = Vec2(sideways, downwards).getNormalized();
    const float u = engine::random::float01();
    const float size = u * 0.1f + 0.2f;
    // t1 and t2 stay within 0.2 either way, so the durations 0.3 + t1 and 0.4 + t2 remain
    // positive. A sparkle lives between 1.0 and 1.8 s.
    const float t1 = randomSigned() * 0.2f;
    const float t2 = randomSigned() * 0.2f;
    const float h = randomSign();
    const float reach = 150.f + randomSigned() * 50.f;

    sparkle->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, size),
                              engine::MoveBy::create(0.2f, direction * 20.f)),
        engine::EaseOut::create(engine::Spawn::create(engine::MoveBy::create(0.5f, direction * reach),
                                                      engine::RotateBy::create(0.5f, 30.f * h * u)),
                                3.0f),
        engine::Spawn::create(engine::RotateBy::create(0.3f + t1, 30.f * h),
                              engine::ScaleTo::create(0.3f + t1, size + 0.1f)),
        engine::MoveTo::create(0.4f + t2, slotPosition(m_currentStar)), engine::RemoveSelf::create()));
}

void StarLayer2::resetStar() {
    clearSlots();
}
