/*
 * Flies a star from the parked height into the current slot, in one action sequence that also
 * drives the shield and the sparkle timer. runRightAction fixes the path and target, the first
 * step switches shield and timer on, and land switches both off and advances the counters. flash
 * runs on that timer and gives each sparkle its own short life.
 */
#include "StarLayer1.h"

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

// An odd draw from 1..100 picks the first value, an even one the second.
float oddOrEven(float odd, float even) {
    return engine::random::uniformInt(1, 100) % 2 == 1 ? odd : even;
}

}  // namespace

// With the default Layering the slots carry no tags and share z 0 with the flying and filled
// stars.
StarLayer1::StarLayer1() : StarBar(Layering{}) {}

StarLayer1::~StarLayer1() = default;

StarLayer1* StarLayer1::create(const Vec2& centre, int count) {
    return engine::createWithInit<StarLayer1>(centre, count);
}

bool StarLayer1::init(const Vec2& centre, int count) {
    m_rightStar = 0;
    return initBar(centre, count);
}

void StarLayer1::runRightAction() {
    if (m_currentStar >= m_starCount) return;
    AudioGlobal::getInstance()->playEffect(kFlightSound, false, false);

    const Vec2 start(randomSigned() * 20.f - 250.f, kParkedY);
    const Vec2 target = slotPosition(m_currentStar);

    engine::BezierConfig path;
    // The curve stops 50 below the slot; the closing MoveTo covers the rest while the star shrinks
    // to nothing.
    path.endPosition = target + Vec2(0.f, -50.f);
    // Both control points lie on the same side, the first 500 to 700 out and the second within 40
    // of it, so the star swings wide one way.
    const float side = oddOrEven(600.f, -600.f);
    const float firstX = side + randomSigned() * 100.f;
    path.controlPoint_1 = Vec2(firstX, randomSigned() * 40.f - 100.f);
    const float secondX = path.controlPoint_1.x + randomSigned() * 40.f;
    path.controlPoint_2 = Vec2(secondX, randomSigned() * 40.f - 100.f);
    const float turn = oddOrEven(180.f, -180.f);

    m_flyStar->setScale(0.6f);
    m_flyStar->setPosition(start);
    // The two scalings last 0.7 + 0.3 = 1.0 s, as long as the curve and the turn beside them.
    m_flyStar->runAction(engine::Sequence::create(
        engine::CallFunc::create([this] {
            m_touchShield->setEnabled(true);
            schedule([this](float dt) { flash(dt); }, 0.05f, kFlashKey);
        }),
        engine::Spawn::create(engine::BezierTo::create(1.0f, path),
                              engine::Sequence::create(engine::ScaleTo::create(0.7f, 1.0f),
                                                       engine::ScaleTo::create(0.3f, 0.7f)),
                              engine::RotateBy::create(1.0f, turn)),
        engine::Spawn::create(engine::MoveTo::create(0.2f, target), engine::ScaleTo::create(0.2f, 0.f)),
        engine::CallFunc::create([this, target] { land(target); })));
}

void StarLayer1::land(const Vec2& target) {
    showLanding(target);
    ++m_currentStar;
    ++m_rightStar;
    unschedule(kFlashKey);
    m_touchShield->setEnabled(false);
}

void StarLayer1::flash(float) {
    engine::Sprite* sparkle = addSparkle();
    if (!sparkle) return;

    const float sideways = randomSigned() * 100.f;
    // u is not negative, so the vector never points upwards. Normalizing it leaves the distance to
    // the moves: 20 + 150 + 10 = 180 in 0.7 s.
    const float u = engine::random::float01();
    const Vec2 direction = Vec2(sideways, u * -100.f).getNormalized();
    const float size = engine::random::float01() * 0.1f + 0.2f;

    sparkle->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.1f, size),
                              engine::MoveBy::create(0.1f, direction * 20.f)),
        engine::MoveBy::create(0.5f, direction * 150.f),
        engine::Spawn::create(engine::FadeOut::create(0.1f), engine::MoveBy::create(0.1f, direction * 10.f)),
        engine::RemoveSelf::create()));
}

void StarLayer1::resetStar() {
    clearSlots();
    m_rightStar = 0;
}
