// The stage map's week backgrounds: full-screen pictures (13 MiB each once decoded), so a page
// holds its picture only while it is near the view of a map that shows. A page coming near is
// decoded on the texture cache's loading thread and shown in a later frame; a page in view when
// the map first shows is decoded at once; a page gone far lets its picture go.

#include <algorithm>

#include "UILayer/StageLayer.h"
#include "engine/Sprite.h"

namespace {
constexpr float kPageSpan = 1136.f;  // the width of a week page
}  // namespace

engine::Sprite* StageLayer::weekBackground(int k, const std::string& file) {
    LazyPicture picture;
    engine::Sprite* sprite = picture.create(file);
    if (!sprite) return nullptr;
    m_weekBackgrounds.resize(std::max(m_weekBackgrounds.size(), static_cast<std::size_t>(k) + 1));
    m_weekBackgrounds[static_cast<std::size_t>(k)] = picture;
    return sprite;
}

bool StageLayer::isWeekBackgroundShown(int k) const {
    return k >= 0 && k < static_cast<int>(m_weekBackgrounds.size()) && m_weekBackgrounds[static_cast<std::size_t>(k)].shown();
}

float StageLayer::pageDistanceFromView(engine::Sprite* page) const {
    // The page's span, whatever the size of its picture: a page's width about its centre. A
    // page on the screen is at -1; one whose edge touches the screen's at 0.
    engine::Node* parent = page->getParent();
    float left = parent->convertToWorldSpace(engine::Vec2(page->getPositionX() - kPageSpan / 2, 0.f)).x;
    float right = left + kPageSpan;
    if (left < m_winSize.width && right > 0.f) return -1.f;
    return std::max(left - m_winSize.width, -right);
}

void StageLayer::keepNearBackgrounds(bool now) {
    for (LazyPicture& page : m_weekBackgrounds) {
        engine::Sprite* sprite = page.sprite();
        if (!sprite || !sprite->getParent()) continue;
        float distance = isVisible() ? pageDistanceFromView(sprite) : kBackgroundLetGo + 1.f;
        if (distance > kBackgroundLetGo) {
            page.letGo();
        } else if (distance < 0.f && (now || !page.loading())) {
            // In view with no picture on its way (the first frame, or a drag faster than the
            // loading thread was asked): decoded here, so no page shows empty.
            page.want(true);
        } else if (distance <= kBackgroundNear) {
            page.want(false);
        }
    }
}

void StageLayer::onExit() {
    for (LazyPicture& page : m_weekBackgrounds) page.letGo();
    engine::Layer::onExit();
}

void StageLayer::setVisible(bool visible) {
    engine::Layer::setVisible(visible);
    if (!visible) keepNearBackgrounds(false);
}

void StageLayer::visit(engine::RenderContext& context) {
    // Shown or scrolled since this frame's update: the pages in view get theirs before drawing.
    if (isVisible()) keepNearBackgrounds(false);
    engine::Layer::visit(context);
}

bool StageLayer::coversTheView() const {
    if (!m_pageContainer) return false;
    for (int k = 0; k < 4; ++k) {
        float left = m_pageContainer->convertToWorldSpace(engine::Vec2(kPageSpan * static_cast<float>(k), 0.f)).x;
        bool onScreen = left < m_winSize.width && left + kPageSpan > 0.f;
        if (onScreen && !isWeekBackgroundShown(k)) return false;
    }
    return true;
}
