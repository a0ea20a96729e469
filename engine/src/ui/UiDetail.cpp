#include "ui/UiDetail.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine::ui::detail {

Picture::~Picture() { clear(); }

void Picture::clear() {
    ENGINE_SAFE_RELEASE_NULL(_texture);
    ENGINE_SAFE_RELEASE_NULL(_grey);
    _rect = Rect();
    _rotated = false;
    _name.clear();
}

bool Picture::load(const std::string& name, bool fromFrameCache, const char* owner) {
    if (name.empty()) {
        clear();
        return true;
    }
    Texture2D* texture = nullptr;
    Rect rect;
    bool rotated = false;
    if (fromFrameCache) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (frame && frame->getTexture()) {
            texture = frame->getTexture();
            rect = frame->getRect();
            rotated = frame->isRotated();
        }
    } else {
        texture = TextureCache::getInstance()->addImage(name);
        if (texture) rect = Rect(Vec2::ZERO, texture->getContentSize());
    }
    if (!texture) {
        log("%s: cannot load the picture \"%s\"", owner, name.c_str());
        return false;
    }
    texture->retain();
    clear();
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _name = name;
    return true;
}

Texture2D* Picture::greyTexture() {
    if (_grey || !_texture) return _grey;
    const int w = _texture->getPixelsWide(), h = _texture->getPixelsHigh();
    std::vector<uint32_t> pixels(_texture->getPixels(), _texture->getPixels() + static_cast<std::size_t>(w) * h);
    for (uint32_t& p : pixels) {
        // Premultiplied channels stay premultiplied: luminance of premultiplied values.
        uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        uint32_t y = (r * 77 + g * 150 + b * 29) >> 8;
        p = (a << 24) | (y << 16) | (y << 8) | y;
    }
    auto* grey = new (std::nothrow) Texture2D();
    if (grey && grey->initWithARGB32(std::move(pixels), w, h)) {
        grey->setPath(_texture->getPath() + "#grey");
        _grey = grey;
    } else {
        delete grey;
    }
    return _grey;
}

Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B(multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b));
}

uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

void drawPicture(RenderContext& context, Texture2D* texture, const Rect& source, bool rotated, const Rect& dest,
                 bool nineSlice, const Color3B& color, uint8_t opacity) {
    if (!texture || opacity == 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
    RenderContext::TextureQuad quad;
    quad.texture = texture;
    quad.rotated = rotated;
    quad.color = color;
    quad.opacity = opacity;
    if (!nineSlice || rotated) {
        quad.source = source;
        quad.dest = dest;
        context.drawTexture(quad);
        return;
    }
    // Cuts at thirds of the picture; corners shrink together when the box is too small.
    const float pw = source.size.width, ph = source.size.height;
    const float srcX[4] = {0.f, pw / 3.f, pw * 2.f / 3.f, pw};
    const float srcY[4] = {0.f, ph / 3.f, ph * 2.f / 3.f, ph};
    auto cuts = [](const float* src, float size, float* dst) {
        float first = src[1], last = src[3] - src[2];
        float k = first + last > size && first + last > 0 ? size / (first + last) : 1.f;
        dst[0] = 0.f;
        dst[1] = first * k;
        dst[2] = size - last * k;
        dst[3] = size;
    };
    float dstX[4], dstY[4];
    cuts(srcX, dest.size.width, dstX);
    cuts(srcY, dest.size.height, dstY);
    for (int row = 0; row < 3; ++row) {
        if (dstY[row + 1] <= dstY[row]) continue;
        for (int col = 0; col < 3; ++col) {
            if (dstX[col + 1] <= dstX[col]) continue;
            quad.source = Rect(source.origin.x + srcX[col], source.origin.y + srcY[row], srcX[col + 1] - srcX[col],
                               srcY[row + 1] - srcY[row]);
            // Rows run from the picture's top; node space has y up.
            quad.dest = Rect(dest.origin.x + dstX[col], dest.getMaxY() - dstY[row + 1], dstX[col + 1] - dstX[col],
                             dstY[row + 1] - dstY[row]);
            context.drawTexture(quad);
        }
    }
}

void drawPicture(RenderContext& context, Picture& picture, const Rect& dest, bool nineSlice, const Color3B& color,
                 uint8_t opacity, bool grey) {
    if (picture.empty()) return;
    Texture2D* texture = picture.texture();
    if (grey)
        if (Texture2D* g = picture.greyTexture()) texture = g;
    drawPicture(context, texture, picture.rect(), picture.rotated(), dest, nineSlice, color, opacity);
}

}  // namespace engine::ui::detail
