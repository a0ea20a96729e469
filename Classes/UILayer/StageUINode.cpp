/*
 * Draws one stage of the map and switches its pictures, stars and lock as progress changes.
 * `setInfo` builds the children from the title and unlock flag as they stand at that moment, so
 * both have to be set before it. Afterwards the setters only store values: a new score shows after
 * `updateSelfUI`, a new unlock flag after `updateLockLabel`.
 */
#include "UILayer/StageUINode.h"

#include <cstdio>

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kUi = "UILayer/";

std::string uiPicture(const char* pattern, int value = 0) {
    char name[160];
    // Each pattern starts with %s for the folder; a pattern without %d simply ignores the extra
    // `value` argument.
    std::snprintf(name, sizeof name, pattern, kUi, value);
    return name;
}

std::string stagePicture(int kind, bool unlocked) {
    static const char* const kUnlocked[] = {"%ssys_main_stage_normal.png", "%ssys_main_stage_hard.png",
                                            "%ssys_main_stage_boss.png"};
    static const char* const kLocked[] = {"%ssys_main_stage_lock_normal.png", "%ssys_main_stage_lock_hard.png",
                                          "%ssys_main_stage_lock_boss.png"};
    // `kind` must be 1..3 here, as it indexes the arrays directly; `setInfo` replaces other kinds
    // by 1 and `showPictures` returns while the kind is still -1.
    return uiPicture((unlocked ? kUnlocked : kLocked)[kind - 1]);
}

std::string iconPicture(int icon, bool unlocked) {
    return uiPicture(unlocked ? "%ssys_main_stage_normal_%d.png" : "%ssys_main_stage_lock_normal_%d.png", icon);
}

}  // namespace

bool StageUINode::init() {
    if (!engine::Node::init()) return false;
    m_selfIsUnlock = false;
    m_starLock = -1;
    m_maxStarLock = -1;
    m_stageKind = -1;
    m_iconIndex = -1;
    engine::Size logic = Global::getInstance()->getLogicSize();
    m_boxSize = engine::Size(logic.width / 7.f, logic.height / 4.f);
    return true;
}

void StageUINode::setInfo(int kind, int icon) {
    if (kind < 1 || kind > 3) {
        engine::log("StageUINode: stage %d has kind %d; drawn as a normal stage", m_stageUUID, kind);
        kind = 1;
    }
    m_stageKind = kind;
    m_iconIndex = icon;

    // The star offset is measured on the hard picture whatever the kind, so that part of the
    // spacing is equal on all stages; it stays 0 when the picture is missing.
    float h0 = 0.f;
    if (engine::Sprite* measure = engine::Sprite::create(uiPicture("%ssys_main_stage_hard.png")))
        h0 = static_cast<float>(static_cast<int>(measure->getContentSize().height * 0.5f));

    m_stageSprite = engine::Sprite::create(stagePicture(kind, true));
    // An empty sprite stands in for a missing picture, because the size and position code below
    // uses the pointer unchecked.
    if (!m_stageSprite) m_stageSprite = engine::Sprite::create();
    m_stageSprite->setScale(0.5f);
    addChild(m_stageSprite, 0);
    float w = m_stageSprite->getContentSize().width * 0.5f;
    float h = m_stageSprite->getContentSize().height * 0.5f;

    m_iconSprite = engine::Sprite::create(iconPicture(icon, true));
    if (m_iconSprite) {
        m_iconSprite->setScale(0.5f);
        addChild(m_iconSprite, 2);
    }

    for (int k = 0; k < 3; ++k) {
        // The middle star hangs slightly lower: with h = 100 and h0 = 80 the outer stars sit at y
        // = -61 and the middle one at -65.
        float y = -0.45f * h - (k == 1 ? 0.25f : 0.2f) * h0;
        engine::Vec2 where(0.4f * w * static_cast<float>(k - 1), y);
        // The outline (pictures 11..13) is added before the filled star (1..3) at the same place
        // and z-order, so the filled one covers it when visible. An empty sprite replaces a
        // missing star, which keeps `m_filledStars` in step with the score thresholds.
        for (int filled = 0; filled < 2; ++filled) {
            engine::Sprite* star = engine::Sprite::create(uiPicture("%ssys_main_star_%02d.png", filled ? 1 + k : 11 + k));
            if (!star) star = engine::Sprite::create();
            star->setPosition(where);
            star->setScale(0.5f);
            addChild(star, 0);
            if (filled) {
                star->setVisible(false);
                m_filledStars.pushBack(star);
            }
        }
    }

    engine::Label* title = engine::Label::createWithSystemFont(m_gameNameCh, "Helvetica", 24);
    if (title) {
        title->setTextColor(engine::Color4B(0, 0, 0, 255));
        title->setPosition(0.f, 0.8f * h);
        addChild(title, 100);
    }

    m_lockAnim = engine::SkeletonAnimation::createWithJsonFile("UILayer/spine/sys_ani_lock.json",
                                                               "UILayer/spine/sys_ani_lock.atlas.txt", 1.f);
    if (m_lockAnim) {
        m_lockAnim->setPosition(0.f, -0.25f * h);
        m_lockAnim->setScale(0.5f);
        m_lockAnim->setAnimation(0, "std", false);
        addChild(m_lockAnim, 100);
    }

    // The pictures above were created in their unlocked look, so only a locked stage needs them
    // swapped.
    if (m_selfIsUnlock) {
        if (m_lockAnim) m_lockAnim->setVisible(false);
    } else {
        if (m_lockAnim) m_lockAnim->setVisible(true);
        showPictures(false);
    }
}

void StageUINode::showPictures(bool unlocked) {
    if (m_stageKind < 1 || !m_stageSprite) return;
    m_stageSprite->setTexture(stagePicture(m_stageKind, unlocked));
    m_stageSprite->setScale(0.5f);
    if (m_iconSprite) {
        m_iconSprite->setTexture(iconPicture(m_iconIndex, unlocked));
        m_iconSprite->setScale(0.5f);
    }
}

void StageUINode::updateSelfUI() {
    static const int kThresholds[3] = {60, 80, 100};
    // A score of 85 passes 60 and 80 but not 100, so two stars show; a lower score later hides
    // stars again.
    for (std::size_t k = 0; k < m_filledStars.size() && k < 3; ++k)
        m_filledStars.at(k)->setVisible(m_scoreValue >= kThresholds[k]);
}

void StageUINode::updateLockLabel() {
    if (!m_lockAnim) return;
    // A lock still visible on an unlocked node marks an unlock not yet shown. Once the delayed
    // callback has hidden the lock, further calls change nothing.
    if (m_lockAnim->isVisible() && m_selfIsUnlock) {
        m_lockAnim->addAnimation(0, "death", false);
        runAction(engine::Sequence::create(engine::DelayTime::create(2.f), engine::CallFunc::create([this] {
                                               if (m_stageKind != -1) showPictures(true);
                                               m_lockAnim->setVisible(false);
                                           })));
    } else if (!m_selfIsUnlock) {
        m_lockAnim->setVisible(true);
    }
}

bool StageUINode::setSelfIsUnlock(bool unlocked) {
    bool changed = m_selfIsUnlock != unlocked;
    m_selfIsUnlock = unlocked;
    return changed;
}

void StageUINode::setFirstStartGame(int value) {
    m_firstStartGame = value;
    // The entry is only rewritten, never inserted, so a map without "hadG" stays without it.
    auto it = m_stageDataDic.find("hadG");
    if (it != m_stageDataDic.end()) it->second = std::to_string(value);
}
