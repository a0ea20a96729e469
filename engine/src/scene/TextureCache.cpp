#include "engine/TextureCache.h"

#include <malloc.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Texture2D.h"
#include "engine/WorkInFlight.h"
#include "render/TextureSurfaces.h"

namespace engine {

namespace {
// Pictures at least this large are drawn at half size from a copy the renderer keeps.
constexpr std::size_t kHalfSizeFromPixels = 512 * 512;

void prepareHalfSize(Texture2D& texture) {
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w % 2 || h % 2 || std::size_t(w) * h < kHalfSizeFromPixels) return;
    std::vector<uint32_t> half(std::size_t(w / 2) * (h / 2));
    render::halvePixels(texture.getPixels(), std::size_t(w), w / 2, h / 2, half.data(), std::size_t(w / 2));
    texture.setHalfSizeCopy(std::move(half));
}
}  // namespace

// The loading thread: decodes pictures in order, turns them into textures and hands those to
// the main thread, which only files them: the frame that takes one in does no pixel work. Shared
// with the posted deliveries, which check `cache` (cleared on the main thread when the cache
// goes). Each job is work in flight until its delivery has run.
struct TextureCache::Loader {
    struct Job {
        std::string fullPath;
        AsyncCallback callback;
        std::shared_ptr<WorkInFlight::Token> work;
        // The half-size copy a renderer drawing every frame would make is made here.
        bool halfSizeToo = false;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread thread;
    TextureCache* cache = nullptr;  // main thread only

    void run(std::shared_ptr<Loader> self) {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Plain file read: FileUtils may be replaced on the main thread meanwhile.
            Texture2D* made = nullptr;
            if (std::ifstream in{job.fullPath, std::ios::binary}) {
                std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                made = decodeTexture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), job.fullPath);
                if (made && job.halfSizeToo) prepareHalfSize(*made);
            } else {
                log("TextureCache: cannot read picture \"%s\"", job.fullPath.c_str());
            }
            // A texture no delivery took (the cache went first) is released with the last copy.
            std::shared_ptr<Texture2D> texture(made, [](Texture2D* t) {
                if (t) t->release();
            });
            std::weak_ptr<Loader> weak = self;
            // Moved, not copied: a copy left on this thread would release the texture here, beside
            // the main thread's references, whenever this thread ran behind the delivery.
            MainThreadQueue::instance().post([weak, texture = std::move(texture), job = std::move(job)]() mutable {
                auto loader = weak.lock();
                if (loader && loader->cache) {
                    TextureCache* cache = loader->cache;
                    Texture2D* filed = cache->getTextureForKey(job.fullPath);
                    if (!filed && texture) {
                        filed = texture.get();
                        filed->retain();  // the cache's reference
                        cache->_textures[job.fullPath] = filed;
                    }
                    // The loader's own reference goes first: a callback that finds the picture
                    // no longer wanted sees the cache's alone and can drop it.
                    texture.reset();
                    if (job.callback) job.callback(filed);
                }
                if (job.work) job.work->done();
            });
        }
    }
};

namespace {
TextureCache* gInstance = nullptr;

}  // namespace

Texture2D* TextureCache::decodeTexture(const uint8_t* data, std::size_t size, const std::string& key) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!Image::decodePremultipliedARGB32(data, size, key, pixels, width, height)) return nullptr;  // logged
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithARGB32(std::move(pixels), width, height)) {
        delete texture;
        log("TextureCache: picture \"%s\" has no pixels", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    return texture;
}

Texture2D* TextureCache::makeTexture(const Image& image, const std::string& key) {
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithImage(image)) {
        delete texture;
        log("TextureCache: picture \"%s\" has no pixels", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    return texture;
}

TextureCache* TextureCache::getInstance() {
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    if (_loader) {
        {
            std::lock_guard<std::mutex> lock(_loader->mutex);
            _loader->stopping = true;
            _loader->jobs.clear();
        }
        _loader->wake.notify_all();
        if (_loader->thread.joinable()) _loader->thread.join();
        _loader->cache = nullptr;
    }
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& key) const {
    if (_textures.count(key)) return key;
    return FileUtils::getInstance()->fullPathForFilename(key);
}

Texture2D* TextureCache::insert(const std::string& key, const Image& image) {
    // Not autoreleased: the cache's reference is the only one, so an unused texture can go at
    // the next purge, even in the frame it was made.
    Texture2D* texture = makeTexture(image, key);
    if (texture) _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: no picture name given");
        return nullptr;
    }
    if (auto it = _textures.find(path); it != _textures.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("TextureCache: picture \"%s\" not found", path.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(full); it != _textures.end()) return it->second;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(full)) {
        log("Image: picture \"%s\" not found", full.c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(full);
    Texture2D* texture = decodeTexture(bytes.data(), bytes.size(), full);
    if (texture) _textures[full] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const uint8_t* data, std::size_t size, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    Texture2D* texture = decodeTexture(data, size, key);
    if (texture) _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::vector<uint8_t>& data, const std::string& key) {
    return addImage(data.data(), data.size(), key);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    return insert(key, image);
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("TextureCache: picture \"%s\" not found", path.c_str());
        if (callback) MainThreadQueue::instance().post([callback] { callback(nullptr); });
        return;
    }
    if (!_loader) {
        _loader = std::make_shared<Loader>();
        _loader->cache = this;
        _loader->thread = std::thread(&Loader::run, _loader.get(), _loader);
    }
    if (_textures.count(full)) {
        // Already there: still answer in a later frame, like a decode would.
        std::weak_ptr<Loader> weak = _loader;
        MainThreadQueue::instance().post([weak, full, callback] {
            auto loader = weak.lock();
            if (!loader || !loader->cache || !callback) return;
            callback(loader->cache->getTextureForKey(full));
        });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_loader->mutex);
        _loader->jobs.push_back({full, std::move(callback), std::make_shared<WorkInFlight::Token>(), _halfSizeAhead});
    }
    _loader->wake.notify_one();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    it = full.empty() ? _textures.end() : _textures.find(full);
    return it == _textures.end() ? nullptr : it->second;
}

namespace {
// Small pictures live in the heap among other blocks: what they leave free in its middle goes
// back to the system too, not only what lies at its top.
void giveFreedMemoryBack() {
#ifdef M_TRIM_THRESHOLD
    malloc_trim(0);
#endif
}
}  // namespace

void TextureCache::removeUnusedTextures() {
    ++_purgeCount;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    giveFreedMemoryBack();
}

std::vector<std::string> TextureCache::getKeysInUse() const {
    std::vector<std::string> keys;
    for (const auto& [key, texture] : _textures)
        if (texture->getReferenceCount() > 1) keys.push_back(key);
    return keys;
}

void TextureCache::removeTexturesNoLongerUsed(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        auto it = _textures.find(key);
        if (it == _textures.end() || it->second->getReferenceCount() != 1) continue;
        it->second->release();
        _textures.erase(it);
    }
    giveFreedMemoryBack();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    old.swap(_textures);
    for (auto& [key, texture] : old) texture->release();
}

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, texture] : _textures) keys.push_back(key);
    return keys;
}

}  // namespace engine
