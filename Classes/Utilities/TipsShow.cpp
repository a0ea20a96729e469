/*
 * Shows one message and takes it away by itself. init sets the counters, showTips builds the nodes
 * and starts the per-frame update, and update spends first m_holdFrames and then m_alpha before it
 * removes the layer.
 */
#include "Utilities/TipsShow.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

bool TipsShow::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    m_visibleSize = director->getVisibleSize();
    m_visibleOrigin = director->getVisibleOrigin();
    m_holdFrames = kHoldFrames;
    m_alpha = 255;
    return true;
}

void TipsShow::showTips(const std::string& text) {
    const engine::Vec2 middle(m_visibleSize.width / 2.f, m_visibleSize.height / 2.f);
    m_bubble = engine::Sprite::create(kBubblePicture);
    if (m_bubble) {
        m_bubble->setPosition(middle);
        addChild(m_bubble);
        const engine::Size box = m_bubble->getContentSize();
        m_label = engine::Label::createWithSystemFont(
            text, kFontName, kFontSize, box, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        if (m_label) {
            // The label is a child of the bubble, so its position is measured inside the bubble
            // and not on the screen.
            m_label->setPosition(engine::Vec2(box.width / 2.f, box.height / 2.f));
            m_bubble->addChild(m_label);
        }
    } else {
        // Without its bubble the message still shows, unbounded, and goes away on time.
        engine::log("TipsShow: no bubble picture, showing \"%s\" bare", text.c_str());
        m_label = engine::Label::createWithSystemFont(text, kFontName, kFontSize, engine::Size::ZERO,
                                                      engine::TextHAlignment::CENTER,
                                                      engine::TextVAlignment::CENTER);
        if (m_label) {
            m_label->setPosition(middle);
            addChild(m_label);
        }
    }
    // The countdown starts only here; a layer that never gets showTips stays where it was added.
    scheduleUpdate();
}

void TipsShow::update(float) {
    if (m_holdFrames > 0) {
        --m_holdFrames;
        return;
    }
    // m_alpha is a signed int so that it can pass below 0: after 5 it becomes -20 and the fade
    // ends. Inside this branch it is between 1 and 255, so the cast to uint8_t loses nothing.
    if (m_alpha > 0) {
        const auto opacity = static_cast<uint8_t>(m_alpha);
        // Either node may be null, since the bubble or the label can fail to be created; the
        // countdown goes on regardless.
        if (m_bubble) m_bubble->setOpacity(opacity);
        if (m_label) m_label->setOpacity(opacity);
        m_alpha -= kFadeStep;
        return;
    }
    unscheduleUpdate();
    // This may drop the last reference to the layer, so no member is touched after it.
    removeFromParent();
}
