/*
 * Builds a full-screen button that takes the touches, with an optional line of text over it. The
 * label is found by its name on each call rather than kept in a field, so setText creates it once
 * and then reuses it, and getText answers with an empty string until then. enable toggles only the
 * shield, not the label.
 */
#include "Utilities/Loading.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"

bool Loading::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    m_visibleSize = director->getVisibleSize();
    m_visibleOrigin = director->getVisibleOrigin();

    m_shield = engine::ui::Button::create(kShieldPicture);
    if (!m_shield) return false;
    // Nine-slice keeps the set size, so the small picture can cover the screen.
    m_shield->setScale9Enabled(true);
    m_shield->setPosition(engine::Vec2(m_visibleSize.width / 2.f, m_visibleSize.height / 2.f));
    m_shield->setContentSize(m_visibleSize);
    // The shield lies at -1 and the label at 1, so the text is drawn above it.
    addChild(m_shield, -1);
    return true;
}

void Loading::enable(bool on) {
    m_shield->setVisible(on);
}

void Loading::setText(const std::string& text) {
    auto* label = dynamic_cast<engine::Label*>(getChildByName(kTextName));
    if (!label) {
        label = engine::Label::createWithSystemFont(text, "Helvetica", 36);
        if (!label) return;
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setPosition(engine::Vec2(m_visibleSize.width / 2.f, m_visibleSize.height / 2.f));
        label->setName(kTextName);
        addChild(label, 1);
    }
    label->setString(text);
}

std::string Loading::getText() const {
    auto* label = dynamic_cast<engine::Label*>(getChildByName(kTextName));
    return label ? label->getString() : std::string();
}
