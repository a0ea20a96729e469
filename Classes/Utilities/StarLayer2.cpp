/*
 * Draws a row of empty star slots and fills them one at a time with an animated star. The shared
 * state is m_currentStar, the index of the slot the next star goes to. runRightAction runs one
 * action sequence on a single reused star sprite: it grows while flash sheds sparkles, turns,
 * flies along a curve and ends in land, which fills the slot and moves the index on.
 * runWrongAction only moves the index, and resetStar takes the filled stars away. As the index
 * moves on at the landing, start the next star only after land has run.
 */
#include "Utilities/StarLayer2.h"

#include "Utilities/AudioGlobal.h"
#include "Utilities/StarLayer1.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

float randomSigned() {
    return engine::random::floatMinus1To1();
}

// +1 or -1 by the sign of a fresh draw in [-1, 1).
float randomSign() {
    // A draw of exactly 0 counts as negative, so the result is never 0 and a turn multiplied by it
    // never vanishes.
    return randomSigned() > 0.f ? 1.f : -1.f;
}

}  // namespace

StarLayer2::StarLayer2() = default;

StarLayer2::~StarLayer2() = default;

StarLayer2* StarLayer2::create(const Vec2& centre, int count) {
    return engine::createWithInit<StarLayer2>(centre, count);
}

bool StarLayer2::init(const Vec2& centre, int count) {
    if (!engine::Layer::init()) return false;
    // The centre and the count must be set before the slots are built, because slotPosition reads
    // both.
    m_centre = centre;
    m_starCount = count;
    m_currentStar = 0;

    m_touchShield = engine::ui::Button::create(StarLayer1::kShieldPicture);
    if (!m_touchShield) return false;
    m_touchShield->setScale(100.f);
    addChild(m_touchShield, -1);
    // The shield stays disabled except during a flight: the sequence in runRightAction enables it
    // and land disables it again.
    m_touchShield->setEnabled(false);

    for (int i = 0; i < count; ++i) {
        engine::Sprite* slot = engine::Sprite::create(StarLayer1::kEmptySlotPicture);
        if (!slot) return false;
        slot->setPosition(slotPosition(i));
        slot->setScale(0.5f);
        // The tag ties the sprite to its index, so that a flight and its landing can find the slot
        // again without a list of slots.
        addChild(slot, kSlotZ, kSlotTagBase + i);
    }

    // One star and one burst are made here and reused by each flight, parked at kParkedY until
    // they are first needed.
    m_flyStar = engine::Sprite::create(StarLayer1::kFlyingStarPicture);
    if (!m_flyStar) return false;
    m_flyStar->setPosition(Vec2(0.f, StarLayer1::kParkedY));
    addChild(m_flyStar, kFlyingStarZ);

    m_burst =
        engine::SkeletonAnimation::createWithJsonFile(StarLayer1::kBurstJson, StarLayer1::kBurstAtlas, 1.0f);
    if (!m_burst) return false;
    m_burst->setScale(0.35f);
    m_burst->setPosition(Vec2(0.f, StarLayer1::kParkedY));
    addChild(m_burst, kBurstZ);
    m_burst->setVisible(false);
    return true;
}

// The integer division puts a whole number of slots left of the centre, so one slot is exactly on
// it. Five stars give offsets of -2, -1, 0, 1 and 2 spacings; four give -1, 0, 1 and 2.
Vec2 StarLayer2::slotPosition(int index) const {
    return Vec2(m_centre.x - StarLayer1::kSlotSpacing * static_cast<float>((m_starCount - 1) / 2) +
                    StarLayer1::kSlotSpacing * static_cast<float>(index),
                m_centre.y);
}

// Later slots get denser sparkles: 0.07 s for slot 0, 0.043 for slot 1 and 0.016 for slot 2. From
// slot 3 on the formula is negative (-0.011) and is held at 0.
float StarLayer2::sparkleInterval(int slot) {
    float interval = 0.07f - 0.027f * static_cast<float>(slot);
    return interval > 0.f ? interval : 0.f;
}

void StarLayer2::runRightAction() {
    if (m_currentStar >= m_starCount) return;
    AudioGlobal::getInstance()->playEffect(StarLayer1::kFlightSound, false, false);

    // The callbacks run up to two seconds later, so they capture this copy of the index and not
    // the member.
    const int slot = m_currentStar;
    const Vec2 start(0.f, -100.f);
    const Vec2 target = slotPosition(slot);

    engine::BezierConfig path;
    path.endPosition = target;
    // The curve swings out to one side at random: the first control point is 200 to 400 units left
    // or right of x = 0, the second within 40 of it, both at heights from 10 to 90.
    const float side = randomSigned() > 0.f ? 300.f : -300.f;
    const float firstX = side + randomSigned() * 100.f;
    path.controlPoint_1 = Vec2(firstX, randomSigned() * 40.f + 50.f);
    const float secondX = path.controlPoint_1.x + randomSigned() * 40.f;
    path.controlPoint_2 = Vec2(secondX, randomSigned() * 40.f + 50.f);
    // One sign serves all three turns, so the star keeps spinning the same way: 60, 50 and then
    // 180 degrees.
    const float g = randomSign();
    const float interval = sparkleInterval(slot);

    // The previous flight shrank the star to 0 and left it at its slot, so scale and position are
    // set afresh.
    m_flyStar->setScale(0.6f);
    m_flyStar->setPosition(start);
    // The steps take 0.5 s growing with sparkles, 0.8 s turning and 0.7 s flying, 2 s in all.
    // Sparkles are scheduled only in the first step, about seven of them for slot 0 (0.5 / 0.07).
    // In the last step the two scalings add up to 0.7 s, so the star vanishes just as it arrives.
    m_flyStar->runAction(engine::Sequence::create(
        engine::CallFunc::create([this, interval] {
            m_touchShield->setEnabled(true);
            schedule([this](float dt) { flash(dt); }, interval, kFlashKey);
        }),
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.9f), engine::RotateBy::create(0.5f, 60.f * g)),
        engine::CallFunc::create([this] { unschedule(kFlashKey); }),
        engine::Spawn::create(engine::RotateBy::create(0.8f, 50.f * g), engine::ScaleTo::create(0.8f, 1.0f)),
        engine::CallFunc::create([this, slot] {
            // The waiting slot wobbles between wide and tall while the star flies to it. The
            // action repeats forever, so land has to stop it.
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
    AudioGlobal::getInstance()->playEffect(StarLayer1::kLandingSound, false, false);

    engine::Sprite* filled = engine::Sprite::create(StarLayer1::kFilledSlotPicture);
    if (filled) {
        filled->setPosition(target);
        filled->setScale(0.f);
        addChild(filled, kFilledStarZ);
        filled->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 0.5f)));
    }

    m_burst->setPosition(target);
    engine::SkeletonAnimation* burst = m_burst;
    // The action runs on the burst itself: it is shown, plays its animation once and is hidden
    // after 1.3 s, ready for the next landing.
    m_burst->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::CallFunc::create([burst] { burst->setAnimation(0, StarLayer1::kBurstAnimation, false); }),
        engine::DelayTime::create(1.3f), engine::Hide::create()));

    if (engine::Node* slotSprite = getChildByTag(kSlotTagBase + slot)) {
        // The wobble may stop in mid-squash, so the slot's scale is put back to the 0.5 that init
        // gave it.
        slotSprite->stopAllActions();
        slotSprite->setScale(0.5f);
    }
    ++m_currentStar;
    m_landedStars.pushBack(filled);
    m_touchShield->setEnabled(false);
}

// Passes over the current slot and leaves it empty: right, wrong, right fills slots 0 and 2. The
// index may reach the star count, where runRightAction does nothing.
void StarLayer2::runWrongAction() {
    ++m_currentStar;
}

void StarLayer2::flash(float) {
    engine::Sprite* sparkle = engine::Sprite::create(StarLayer1::kSparklePicture);
    if (!sparkle) return;
    sparkle->setColor(StarLayer1::starFlashColors[engine::random::uniformInt(0, 5)]);
    // Sparkles are shed while the star only grows and turns, so they start from its resting place
    // at (0, -100).
    sparkle->setPosition(m_flyStar->getPosition());
    sparkle->setScale(0.f);
    addChild(sparkle);

    const float sideways = randomSigned() * 100.f;
    // The draw has either sign, so a sparkle can also go upwards. Only the direction of the pair
    // counts, as it is normalized next.
    const float downwards = randomSigned() * -100.f;
    const Vec2 direction = Vec2(sideways, downwards).getNormalized();
    const float u = engine::random::float01();
    const float size = u * 0.1f + 0.2f;
    const float t1 = randomSigned() * 0.2f;
    const float t2 = randomSigned() * 0.2f;
    const float h = randomSign();
    const float reach = 150.f + randomSigned() * 50.f;

    // A sparkle pops out 20 units, drifts on by 100 to 200 while slowing down, turns and swells,
    // then gathers at the slot being filled and removes itself. With the random parts of up to 0.2
    // s it lives 1.0 to 1.8 s. Its goal is fixed here, while m_currentStar still names that slot.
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

// Starts the row again from slot 0. Only the filled stars leave the layer; the empty slots under
// them stay, so nothing needs rebuilding.
void StarLayer2::resetStar() {
    m_currentStar = 0;
    for (engine::Sprite* star : m_landedStars) star->removeFromParent();
    m_landedStars.clear();
}
