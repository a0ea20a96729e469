/*
 * Builds sprites and buttons that exist even when their picture cannot be loaded, and takes a
 * removed piece's textures out of the cache. A caller brackets construction with building() and
 * built(), which compare the cache's keys before and after, then calls letGo() once the piece is
 * gone. Several such pairs may come before one letGo(), since their results add up.
 */
#include "Utilities/ScreenPictures.h"

#include <algorithm>

#include "engine/MainThreadQueue.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"

namespace {
// A button of this size stands in for a missing button picture.
const engine::Size kButtonStandIn(300, 120);
}  // namespace

engine::Sprite* pictureOr(const std::string& file, const engine::Size& fallback) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) sprite->setContentSize(fallback);
    return sprite;
}

engine::ui::Button* buttonOr(const std::string& file, const engine::Size& fallback) {
    if (!file.empty())
        if (engine::ui::Button* button = engine::ui::Button::create(file)) return button;
    engine::ui::Button* button = engine::ui::Button::create();
    if (button) {
        // Adapting to the picture's size goes off first, so that the fallback size set next holds.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(fallback);
    }
    return button;
}

engine::ui::Button* clickButton(const std::string& file, int tag, const char* name, const engine::Vec2& position,
                                std::function<void(engine::Ref*)> onClick) {
    engine::ui::Button* button = buttonOr(file, kButtonStandIn);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setTag(tag);
    button->setName(name);
    button->addClickEventListener(std::move(onClick));
    return button;
}

void PiecePictures::building() { _before = engine::TextureCache::getInstance()->getKeysInUse(); }

void PiecePictures::built() {
    std::vector<std::string> now = engine::TextureCache::getInstance()->getKeysInUse();
    // set_difference needs both lists sorted. With {a, b} before and {a, b, c} now, only c is
    // recorded.
    std::sort(_before.begin(), _before.end());
    std::sort(now.begin(), now.end());
    std::vector<std::string> added;
    std::set_difference(now.begin(), now.end(), _before.begin(), _before.end(), std::back_inserter(added));
    _pictures.insert(_pictures.end(), added.begin(), added.end());
    _before.clear();
}

void PiecePictures::letGo() {
    if (_pictures.empty()) return;
    engine::TextureCache::getInstance()->removeTexturesNoLongerUsed(_pictures);
    // The queued pass owns its list and so does not depend on this object; clear() then gives the
    // moved-from vector a known state.
    engine::MainThreadQueue::instance().post([pictures = std::move(_pictures)] {
        engine::TextureCache::getInstance()->removeTexturesNoLongerUsed(pictures);
    });
    _pictures.clear();
}
