/*
 * Shows a row of star slots and animates a star into the current one. init() builds the nodes
 * once; the flying star and the burst are then reused for each flight, while sparkles and filled
 * stars are created as needed. runRightAction() chains the flight as one action sequence that
 * starts the sparkle timer and ends in land(), where the counters advance and the timer and shield
 * go off again. runWrongAction() only moves the slot index on.
 */
#include "Utilities/StarLayer1.h"

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;

const engine::Color3B StarLayer1::starFlashColors[6] = {
    {255, 105, 0}, {255, 229, 70}, {201, 221, 0}, {38, 190, 234}, {124, 53, 131}, {255, 163, 186},
};

namespace {

float randomSigned() {
    return engine::random::floatMinus1To1();
}

// An odd draw from 1..100 picks the first value, an even one the second.
float oddOrEven(float odd, float even) {
    // Half of the numbers from 1 to 100 are odd, so both values are equally likely.
    return engine::random::uniformInt(1, 100) % 2 == 1 ? odd : even;
}

}  // namespace

StarLayer1::StarLayer1() = default;

StarLayer1::~StarLayer1() = default;

StarLayer1* StarLayer1::create(const Vec2& centre, int count) {
    return engine::createWithInit<StarLayer1>(centre, count);
}

bool StarLayer1::init(const Vec2& centre, int count) {
    if (!engine::Layer::init()) return false;
    // slotPosition() reads the centre and the count, so both are set before the slots are placed
    // below.
    m_centre = centre;
    m_starCount = count;
    m_currentStar = 0;
    m_rightStar = 0;

    m_touchShield = engine::ui::Button::create(kShieldPicture);
    if (!m_touchShield) return false;
    m_touchShield->setScale(100.f);
    addChild(m_touchShield, -1);
    // The shield stays off between flights; the first step of a flight enables it and land()
    // disables it.
    m_touchShield->setEnabled(false);

    for (int i = 0; i < count; ++i) {
        engine::Sprite* slot = engine::Sprite::create(kEmptySlotPicture);
        if (!slot) return false;
        slot->setPosition(slotPosition(i));
        slot->setScale(0.5f);
        addChild(slot);
    }

    m_flyStar = engine::Sprite::create(kFlyingStarPicture);
    if (!m_flyStar) return false;
    m_flyStar->setPosition(Vec2(0.f, kParkedY));
    addChild(m_flyStar);

    m_burst = engine::SkeletonAnimation::createWithJsonFile(kBurstJson, kBurstAtlas, 1.0f);
    if (!m_burst) return false;
    m_burst->setScale(0.35f);
    m_burst->setPosition(Vec2(0.f, kParkedY));
    addChild(m_burst, 10);
    m_burst->setVisible(false);
    return true;
}

Vec2 StarLayer1::slotPosition(int index) const {
    // The halving is in whole numbers. Five slots start 2 * 60 = 120 left of the centre and end
    // 120 right of it; four start 3 / 2 = 1 spacing left, giving offsets -60, 0, 60 and 120.
    // Dividing as floats would shift every row with an even count.
    return Vec2(m_centre.x - kSlotSpacing * static_cast<float>((m_starCount - 1) / 2) +
                    kSlotSpacing * static_cast<float>(index),
                m_centre.y);
}

void StarLayer1::runRightAction() {
    // Skipped slots can take the index past the count, hence >= and not ==.
    if (m_currentStar >= m_starCount) return;
    AudioGlobal::getInstance()->playEffect(kFlightSound, false, false);

    const Vec2 start(randomSigned() * 20.f - 250.f, kParkedY);
    const Vec2 target = slotPosition(m_currentStar);

    engine::BezierConfig path;
    // The curve ends 50 below the slot; the 0.2 s move after it covers the rest while the star
    // shrinks to nothing.
    path.endPosition = target + Vec2(0.f, -50.f);
    const float side = oddOrEven(600.f, -600.f);
    // The first control point lies 500 to 700 to one side and the second within 40 of it
    // horizontally, so the star swings out widely before it turns to the slot.
    const float firstX = side + randomSigned() * 100.f;
    path.controlPoint_1 = Vec2(firstX, randomSigned() * 40.f - 100.f);
    const float secondX = path.controlPoint_1.x + randomSigned() * 40.f;
    path.controlPoint_2 = Vec2(secondX, randomSigned() * 40.f - 100.f);
    const float turn = oddOrEven(180.f, -180.f);

    // The previous flight left the star at scale 0, so scale and position are both set anew before
    // each start.
    m_flyStar->setScale(0.6f);
    m_flyStar->setPosition(start);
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
    AudioGlobal::getInstance()->playEffect(kLandingSound, false, false);

    engine::Sprite* filled = engine::Sprite::create(kFilledSlotPicture);
    if (filled) {
        filled->setPosition(target);
        // Grows from nothing, overshooting a little, to 0.5, the scale of the empty slot it
        // covers.
        filled->setScale(0.f);
        addChild(filled);
        filled->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 0.5f)));
    }

    m_burst->setPosition(target);
    engine::SkeletonAnimation* burst = m_burst;
    m_burst->runAction(engine::Sequence::create(engine::Show::create(), engine::CallFunc::create([burst] {
                                                    burst->setAnimation(0, kBurstAnimation, false);
                                                }),
                                                engine::DelayTime::create(1.3f), engine::Hide::create()));

    // The index moves only now, after the flight, whose target was fixed at its start.
    ++m_currentStar;
    ++m_rightStar;
    m_landedStars.pushBack(filled);

    unschedule(kFlashKey);
    m_touchShield->setEnabled(false);
}

void StarLayer1::runWrongAction() {
    ++m_currentStar;
}

void StarLayer1::flash(float) {
    engine::Sprite* sparkle = engine::Sprite::create(kSparklePicture);
    if (!sparkle) return;
    // Both bounds are included, so 0 to 5 covers the six tints; the range must change along with
    // the array.
    sparkle->setColor(starFlashColors[engine::random::uniformInt(0, 5)]);
    sparkle->setPosition(m_flyStar->getPosition());
    sparkle->setScale(0.f);
    addChild(sparkle);

    const float sideways = randomSigned() * 100.f;
    const float u = engine::random::float01();
    // The vertical part is never positive, so sparkles drift sideways or down. Normalizing makes
    // the distances below independent of the random lengths: 20 + 150 + 10 = 180 units in 0.7 s.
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
    m_currentStar = 0;
    m_rightStar = 0;
    // Only the filled stars are removed; the empty slot pictures under them are not in this list
    // and stay for the next round.
    for (engine::Sprite* star : m_landedStars) star->removeFromParent();
    m_landedStars.clear();
}
