/*
 * Builds the parts the star bars share and plays the end of a flight. initBar must succeed first:
 * slotPosition reads the centre and count it stores, and showLanding and addSparkle use the star
 * and burst it creates. showLanding leaves m_currentStar alone, so the caller advances it.
 */
#include "StarBar.h"

#include "Utilities/AudioGlobal.h"
#include "engine/Actions.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;

const engine::Color3B StarBar::starFlashColors[6] = {
    {255, 105, 0}, {255, 229, 70}, {201, 221, 0}, {38, 190, 234}, {124, 53, 131}, {255, 163, 186},
};

StarBar::StarBar(const Layering& layering) : m_layering(layering) {}

StarBar::~StarBar() = default;

bool StarBar::initBar(const Vec2& centre, int count) {
    if (!engine::Layer::init()) return false;
    m_centre = centre;
    m_starCount = count;
    m_currentStar = 0;

    m_touchShield = engine::ui::Button::create(kShieldPicture);
    if (!m_touchShield) return false;
    m_touchShield->setScale(100.f);
    addChild(m_touchShield, -1);
    // Left enabled, the shield would take touches while nothing is flying; each flight turns it on
    // and its landing turns it off.
    m_touchShield->setEnabled(false);

    for (int i = 0; i < count; ++i) {
        engine::Sprite* slot = engine::Sprite::create(kEmptySlotPicture);
        if (!slot) return false;
        slot->setName("starSlot");
        slot->setPosition(slotPosition(i));
        slot->setScale(0.5f);
        // Adding i to INVALID_TAG would turn it into ordinary tags, so it is passed on unchanged.
        const int tag = m_layering.slotTagBase == engine::Node::INVALID_TAG ? engine::Node::INVALID_TAG
                                                                            : m_layering.slotTagBase + i;
        addChild(slot, m_layering.slotZ, tag);
    }

    m_flyStar = engine::Sprite::create(kFlyingStarPicture);
    if (!m_flyStar) return false;
    m_flyStar->setPosition(Vec2(0.f, kParkedY));
    addChild(m_flyStar, m_layering.flyingStarZ);

    m_burst = engine::SkeletonAnimation::createWithJsonFile(kBurstJson, kBurstAtlas, 1.0f);
    if (!m_burst) return false;
    m_burst->setScale(0.35f);
    m_burst->setPosition(Vec2(0.f, kParkedY));
    addChild(m_burst, m_layering.burstZ);
    m_burst->setVisible(false);
    return true;
}

Vec2 StarBar::slotPosition(int index) const {
    // Integer division puts the first slot a whole number of spacings left of the centre. Five
    // slots run from -120 to +120; four give 3 / 2 = 1 and stand at -60, 0, 60 and 120.
    return Vec2(m_centre.x - kSlotSpacing * static_cast<float>((m_starCount - 1) / 2) +
                    kSlotSpacing * static_cast<float>(index),
                m_centre.y);
}

void StarBar::showLanding(const Vec2& target) {
    AudioGlobal::getInstance()->playEffect(kLandingSound, false, false);

    engine::Sprite* filled = engine::Sprite::create(kFilledSlotPicture);
    if (filled) {
        filled->setPosition(target);
        filled->setScale(0.f);
        addChild(filled, m_layering.filledStarZ);
        // 0.5 is also the scale of the empty slots, so the filled star settles at their scale
        // after EaseBackOut's overshoot.
        filled->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 0.5f)));
    }

    m_burst->setPosition(target);
    engine::SkeletonAnimation* burst = m_burst;
    m_burst->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::CallFunc::create([burst] { burst->setAnimation(0, kBurstAnimation, false); }),
        engine::DelayTime::create(1.3f), engine::Hide::create()));

    m_landedStars.pushBack(filled);
}

engine::Sprite* StarBar::addSparkle() {
    engine::Sprite* sparkle = engine::Sprite::create(kSparklePicture);
    if (!sparkle) return nullptr;
    // Both bounds are inclusive indices into starFlashColors, so they have to follow its size.
    sparkle->setColor(starFlashColors[engine::random::uniformInt(0, 5)]);
    sparkle->setPosition(m_flyStar->getPosition());
    sparkle->setScale(0.f);
    addChild(sparkle);
    return sparkle;
}

void StarBar::clearSlots() {
    m_currentStar = 0;
    // The list is what finds the filled stars, so they leave the layer before it is emptied.
    for (engine::Sprite* star : m_landedStars) star->removeFromParent();
    m_landedStars.clear();
}
