#include "engine/TextureCache.h"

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

namespace engine {

// The loading thread: decodes pictures in order and hands them to the main thread. Shared with
// the posted deliveries, which check `cache` (cleared on the main thread when the cache goes).
struct TextureCache::Loader {
    struct Job {
        std::string fullPath;
        AsyncCallback callback;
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
            auto image = std::make_shared<Image>();
            std::string bytes;
            bool ok = false;
            if (std::ifstream in{job.fullPath, std::ios::binary}) {
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                ok = image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                              job.fullPath);
            } else {
                log("TextureCache: cannot read picture \"%s\"", job.fullPath.c_str());
            }
            std::weak_ptr<Loader> weak = self;
            MainThreadQueue::instance().post([weak, image, ok, job = std::move(job)] {
                auto loader = weak.lock();
                if (!loader || !loader->cache) return;
                TextureCache* cache = loader->cache;
                Texture2D* texture = cache->getTextureForKey(job.fullPath);
                if (!texture && ok) texture = cache->addImage(*image, job.fullPath);
                if (job.callback) job.callback(texture);
            });
        }
    }
};

namespace {
TextureCache* gInstance = nullptr;
}  // namespace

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
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithImage(image)) {
        delete texture;
        log("TextureCache: picture \"%s\" has no pixels", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    _textures[key] = texture;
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
    Image image;
    if (!image.initWithImageFile(full)) return nullptr;  // the image logged why
    return insert(full, image);
}

Texture2D* TextureCache::addImage(const uint8_t* data, std::size_t size, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    Image image;
    if (!image.initWithImageData(data, size, key)) return nullptr;
    return addImage(image, key);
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
        _loader->jobs.push_back({full, std::move(callback)});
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
