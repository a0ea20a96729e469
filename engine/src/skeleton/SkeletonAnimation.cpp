/*
 * Plays and draws a skeleton whose parts are cut from atlas pages. initWithJsonFile loads or
 * shares the parsed data, retains the page textures and creates the animation state; the other
 * methods dereference these without a check, so it must succeed first. While the node is entered,
 * a Director frame hook calls tick, which advances the state and may run listeners. Drawing does
 * not advance time: draw and getDrawnBox each build a pose from the tracks as they stand and walk
 * the slots.
 */
#include "engine/SkeletonAnimation.h"

#include <cmath>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <sstream>
#include <tuple>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Parsed files shared by every node made from the same texts while one of them lives (a game
// makes a dozen figures from one file). Keyed by full paths and scale; the texts' hashes catch a
// file replaced on disk (a month package downloaded again). Main thread only.
struct CachedAssets {
    std::size_t jsonHash = 0, atlasHash = 0;
    // Weak, so the cache does not keep assets alive. Once the last node using them is gone, the
    // next one parses again.
    std::weak_ptr<const SkeletonData> data;
    std::weak_ptr<const SkeletonAtlas> atlas;
};
using CacheKey = std::tuple<std::string, std::string, float>;
std::map<CacheKey, CachedAssets>& assetCache() {
    static std::map<CacheKey, CachedAssets> cache;
    return cache;
}

bool readThroughFileUtils(const std::string& file, const char* what, std::string& fullPath,
                          std::string& text) {
    fullPath = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    // Fails only when the name is empty or does not resolve; what the text contains is left to the
    // loader.
    if (fullPath.empty()) {
        log("skeleton: %s \"%s\" not found", what, file.c_str());
        return false;
    }
    text = FileUtils::getInstance()->getStringFromFile(fullPath);
    return true;
}

// Keeps the slash so that page names can be appended: "fx/hero.atlas" gives "fx/".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

uint8_t mulByte(unsigned a, unsigned b) {
    // Multiplies two bytes as fractions of 255, rounded to nearest: 128 times 128 gives 16511 /
    // 255 = 64, and 255 leaves the other value unchanged.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Maps the rectangle (0, 0)-(w, h) onto the parallelogram with corners bl, br and tl.
AffineTransform rectOnto(float w, float h, const Vec2& bl, const Vec2& br, const Vec2& tl) {
    // The sizes must not be zero. Example: a 10x20 rectangle with bl (5,5), br (5,15) and tl
    // (-15,5) gives a=0, b=1, c=-1, d=0, a quarter turn, and its corner (10,0) lands on (5,15).
    AffineTransform t;
    t.a = (br.x - bl.x) / w;
    t.b = (br.y - bl.y) / w;
    t.c = (tl.x - bl.x) / h;
    t.d = (tl.y - bl.y) / h;
    t.tx = bl.x;
    t.ty = bl.y;
    return t;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    // The hook holds a bare pointer to this node, so it must be gone before the node is. After
    // onExit this call finds no hook and does nothing.
    removeClockHook();
    for (Texture2D* page : _pages) ENGINE_SAFE_RELEASE(page);
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonPath,
                                                         const std::string& atlasPath, float scale) {
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (node && node->initWithJsonFile(jsonPath, atlasPath, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonPath, const std::string& atlasPath,
                                         float scale) {
    if (!Node::init()) return false;
    _jsonFile = jsonPath;
    _atlasFile = atlasPath;
    _skeletonScale = scale;

    std::string jsonText, atlasText;
    if (!readThroughFileUtils(jsonPath, "skeleton file", _jsonFullPath, jsonText)) return false;
    if (!readThroughFileUtils(atlasPath, "atlas file", _atlasFullPath, atlasText)) return false;

    const CacheKey key{_jsonFullPath, _atlasFullPath, scale};
    // Both files are read for each node, since their hashes decide whether the shared copy still
    // fits; what sharing saves is the parsing.
    const std::size_t jsonHash = std::hash<std::string>{}(jsonText);
    const std::size_t atlasHash = std::hash<std::string>{}(atlasText);
    // A new key gets an entry with empty weak pointers, so it falls through to loading whatever
    // the hashes say.
    CachedAssets& cached = assetCache()[key];
    if (cached.jsonHash == jsonHash && cached.atlasHash == atlasHash) {
        // Locking gives this node its own shares, so the assets cannot vanish between the test
        // below and their use.
        _assets.data = cached.data.lock();
        _assets.atlas = cached.atlas.lock();
    }
    // If either half has expired, both are loaded again, so data and atlas come from the same
    // load.
    if (!_assets.data || !_assets.atlas) {
        auto reader = [&](const std::string& path, std::string& text) {
            // Hands over the texts already read, so what is parsed is exactly what was hashed,
            // even if a file changes on disk meanwhile.
            text = path == _jsonFullPath ? jsonText : atlasText;
            return true;
        };
        std::optional<SkeletonAssets> loaded =
            loadSkeletonAssets(_jsonFullPath, _atlasFullPath, scale, reader);
        if (!loaded) {
            // This destroys the entry that cached refers to, so cached must not be touched after
            // it.
            assetCache().erase(key);
            log("skeleton: cannot create a skeleton from \"%s\" and \"%s\"", jsonPath.c_str(),
                atlasPath.c_str());
            return false;
        }
        _assets = std::move(*loaded);
        cached = CachedAssets{jsonHash, atlasHash, _assets.data, _assets.atlas};
    }

    const std::string folder = folderOf(_atlasFullPath);
    for (const AtlasPage& page : _assets.atlas->pages) {
        Texture2D* texture = TextureCache::getInstance()->addImage(folder + page.name);
        if (!texture) {
            log("skeleton: \"%s\": atlas page \"%s\" cannot be loaded; its regions are not drawn",
                atlasPath.c_str(), page.name.c_str());
        }
        // A page that failed to load still takes its place as null, because regions refer to pages
        // by index. The reference taken here also keeps TextureCache's purges from dropping a page
        // while the node lives.
        ENGINE_SAFE_RETAIN(texture);
        _pages.push_back(texture);
    }

    _state = std::make_unique<SkeletonAnimationState>(_assets.data);
    setContentSize(Size(0.f, 0.f));
    return true;
}

// --- Tracks -----------------------------------------------------------------------------------

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::setAnimation(int track, const std::string& name,
                                                                    bool loop) {
    // Set before the track changes, so the state knows how much of the coming tick belongs to time
    // before this call.
    _state->setTimeAhead(timeAheadOfClock());
    return _state->setAnimation(track, name, loop);
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::addAnimation(int track, const std::string& name,
                                                                    bool loop, float delay) {
    _state->setTimeAhead(timeAheadOfClock());
    return _state->addAnimation(track, name, loop, delay);
}

// Gives the frame time that this node's next tick will still add, or 0. With a frame of 0.016 s, a
// timer that starts an animation before the tick gets 0.016; a listener called from the tick gets
// 0.
double SkeletonAnimation::timeAheadOfClock() const {
    // Inside a frame, before this node's clock has run: the frame's time has already moved for
    // timers and actions, and this node's tick will bring it.
    Director* director = _hookDirector;
    if (!director || !_running || !director->isInFrameTime()) return 0.0;
    const unsigned int frame = director->getTotalFrames();
    // In the frame it entered, the node's tick adds no time, and once it has ticked nothing more
    // is due.
    if (frame == _enteredFrame || frame == _tickedFrame) return 0.0;
    // tick skips a paused node, so no time is on its way.
    if (getScheduler()->isTargetPaused(this)) return 0.0;
    return director->getDeltaTime();
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimation::getCurrent(int track) const {
    return _state->getCurrent(track);
}

std::vector<std::shared_ptr<SkeletonTrackEntry>> SkeletonAnimation::getQueued(int track) const {
    return _state->getQueued(track);
}

void SkeletonAnimation::clearTracks() {
    _state->clearTracks();
}
void SkeletonAnimation::clearTrack(int track) {
    _state->clearTrack(track);
}
void SkeletonAnimation::setTimeScale(float scale) {
    _state->setTimeScale(scale);
}
float SkeletonAnimation::getTimeScale() const {
    return _state->getTimeScale();
}

// --- Look -------------------------------------------------------------------------------------

bool SkeletonAnimation::setSkin(const std::string& name) {
    // Recorded before the state is asked, so names it refuses are in the list as well.
    _skinCalls.push_back(name);
    return _state->setSkin(name);
}

std::string SkeletonAnimation::getSkinName() const {
    const SkeletonSkin* skin = _state->getSkin();
    return skin ? skin->name : std::string();
}

void SkeletonAnimation::setToSetupPose() {
    // Only counts the call: currentPose starts from a new SkeletonPose each time, so there is no
    // stored pose here to reset.
    ++_setupPoseCount;
}

// --- Listeners --------------------------------------------------------------------------------

namespace {
SkeletonAnimationState::Listener adapt(SkeletonAnimation::TrackListener listener) {
    // An empty listener must stay empty, so that passing one clears the old. Wrapped, it would
    // look set and throw std::bad_function_call when run.
    if (!listener) return {};
    return [listener = std::move(listener)](SkeletonTrackEntry& entry) { listener(&entry); };
}
}  // namespace

void SkeletonAnimation::setStartListener(TrackListener listener) {
    _state->setStartListener(adapt(std::move(listener)));
}
void SkeletonAnimation::setEndListener(TrackListener listener) {
    _state->setEndListener(adapt(std::move(listener)));
}
void SkeletonAnimation::setCompleteListener(TrackListener listener) {
    _state->setCompleteListener(adapt(std::move(listener)));
}

void SkeletonAnimation::setTrackStartListener(const std::shared_ptr<SkeletonTrackEntry>& entry,
                                              TrackListener listener) {
    // Replaces the entry's own listener and leaves the state-wide one alone. A null entry is
    // ignored.
    if (entry) entry->onStart = adapt(std::move(listener));
}

void SkeletonAnimation::setTrackEndListener(const std::shared_ptr<SkeletonTrackEntry>& entry,
                                            TrackListener listener) {
    if (entry) entry->onEnd = adapt(std::move(listener));
}

void SkeletonAnimation::setTrackCompleteListener(const std::shared_ptr<SkeletonTrackEntry>& entry,
                                                 TrackListener listener) {
    if (entry) entry->onComplete = adapt(std::move(listener));
}

// --- Clock ------------------------------------------------------------------------------------

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    addClockHook();
}

// Stops the clock but keeps the state, so a node that enters again goes on from where its tracks
// stood.
void SkeletonAnimation::onExit() {
    removeClockHook();
    Node::onExit();
}

void SkeletonAnimation::addClockHook() {
    Director* director = Director::getInstance();
    // Keeps a second call from hooking the node twice, which would run its time at double speed. A
    // different Director gets a new hook.
    if (_hookId && _hookDirector == director) return;
    _hookDirector = director;
    // Remembered so that tick skips the rest of this frame, whose time began before the node was
    // there.
    _enteredFrame = director->getTotalFrames();
    _hookId = director->addFrameHook(kFrameHookOrder, [this](float dt) { tick(dt); });
}

void SkeletonAnimation::removeClockHook() {
    if (!_hookId) return;
    // Asks for an existing Director so as not to create one during shutdown. The stored pointer is
    // compared, not dereferenced, as that Director may already be gone.
    if (Director* director = Director::getInstanceIfExists(); director && director == _hookDirector) {
        director->removeFrameHook(_hookId);
    }
    _hookId = 0;
    _hookDirector = nullptr;
}

void SkeletonAnimation::tick(float dt) {
    // Noted before the early returns, so timeAheadOfClock sees that this node's turn has passed
    // even when the tick adds nothing.
    if (_hookDirector) _tickedFrame = _hookDirector->getTotalFrames();
    // Entered during this frame: its time starts with the next one.
    if (_hookDirector && _hookDirector->getTotalFrames() == _enteredFrame) return;
    if (!_running || getScheduler()->isTargetPaused(this)) return;
    // A listener may remove this node or drop its last reference.
    retain();
    // Added before update, because a listener may change the time scale. At scale 0.5 a step of
    // 0.02 s adds 0.01.
    if (dt > 0.f) _elapsed += static_cast<double>(dt) * _state->getTimeScale();
    _state->update(dt);
    // Must stay the last statement: it may destroy this node.
    release();
}

// --- Drawing ----------------------------------------------------------------------------------

SkeletonPose SkeletonAnimation::currentPose() const {
    // Built afresh on each call, so it is worth reusing within one method. The tracks set the pose
    // first and updateWorld then works from the result; the other way round, the world values
    // would miss the animation.
    SkeletonPose pose(*_assets.data);
    pose.applyTracks(*_state);
    pose.updateWorld();
    return pose;
}

// The box around what the skeleton shows, in the node's own space with flips applied. It skips
// slots by much the same tests as draw, so a change to what is drawn belongs in both. The node's
// own opacity plays no part.
Rect SkeletonAnimation::getDrawnBox() const {
    const SkeletonData& data = *_assets.data;
    const SkeletonAtlas& atlas = *_assets.atlas;
    const float fx = _flipX ? -1.f : 1.f, fy = _flipY ? -1.f : 1.f;
    const SkeletonPose pose = currentPose();
    bool any = false;
    float left = 0, right = 0, bottom = 0, top = 0;
    auto take = [&](Vec2 point) {
        point = Vec2(point.x * fx, point.y * fy);
        // The first point starts the box, so the origin is not drawn into it: (2,3) and (5,7) give
        // x 2, y 3, width 3, height 4. With flipX the same points give x -5 and width 3.
        if (!any) {
            left = right = point.x;
            bottom = top = point.y;
            any = true;
            return;
        }
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    };
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        const SkeletonPose::Slot& slot = pose.slots()[i];
        if (slot.attachment.empty() || slot.color[3] <= 0.f) continue;
        const int slotIndex = static_cast<int>(i);
        const SkeletonAttachment* attachment = _state->findAttachment(slotIndex, slot.attachment);
        if (!attachment || attachment->color.a == 0 ||
            (attachment->type != AttachmentType::Region && attachment->type != AttachmentType::Mesh))
            continue;
        const AtlasRegion* region = atlas.findRegion(attachment->path);
        if (!region || region->width <= 0 || region->height <= 0) continue;
        // A region whose page is missing draws nothing, so it must not widen the box.
        if (region->page < 0 || static_cast<std::size_t>(region->page) >= _pages.size() ||
            !_pages[static_cast<std::size_t>(region->page)])
            continue;
        if (attachment->type == AttachmentType::Mesh) {
            // Matches draw, which leaves out meshes of turned regions.
            if (region->rotated) continue;
            for (const Vec2& point : pose.meshVertices(slotIndex, *attachment)) take(point);
            continue;
        }
        for (const Vec2& corner : pose.regionCorners(slotIndex, *attachment, region)) take(corner);
    }
    // With nothing visible the result is a default Rect, not a box around stale zeros.
    return any ? Rect(left, bottom, right - left, top - bottom) : Rect();
}

bool SkeletonAnimation::hasEveryPage() const {
    // Null marks a page that failed to load. An atlas without pages counts as complete.
    return std::find(_pages.begin(), _pages.end(), nullptr) == _pages.end();
}

void SkeletonAnimation::draw(RenderContext& context) {
    const SkeletonData& data = *_assets.data;
    const SkeletonAtlas& atlas = *_assets.atlas;
    const Color3B nodeColor = context.getColor();
    const uint8_t nodeOpacity = context.getOpacity();
    // Leaves before the pose is built, the costly part for a node that cannot be seen.
    if (nodeOpacity == 0) return;
    const float fx = _flipX ? -1.f : 1.f, fy = _flipY ? -1.f : 1.f;
    const SkeletonPose pose = currentPose();

    // Slots are drawn in the order of the data, so later ones cover earlier ones.
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        const SkeletonPose::Slot& slot = pose.slots()[i];
        if (slot.attachment.empty()) continue;
        const int slotIndex = static_cast<int>(i);
        const SkeletonAttachment* attachment = _state->findAttachment(slotIndex, slot.attachment);
        if (!attachment || (attachment->type != AttachmentType::Region && attachment->type != AttachmentType::Mesh))
            continue;
        const AtlasRegion* region = atlas.findRegion(attachment->path);
        if (!region || region->width <= 0 || region->height <= 0) continue;
        if (region->page < 0 || static_cast<std::size_t>(region->page) >= _pages.size()) continue;
        Texture2D* texture = _pages[static_cast<std::size_t>(region->page)];
        if (!texture) continue;

        auto channel = [](uint8_t node, float slotValue, uint8_t own) {
            // Node, slot and attachment values are multiplied. Clamping comes first, since a slot
            // value above 1 would wrap in the byte cast. Example: node 255, slot 0.5 and
            // attachment 128 give 255, 128 and then 64.
            return mulByte(mulByte(node, static_cast<uint8_t>(std::lround(std::clamp(slotValue, 0.f, 1.f) * 255.f))),
                           own);
        };
        const Color3B color(channel(nodeColor.r, slot.color[0], attachment->color.r),
                            channel(nodeColor.g, slot.color[1], attachment->color.g),
                            channel(nodeColor.b, slot.color[2], attachment->color.b));
        const uint8_t opacity = channel(nodeOpacity, slot.color[3], attachment->color.a);
        if (opacity == 0) continue;
        // A page picture of another size than the atlas says (a scaled page) is stretched to fit.
        const AtlasPage& page = atlas.pages[static_cast<std::size_t>(region->page)];
        // With an atlas page 1024 wide and a texture 512 wide, sx is 0.5, so a region at x 200 is
        // read at 100. A page without a stated size is taken at 1.
        const float sx = page.width > 0 ? static_cast<float>(texture->getPixelsWide()) / page.width : 1.f;
        const float sy = page.height > 0 ? static_cast<float>(texture->getPixelsHigh()) / page.height : 1.f;
        const float w = static_cast<float>(region->width), h = static_cast<float>(region->height);

        if (attachment->type == AttachmentType::Mesh) {
            // Meshes of regions packed turned are not drawn.
            if (region->rotated) continue;
            std::vector<Vec2> points = pose.meshVertices(slotIndex, *attachment);
            const std::vector<float>& uvs = attachment->uvs;
            // The region's area in texture pixels, passed along with each triangle.
            const Rect within(region->x * sx, region->y * sy, w * sx, h * sy);
            // Three indices make a triangle; a leftover one or two are ignored, so 7 indices give
            // two triangles.
            for (std::size_t t = 0; t + 2 < attachment->triangles.size(); t += 3) {
                std::array<Vec2, 3> uv, xy;
                bool ok = true;
                for (int k = 0; k < 3; ++k) {
                    std::size_t v = static_cast<std::size_t>(attachment->triangles[t + static_cast<std::size_t>(k)]);
                    // An index without a point or a full uv pair drops the whole triangle. Vertex
                    // 3 reads uvs 6 and 7, so it needs at least 8 values.
                    if (v >= points.size() || 2 * v + 1 >= uvs.size()) ok = false;
                    if (!ok) break;
                    // The uvs are fractions of the region: at x 100, width 40, u 0.25 and sx 0.5,
                    // the pixel is (100 + 10) * 0.5 = 55.
                    uv[static_cast<std::size_t>(k)] = Vec2((region->x + uvs[2 * v] * w) * sx, (region->y + uvs[2 * v + 1] * h) * sy);
                    xy[static_cast<std::size_t>(k)] = Vec2(points[v].x * fx, points[v].y * fy);
                }
                if (ok) context.drawTextureTriangle(texture, uv, xy, color, opacity, within);
            }
            continue;
        }

        std::array<Vec2, 4> corners = pose.regionCorners(slotIndex, *attachment, region);
        // Flipping the corners themselves lets the transform below carry the mirroring, so flipX
        // and flipY of the quad stay free for the half turn.
        for (Vec2& corner : corners) corner = Vec2(corner.x * fx, corner.y * fy);
        RenderContext::TextureQuad quad;
        quad.texture = texture;
        // The source keeps the upright width and height. In a turned region the width runs down
        // the page and so scales with sy: 100x40 with sx 0.5 and sy 1 gives 100x20.
        quad.source = region->rotated ? Rect(region->x * sx, region->y * sy, w * sy, h * sx)
                                      : Rect(region->x * sx, region->y * sy, w * sx, h * sy);
        // The atlas turns regions counter-clockwise; the context expects clockwise ones, which
        // differ by a half turn.
        quad.rotated = region->rotated;
        const bool halfTurn = region->degrees == 90 || region->degrees == 180;
        // Flipping both axes equals a turn of 180 degrees.
        quad.flipX = quad.flipY = halfTurn;
        quad.dest = Rect(0.f, 0.f, w, h);
        // Three corners fix the parallelogram, so the fourth, corners[2], is not needed. The
        // division by w and h is covered by the size test on the region above.
        quad.transform = rectOnto(w, h, corners[0], corners[1], corners[3]);
        quad.color = color;
        quad.opacity = opacity;
        context.drawTexture(quad);
    }
}

// --- Description ------------------------------------------------------------------------------

std::string SkeletonAnimation::describeTracks() const {
    std::ostringstream out;
    bool first = true;
    for (int track : _state->activeTracks()) {
        if (!first) out << "\n";
        first = false;
        out << "track " << track << ":";
        auto current = _state->getCurrent(track);
        out << " " << (current ? current->animationName() : std::string("(none)"));
        if (current && current->loop()) out << " (loop)";
        auto queued = _state->getQueued(track);
        for (std::size_t i = 0; i < queued.size(); ++i) {
            out << (i == 0 ? " then " : ", ") << queued[i]->animationName();
            if (queued[i]->loop()) out << " (loop)";
        }
    }
    return out.str();
}

std::string SkeletonAnimation::getDescription() const {
    std::ostringstream out;
    // Shows the file name as the caller gave it, not the resolved path, for example
    // SkeletonAnimation("hero.json", tag 3, name "boss"). Tag and name appear only when set.
    out << "SkeletonAnimation(\"" << _jsonFile << "\"";
    if (getTag() != INVALID_TAG) out << ", tag " << getTag();
    if (!getName().empty()) out << ", name \"" << getName() << "\"";
    out << ")";
    return out.str();
}

}  // namespace engine
