#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

template <class Init>
Sprite* make(Init init) {
    Sprite* sprite = createWithInit<Sprite>();
    if (!sprite) return nullptr;
    if (!init(sprite)) return nullptr;  // autoreleased: the pool takes it back
    return sprite;
}

}  // namespace

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() { ENGINE_SAFE_RELEASE(_texture); }

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    Sprite* sprite = createWithSpriteFrame(frame);
    if (sprite) sprite->_frameName = name;
    return sprite;
}

Sprite* Sprite::createWithData(const uint8_t* data, std::size_t size, const std::string& key) {
    Texture2D* texture = TextureCache::getInstance()->addImage(data, size, key);
    if (!texture) {
        log("Sprite: cannot make a picture from the bytes of \"%s\"", key.c_str());
        return nullptr;
    }
    return createWithTexture(texture);
}

Sprite* Sprite::createWithData(const std::vector<uint8_t>& data, const std::string& key) {
    return createWithData(data.data(), data.size(), key);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setContentSize(Size::ZERO);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot create from \"%s\"", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot create from \"%s\"", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture given");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log("Sprite: no texture given");
        return false;
    }
    replaceTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        log("Sprite: no sprite frame given");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// --- Picture ------------------------------------------------------------------------------------

void Sprite::replaceTexture(Texture2D* texture) {
    if (texture == _texture) return;
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(_texture);
    _texture = texture;
}

bool Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot set picture \"%s\"; keeping the current one", filename.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture && texture == _texture) return;
    _frameName.clear();
    replaceTexture(texture);
    if (texture) {
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()), false, texture->getContentSize());
    } else {
        _rect = Rect::ZERO;
        _rectRotated = false;
        _frameOffset = Vec2::ZERO;
        setContentSize(Size::ZERO);
    }
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        log("Sprite: no sprite frame given; keeping the current picture");
        return;
    }
    _frameName.clear();
    replaceTexture(frame->getTexture());
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    Size original = frame->getOriginalSize();
    if (original.width <= 0 || original.height <= 0) original = _rect.size;
    _frameOffset = Vec2((original.width - _rect.size.width) / 2 + frame->getOffset().x,
                        (original.height - _rect.size.height) / 2 + frame->getOffset().y);
    setContentSize(original);
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"; keeping the current picture", name.c_str());
        return;
    }
    setSpriteFrame(frame);
    _frameName = name;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _frameOffset = Vec2((untrimmedSize.width - rect.size.width) / 2, (untrimmedSize.height - rect.size.height) / 2);
    setContentSize(untrimmedSize);
}

std::string Sprite::getPicturePath() const { return _texture ? _texture->getPath() : std::string(); }

// --- Drawing ------------------------------------------------------------------------------------

void Sprite::draw(RenderContext& context) { drawPicture(context, context.getColor(), context.getOpacity()); }

void Sprite::drawPicture(RenderContext& context, const Color3B& color, uint8_t opacity) const {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    RenderContext::TextureQuad quad;
    quad.texture = _texture;
    quad.source = _rect;
    quad.rotated = _rectRotated;
    // Flipping mirrors the whole content, so a trimmed picture's offset mirrors with it.
    Vec2 origin = _frameOffset;
    if (_flippedX) origin.x = _contentSize.width - origin.x - _rect.size.width;
    if (_flippedY) origin.y = _contentSize.height - origin.y - _rect.size.height;
    quad.dest = Rect(origin, _rect.size);
    quad.flipX = _flippedX;
    quad.flipY = _flippedY;
    quad.color = color;
    quad.opacity = opacity;
    context.drawTexture(quad);
}

std::string Sprite::getDescription() const {
    std::string text = "<Sprite | tag = " + std::to_string(_tag);
    if (!_name.empty()) text += ", name = " + _name;
    if (_texture) text += ", picture = " + _texture->getPath();
    return text + ">";
}

}  // namespace engine
