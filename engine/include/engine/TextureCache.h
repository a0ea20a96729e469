#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;
class Texture2D;

/// Textures by key: the full path of the file (found through FileUtils), or the key given
/// with bytes from memory. The textures it makes are not autoreleased: the cache's reference is
/// their only one, so callers that keep a texture retain it, and a purge drops unused ones at
/// once. Main thread only.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// Drops the cache and its references, and stops the loading thread; async callbacks not
    /// yet delivered are dropped.
    static void destroyInstance();

    /// The texture of the file, decoding it the first time; null and a log line when the file
    /// is missing or cannot be decoded. The cache keeps the texture (not autoreleased).
    Texture2D* addImage(const std::string& path);
    /// A texture from PNG or JPEG bytes under `key`; an entry already under that key is
    /// returned as it is. Null and a log line when the bytes do not decode.
    Texture2D* addImage(const uint8_t* data, std::size_t size, const std::string& key);
    Texture2D* addImage(const std::vector<uint8_t>& data, const std::string& key);
    /// A texture from a decoded picture under `key` (replacing nothing already there).
    Texture2D* addImage(const Image& image, const std::string& key);

    /// Called on the main thread with the texture, or with null when the file is missing or
    /// cannot be decoded.
    using AsyncCallback = std::function<void(Texture2D* texture)>;
    /// Decodes the file on the loading thread and calls back on the main thread (through the
    /// main-thread queue, so in a later frame, never inside this call), also when the texture
    /// is already cached. The pixels are made ready on the loading thread: the frame that gets
    /// the callback only files the texture. A load is work in flight (WorkInFlight) until its
    /// callback has run.
    void addImageAsync(const std::string& path, AsyncCallback callback);
    /// Where a renderer draws every frame (a window), a picture loaded by `addImageAsync` also
    /// gets its half-size copy made on the loading thread (see Texture2D::setHalfSizeCopy): the
    /// frame that first draws it does no pixel work either. Off unless set.
    void setHalfSizeCopiesAhead(bool on) { _halfSizeAhead = on; }

    /// The texture under the key, also looked up as a file name through the search paths; null
    /// when absent (no log).
    Texture2D* getTextureForKey(const std::string& key) const;
    /// Drops the cache's reference to textures no one else retains.
    void removeUnusedTextures();
    /// The keys of textures someone besides the cache retains now.
    std::vector<std::string> getKeysInUse() const;
    /// Drops those of the keys whose textures no one but the cache retains any more: what a
    /// scene held and let go, while pictures loaded ahead for the next one stay. Not counted
    /// as a purge.
    void removeTexturesNoLongerUsed(const std::vector<std::string>& keys);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    std::size_t getTextureCount() const { return _textures.size(); }
    /// Every key, in order (tests and the debugger).
    std::vector<std::string> getKeys() const;
    /// How many times removeUnusedTextures was called (tests observe purges through it).
    unsigned int getPurgeCount() const { return _purgeCount; }

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();
    Texture2D* insert(const std::string& key, const Image& image);
    /// A new texture (one reference, the caller's) from the picture, or null; any thread.
    static Texture2D* makeTexture(const Image& image, const std::string& key);
    /// The same from PNG or JPEG bytes, decoded straight into the texture's pixels.
    static Texture2D* decodeTexture(const uint8_t* data, std::size_t size, const std::string& key);
    std::string keyFor(const std::string& key) const;

    std::map<std::string, Texture2D*> _textures;
    unsigned int _purgeCount = 0;
    bool _halfSizeAhead = false;
    struct Loader;
    std::shared_ptr<Loader> _loader;
};

}  // namespace engine
