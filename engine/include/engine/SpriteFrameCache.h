#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

/// Sprite frames by name, loaded from sprite-sheet property lists: a "frames" dict of frame
/// dicts and a "metadata" dict whose "format" is 0, 1, 2 or 3 (a missing metadata means 0).
///  - 0: "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight";
///  - 1, 2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "sourceSize" "{w,h}", and in 2 "rotated";
///  - 3: "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize", optional
///    "spriteSize" and "aliases".
/// The texture is "realTextureFileName" or "textureFileName" of the metadata, next to the
/// property list, else the property list's name with ".png". The cache holds one reference to
/// each frame (the only one, for the frames it makes); frames retain their texture, so purge
/// frames before textures. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Adds every frame of the sheet. A sheet already loaded is not read again. A missing or
    /// damaged sheet or texture adds nothing and logs; a damaged frame is skipped with a log line.
    void addSpriteFramesWithFile(const std::string& plist);
    /// Same, with the texture file given.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// Adds the frames of an already read sheet dict, on that texture.
    void addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture, const std::string& sourceName = "");
    /// Adds or replaces one frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    /// The frame of that name (or alias); null and a log line when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    /// Drops frames no one else retains.
    void removeUnusedSpriteFrames();
    /// The names of frames someone besides the cache retains now.
    std::vector<std::string> getFrameNamesInUse() const;
    /// Drops those of the named frames no one but the cache retains any more (not counted as a
    /// purge).
    void removeFramesNoLongerUsed(const std::vector<std::string>& names);
    /// Drops every frame.
    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);

    std::size_t getSpriteFrameCount() const { return _frames.size(); }
    /// How many times removeUnusedSpriteFrames was called (tests observe purges through it).
    unsigned int getPurgeCount() const { return _purgeCount; }

    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    void eraseFrame(std::map<std::string, SpriteFrame*>::iterator it);
    void addSheet(const std::string& plist, const std::string& texturePath, Texture2D* texture);

    std::map<std::string, SpriteFrame*> _frames;
    std::map<std::string, std::string> _aliases;           // alias -> frame name
    std::map<std::string, std::string> _frameSource;       // frame name -> sheet full path
    std::set<std::string> _loadedSheets;                   // full paths
    unsigned int _purgeCount = 0;
};

}  // namespace engine
