#include "engine/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

template <class Init>
Scale9Sprite* make(Init init) {
    Scale9Sprite* sprite = createWithInit<Scale9Sprite>();
    if (!sprite || !init(sprite)) return nullptr;  // autoreleased: the pool takes it back
    return sprite;
}

}  // namespace

Scale9Sprite::Scale9Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Scale9Sprite::~Scale9Sprite() { ENGINE_SAFE_RELEASE(_texture); }

Scale9Sprite* Scale9Sprite::create() { return createWithInit<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) { return create(filename, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(filename, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithTexture(texture, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setContentSize(Size::ZERO);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Scale9Sprite: cannot create from \"%s\"", filename.c_str());
        return false;
    }
    return initWithTexture(texture, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& capInsets) {
    if (!texture) {
        log("Scale9Sprite: no texture given");
        return false;
    }
    _capInsets = capInsets;
    setPicture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
    setContentSize(_pictureSize);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !frame->getTexture()) {
        log("Scale9Sprite: no sprite frame given");
        return false;
    }
    _capInsets = capInsets;
    setPicture(frame->getTexture(), frame->getRect(), frame->isRotated());
    setContentSize(_pictureSize);
    return true;
}

void Scale9Sprite::setPicture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (texture != _texture) {
        ENGINE_SAFE_RETAIN(texture);
        ENGINE_SAFE_RELEASE(_texture);
        _texture = texture;
    }
    _rect = rect;
    _rotated = rotated;
    _pictureSize = texture ? rect.size : Size::ZERO;
    if (_contentSize.width <= 0 && _contentSize.height <= 0) setContentSize(_pictureSize);
}

bool Scale9Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Scale9Sprite: cannot set picture \"%s\"; keeping the current one", filename.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

void Scale9Sprite::setTexture(Texture2D* texture) {
    setPicture(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO, false);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        log("Scale9Sprite: no sprite frame given; keeping the current picture");
        return;
    }
    setPicture(frame->getTexture(), frame->getRect(), frame->isRotated());
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }

Rect Scale9Sprite::getCapInsets() const {
    const float w = _pictureSize.width, h = _pictureSize.height;
    if (_capInsets.size.width <= 0 || _capInsets.size.height <= 0) {
        // Whole-pixel cuts, so the slices meet on pixel edges.
        const float cx = std::floor(w / 3), cy = std::floor(h / 3);
        return Rect(cx, cy, w - 2 * cx, h - 2 * cy);
    }
    // Keep the centre inside the picture.
    float x0 = std::clamp(_capInsets.getMinX(), 0.f, w), x1 = std::clamp(_capInsets.getMaxX(), x0, w);
    float y0 = std::clamp(_capInsets.getMinY(), 0.f, h), y1 = std::clamp(_capInsets.getMaxY(), y0, h);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::string Scale9Sprite::getPicturePath() const { return _texture ? _texture->getPath() : std::string(); }

void Scale9Sprite::draw(RenderContext& context) {
    if (!_texture || _pictureSize.width <= 0 || _pictureSize.height <= 0) return;
    const Rect centre = getCapInsets();
    // Source cuts (picture pixels, y down) and their sizes.
    const float srcX[4] = {0.f, centre.getMinX(), centre.getMaxX(), _pictureSize.width};
    const float srcY[4] = {0.f, centre.getMinY(), centre.getMaxY(), _pictureSize.height};
    // Destination cuts in content space: x from the left, y from the top down (turned below).
    auto cuts = [](const float* src, float size, float* dst) {
        float first = src[1] - src[0], last = src[3] - src[2];
        float fixed = first + last;
        float k = fixed > size && fixed > 0 ? size / fixed : 1.f;
        dst[0] = 0.f;
        dst[1] = first * k;
        dst[2] = size - last * k;
        dst[3] = size;
    };
    float dstX[4], dstY[4];
    cuts(srcX, _contentSize.width, dstX);
    cuts(srcY, _contentSize.height, dstY);

    RenderContext::TextureQuad quad;
    quad.texture = _texture;
    quad.rotated = _rotated;
    quad.color = context.getColor();
    quad.opacity = context.getOpacity();
    quad.clampEdges = true;
    const float sh = _rect.size.height;
    for (int row = 0; row < 3; ++row) {
        const float sy0 = srcY[row], sy1 = srcY[row + 1];
        const float dTop = dstY[row], dBottom = dstY[row + 1];
        if (sy1 <= sy0 || dBottom <= dTop) continue;
        for (int col = 0; col < 3; ++col) {
            const float sx0 = srcX[col], sx1 = srcX[col + 1];
            const float dLeft = dstX[col], dRight = dstX[col + 1];
            if (sx1 <= sx0 || dRight <= dLeft) continue;
            if (_rotated)  // the upright slice lies turned in the texture: see RenderContext::TextureQuad
                quad.source = Rect(_rect.origin.x + sh - sy1, _rect.origin.y + sx0, sx1 - sx0, sy1 - sy0);
            else
                quad.source = Rect(_rect.origin.x + sx0, _rect.origin.y + sy0, sx1 - sx0, sy1 - sy0);
            quad.dest = Rect(dLeft, _contentSize.height - dBottom, dRight - dLeft, dBottom - dTop);
            context.drawTexture(quad);
        }
    }
}

std::string Scale9Sprite::getDescription() const {
    std::string text = "<Scale9Sprite | tag = " + std::to_string(_tag);
    if (_texture) text += ", picture = " + _texture->getPath();
    return text + ">";
}

}  // namespace engine
