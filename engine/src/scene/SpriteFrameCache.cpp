/*
 * Reads sprite sheets and keeps their frames by name, with one reference held per frame. addSheet
 * resolves the sheet's path, picks its texture and passes the parsed dict to
 * addSpriteFramesWithDictionary, which checks each frame and files it. Beside the frames lie three
 * records that must change with them: aliases to real names, frame names to the sheet they came
 * from, and the sheets already loaded. Single removals go through eraseFrame, which keeps these
 * records in step. A reference count of 1 means that the cache alone holds a frame, and the purges
 * rely on that.
 */
#include "engine/SpriteFrameCache.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

SpriteFrameCache* gInstance = nullptr;

// The numbers of a "{{x,y},{w,h}}" / "{x,y}" string, in order; false when the count is wrong
// or anything but numbers, braces, commas and blanks is in it.
bool numbersOf(const std::string& text, std::size_t count, float* out) {
    std::size_t found = 0;
    const char* p = text.c_str();
    while (*p) {
        // Braces and commas are mere separators, so "{{2,4},{30,40}}" yields 2, 4, 30, 40 and the
        // nesting itself is not checked.
        if (*p == '{' || *p == '}' || *p == ',' || std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // The test for found == count comes before the write, so a surplus number cannot run past
        // the caller's array. strtod also accepts "inf" and "nan", which isfinite refuses.
        if (end == p || !std::isfinite(v) || found == count) return false;
        out[found++] = static_cast<float>(v);
        p = end;
    }
    return found == count;
}

bool rectOf(const Value& v, Rect& out) {
    float n[4];
    // Numbers go to a local array first, so out keeps its old value when the text is unreadable.
    if (v.getType() != Value::Type::STRING || !numbersOf(v.asString(), 4, n)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool pairOf(const Value& v, float& a, float& b) {
    float n[2];
    if (v.getType() != Value::Type::STRING || !numbersOf(v.asString(), 2, n)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// Looks up without inserting. A missing key gives the shared null value, so optional fields can be
// tested with isNull; a found value is a reference into the map and lives no longer than it.
const Value& field(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

// Keeps the trailing slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// a bare "a.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "ui.v2/sheet" becomes "ui.v2/sheet.png",
    // while "ui/sheet.plist" becomes "ui/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

int formatOf(const ValueMap& dict) {
    const Value& format = field(field(dict, "metadata").asValueMap(), "format");
    // A sheet that names no format is read as format 0, the layout with separate x, y, width and
    // height.
    return format.isNull() ? 0 : format.asInt();
}

// A sheet needs a "frames" dict and a known format; logs what is wrong.
bool checkSheet(const ValueMap& dict, const std::string& sheet) {
    if (field(dict, "frames").getType() != Value::Type::MAP) {
        log("SpriteFrameCache: sprite sheet \"%s\" has no \"frames\" dict", sheet.c_str());
        return false;
    }
    int format = formatOf(dict);
    // The range must match the cases in readFrame; a new format has to be added in both places.
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: sprite sheet \"%s\" has unsupported format %d", sheet.c_str(), format);
        return false;
    }
    return true;
}

// One frame as read from a sheet, whatever its format. The defaults stand for optional fields that
// are absent. The size in rect is that of the upright picture, even when it lies rotated in the
// texture.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

// Reads one frame dict; "" on success, else what is wrong with it.
std::string readFrame(const ValueMap& f, int format, FrameData& d) {
    switch (format) {
        case 0: {
            // These four are required, because a missing number would otherwise pass for a real
            // coordinate. The offsets and original size below are optional.
            for (const char* key : {"x", "y", "width", "height"}) {
                if (field(f, key).isNull()) return std::string("no \"") + key + "\"";
            }
            d.rect = Rect(field(f, "x").asFloat(), field(f, "y").asFloat(), field(f, "width").asFloat(),
                          field(f, "height").asFloat());
            d.offset = Vec2(field(f, "offsetX").asFloat(), field(f, "offsetY").asFloat());
            // The sign is dropped, so an original width of -64 counts as 64.
            d.original = Size(std::fabs(field(f, "originalWidth").asFloat()), std::fabs(field(f, "originalHeight").asFloat()));
            break;
        }
        case 1:
        // Formats 1 and 2 share their keys; the rotated flag is honoured for format 2 alone.
        case 2: {
            if (!rectOf(field(f, "frame"), d.rect)) return "no readable \"frame\"";
            const Value& offset = field(f, "offset");
            if (!offset.isNull() && !pairOf(offset, d.offset.x, d.offset.y)) return "unreadable \"offset\"";
            const Value& source = field(f, "sourceSize");
            if (!source.isNull() && !pairOf(source, d.original.width, d.original.height)) return "unreadable \"sourceSize\"";
            if (format == 2) d.rotated = field(f, "rotated").asBool();
            break;
        }
        case 3: {
            if (!rectOf(field(f, "textureRect"), d.rect)) return "no readable \"textureRect\"";
            const Value& size = field(f, "spriteSize");
            // spriteSize, when present, replaces the size read from textureRect, so it has to be
            // read after it.
            if (!size.isNull() && !pairOf(size, d.rect.size.width, d.rect.size.height)) return "unreadable \"spriteSize\"";
            const Value& offset = field(f, "spriteOffset");
            if (!offset.isNull() && !pairOf(offset, d.offset.x, d.offset.y)) return "unreadable \"spriteOffset\"";
            const Value& source = field(f, "spriteSourceSize");
            if (!source.isNull() && !pairOf(source, d.original.width, d.original.height)) {
                return "unreadable \"spriteSourceSize\"";
            }
            d.rotated = field(f, "textureRotated").asBool();
            for (const Value& alias : field(f, "aliases").asValueVector()) {
                // Aliases that are not strings are passed over without failing the frame.
                if (alias.getType() == Value::Type::STRING) d.aliases.push_back(alias.asString());
            }
            break;
        }
        default: return "unsupported format";
    }
    // Checked after the switch, so it covers the final size of every format, including one taken
    // from spriteSize. Zero sizes pass.
    if (d.rect.size.width < 0 || d.rect.size.height < 0) return "negative size";
    // If either side of the original size is missing or not positive, both are taken from the
    // rectangle: 0x50 with a 30x40 rectangle becomes 30x40.
    if (d.original.width <= 0 || d.original.height <= 0) d.original = d.rect.size;
    return "";
}

}  // namespace

// Created on first use, and again if asked for after destroyInstance.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// Gives back the cache's references only; frames that others have retained outlive it.
SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { addSheet(plist, "", nullptr); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath) {
    addSheet(plist, texturePath, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Refused here because addSheet takes a null texture to mean that it should find one itself.
    if (!texture) {
        log("SpriteFrameCache: no texture given for sprite sheet \"%s\"", plist.c_str());
        return;
    }
    addSheet(plist, "", texture);
}

// Shared path of the three addSpriteFramesWithFile overloads. A given texture wins over
// texturePath, and an empty texturePath leaves the choice to the sheet. Failures before the frames
// are added leave the sheet unmarked, so a later call tries again.
void SpriteFrameCache::addSheet(const std::string& plist, const std::string& texturePath, Texture2D* texture) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plist);
    if (full.empty()) {
        log("SpriteFrameCache: sprite sheet \"%s\" not found", plist.c_str());
        return;
    }
    // Keyed by the full path, so different names that resolve to one file load it once. A repeated
    // call does nothing, even with another texture.
    if (_loadedSheets.count(full)) return;
    ValueMap dict = files->getValueMapFromFile(full);  // logs when damaged
    if (dict.empty()) return;
    // Checked before the texture is looked up, so an unusable sheet does not cause a picture to be
    // loaded.
    if (!checkSheet(dict, full)) return;

    if (!texture) {
        std::string name = texturePath;
        // Order of choice: the caller's path, realTextureFileName, textureFileName, then the
        // sheet's own path with a .png extension.
        if (name.empty()) {
            const ValueMap& metadata = field(dict, "metadata").asValueMap();
            name = field(metadata, "realTextureFileName").asString();
            if (name.empty()) name = field(metadata, "textureFileName").asString();
            if (name.empty()) {
                name = withPngExtension(full);
            } else if (!files->isAbsolutePath(name) && files->isFileExist(directoryOf(full) + name)) {
                // A picture beside the sheet is preferred. If none is there, the name stays as
                // written and TextureCache resolves it.
                name = directoryOf(full) + name;
            }
        }
        texture = TextureCache::getInstance()->addImage(name);
        if (!texture) {
            log("SpriteFrameCache: sprite sheet \"%s\" has no texture \"%s\"", full.c_str(), name.c_str());
            return;
        }
    }
    addSpriteFramesWithDictionary(dict, texture, full);
    // Marked even if some frames were skipped as damaged, so repeated calls do not read and log
    // them again.
    _loadedSheets.insert(full);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& sourceName) {
    const char* sheet = sourceName.empty() ? "<dictionary>" : sourceName.c_str();
    // The sheet is checked here too, since this method can be given a dict that did not pass
    // through addSheet. A null texture ends the call without a log line.
    if (!texture || !checkSheet(dict, sheet)) return;
    const Value& frames = field(dict, "frames");
    const int format = formatOf(dict);
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    for (const auto& [name, value] : frames.asValueMap()) {
        // One bad entry costs only itself; the remaining frames are still added.
        if (value.getType() != Value::Type::MAP) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" is not a dict, skipped", name.c_str(), sheet);
            continue;
        }
        FrameData d;
        std::string problem = readFrame(value.asValueMap(), format, d);
        if (problem.empty()) {
            // A rotated frame covers its height across and its width down. With a rectangle at
            // (10,10) sized 30x50, the covered area is 50x30 and ends at (60,40), which fits a
            // 64x64 texture; unrotated it would end at (40,60).
            float w = d.rotated ? d.rect.size.height : d.rect.size.width;
            float h = d.rotated ? d.rect.size.width : d.rect.size.height;
            // Ending exactly on the texture's edge is allowed.
            if (d.rect.origin.x < 0 || d.rect.origin.y < 0 || d.rect.origin.x + w > texW || d.rect.origin.y + h > texH) {
                problem = "lies outside the " + std::to_string(int(texW)) + "x" + std::to_string(int(texH)) + " texture";
            }
        }
        if (!problem.empty()) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" is damaged (%s), skipped", name.c_str(), sheet, problem.c_str());
            continue;
        }
        // Not autoreleased: the cache's reference is the only one, so a purge can drop it at once.
        auto* frame = new (std::nothrow) SpriteFrame();
        if (!frame || !frame->initWithTexture(texture, d.rect, d.rotated, d.offset, d.original)) {
            delete frame;
            continue;
        }
        addSpriteFrame(frame, name);
        // addSpriteFrame took its own reference, so the one from new is given back and the count
        // ends at 1. Without this the purges would take the frame to be in use for good.
        frame->release();
        // Must follow addSpriteFrame, which erases the source record for the name. Without a
        // source name the frame belongs to no sheet.
        if (!sourceName.empty()) _frameSource[name] = sourceName;
        for (const std::string& alias : d.aliases) _aliases[alias] = name;
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, so adding the same frame again under its name
    // goes from 1 to 2 and back to 1 instead of destroying it at 0.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
    // A frame added directly has no sheet, so removeSpriteFramesFromFile must not take it for one
    // that the replaced frame came from.
    _frameSource.erase(name);
}

// Turns false again once eraseFrame drops a frame recorded for this sheet, even if its other
// frames remain.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return !full.empty() && _loadedSheets.count(full) > 0;
}

// A real frame name wins over an equal alias. The pointer is borrowed: a caller that keeps it must
// retain it, or a purge may destroy the frame.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        auto alias = _aliases.find(name);
        if (alias != _aliases.end()) it = _frames.find(alias->second);
    }
    if (it == _frames.end()) {
        log("SpriteFrameCache: frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    return it->second;
}

// The one place where a single frame leaves the cache. It invalidates the given iterator but no
// other, which lets callers loop with a next iterator taken beforehand.
void SpriteFrameCache::eraseFrame(std::map<std::string, SpriteFrame*>::iterator it) {
    // Copied, because erasing the entry destroys its key, and the name is still needed for the
    // records below.
    const std::string name = it->first;
    SpriteFrame* frame = it->second;
    _frames.erase(it);
    // A sheet missing a frame may be loaded again in full.
    auto source = _frameSource.find(name);
    if (source != _frameSource.end()) {
        _loadedSheets.erase(source->second);
        _frameSource.erase(source);
    }
    for (auto a = _aliases.begin(); a != _aliases.end();) {
        a = a->second == name ? _aliases.erase(a) : std::next(a);
    }
    // Last, as this may destroy the frame and with it the reference to its texture.
    frame->release();
}

// Run this before TextureCache's removeUnusedTextures when both are purged: each frame retains its
// texture, which therefore counts as used until the frame is gone.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    ++_purgeCount;
    for (auto it = _frames.begin(); it != _frames.end();) {
        auto next = std::next(it);
        if (it->second->getReferenceCount() == 1) eraseFrame(it);
        it = next;
    }
}

// Pairs with removeFramesNoLongerUsed: take the names, let users go, then pass them back. Frames
// that were not in use at the first call are not in the list and so are kept.
std::vector<std::string> SpriteFrameCache::getFrameNamesInUse() const {
    std::vector<std::string> names;
    for (const auto& [name, frame] : _frames)
        if (frame->getReferenceCount() > 1) names.push_back(name);
    return names;
}

void SpriteFrameCache::removeFramesNoLongerUsed(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto it = _frames.find(name);
        // Names here are real frame names; an alias finds nothing and is skipped.
        if (it != _frames.end() && it->second->getReferenceCount() == 1) eraseFrame(it);
    }
}

// Clears the records wholesale instead of calling eraseFrame, which would scan the aliases once
// per frame. Sheets can be loaded again afterwards.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) frame->release();
    _frames.clear();
    _aliases.clear();
    _frameSource.clear();
    _loadedSheets.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        auto alias = _aliases.find(name);
        if (alias == _aliases.end()) return;
        // Removing by alias removes the real frame, and with it its other aliases.
        it = _frames.find(alias->second);
        if (it == _frames.end()) return;
    }
    eraseFrame(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) return;
    for (auto it = _frames.begin(); it != _frames.end();) {
        auto next = std::next(it);
        auto source = _frameSource.find(it->first);
        // A frame of this sheet that was since replaced from another sheet carries the other
        // source, so it stays.
        if (source != _frameSource.end() && source->second == full) eraseFrame(it);
        it = next;
    }
    // eraseFrame unmarks the sheet too, but this is needed when none of its frames are left.
    _loadedSheets.erase(full);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    for (auto it = _frames.begin(); it != _frames.end();) {
        auto next = std::next(it);
        // Matches by pointer, whichever sheet the frame came from; eraseFrame unmarks that sheet.
        if (it->second->getTexture() == texture) eraseFrame(it);
        it = next;
    }
}

}  // namespace engine
