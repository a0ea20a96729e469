/*
 * Gives a sprite its picture's pixels on request and takes them away again. The LazyPicture owns
 * one State, while a pending asynchronous load and the State's link to the sprite are both weak,
 * so object, sprite and load may end in any order. Until create has run, want and letGo return at
 * once. The wanted flag, read when a load arrives, decides whether its texture is shown or
 * dropped.
 */
#include "Utilities/LazyPicture.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

struct LazyPicture::State {
    engine::WeakRef<engine::Sprite> sprite;
    std::string file;
    engine::Size size;
    bool wanted = false;
    bool loading = false;
    bool broken = false;

    // A null texture sets broken, and want then does nothing until create makes a new State.
    void show(engine::Texture2D* texture) {
        engine::Sprite* s = sprite.get();
        if (!s) return;
        if (!texture) {
            engine::log("LazyPicture: \"%s\" cannot be shown; its place stays empty", file.c_str());
            broken = true;
            return;
        }
        s->setTexture(texture);
    }
};

namespace {

// The cache's copy goes when nothing but the cache holds it.
void dropFromCacheIfUnused(const std::string& file) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->getTextureForKey(file);
    if (texture && texture->getReferenceCount() == 1) cache->removeTexture(texture);
}

}  // namespace

engine::Sprite* LazyPicture::create(const std::string& file) {
    int width = 0, height = 0;
    if (!engine::Image::readSize(file, width, height)) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    _state = std::make_shared<State>();
    _state->sprite = sprite;
    _state->file = file;
    _state->size = engine::Size(static_cast<float>(width), static_cast<float>(height));
    sprite->setContentSize(_state->size);
    return sprite;
}

engine::Sprite* LazyPicture::sprite() const { return _state ? _state->sprite.get() : nullptr; }

const std::string& LazyPicture::file() const {
    static const std::string none;
    return _state ? _state->file : none;
}

bool LazyPicture::shown() const {
    engine::Sprite* s = sprite();
    return s && s->getTexture();
}

bool LazyPicture::loading() const { return _state && _state->loading; }

void LazyPicture::want(bool now) {
    if (!_state || _state->broken || !sprite() || shown()) return;
    _state->wanted = true;
    // An asynchronous load may still be pending here; its callback then finds the sprite filled
    // and changes nothing.
    if (now) {
        _state->show(engine::TextureCache::getInstance()->addImage(_state->file));
        return;
    }
    if (_state->loading) return;
    _state->loading = true;
    // A strong pointer in the callback would keep the State alive after its LazyPicture is gone.
    std::weak_ptr<State> weak = _state;
    std::string file = _state->file;
    engine::TextureCache::getInstance()->addImageAsync(file, [weak, file](engine::Texture2D* texture) {
        std::shared_ptr<State> state = weak.lock();
        if (!state) {
            dropFromCacheIfUnused(file);  // its screen went before it came
            return;
        }
        state->loading = false;
        engine::Sprite* s = state->sprite.get();
        if (state->wanted && s && !s->getTexture())
            state->show(texture);
        else if (!state->wanted)
            dropFromCacheIfUnused(state->file);  // let go before it came
    });
}

void LazyPicture::letGo() {
    if (!_state) return;
    _state->wanted = false;
    engine::Sprite* s = sprite();
    if (!s || !s->getTexture()) return;
    s->setTexture(nullptr);
    s->setContentSize(_state->size);
    // Must follow setTexture(nullptr): a reference still held by the sprite would keep the count
    // above 1 and the texture in the cache.
    dropFromCacheIfUnused(_state->file);
}
