#include "render/TextureSurfaces.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine::render {
namespace {

struct Plain {
    WeakRef<Texture2D> texture;
    cairo_surface_t* surface = nullptr;
    const uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    unsigned int revision = 0;
};

struct TintKey {
    const Texture2D* texture;
    int x, y, w, h;
    uint32_t rgb;
    bool operator==(const TintKey& o) const {
        return texture == o.texture && x == o.x && y == o.y && w == o.w && h == o.h && rgb == o.rgb;
    }
};

struct TintKeyHash {
    std::size_t operator()(const TintKey& k) const {
        std::size_t h = std::hash<const void*>()(k.texture);
        for (uint32_t v : {uint32_t(k.x), uint32_t(k.y), uint32_t(k.w), uint32_t(k.h), k.rgb})
            h = h * 1000003u ^ v;
        return h;
    }
};

struct Tinted {
    WeakRef<Texture2D> texture;
    cairo_surface_t* surface = nullptr;
    unsigned int revision = 0;
    uint64_t lastUse = 0;
    std::size_t bytes = 0;
    uint64_t drawnAtSweep = 0;  // tinted copies: the sweep count when last drawn
};

// Tinted copies are small pictures in practice; this bounds a tint action on a big one.
constexpr std::size_t kTintBudgetBytes = 32u << 20;

std::unordered_map<const Texture2D*, Plain>& plains() {
    static auto* map = new std::unordered_map<const Texture2D*, Plain>();
    return *map;
}

std::unordered_map<TintKey, Tinted, TintKeyHash>& tints() {
    static auto* map = new std::unordered_map<TintKey, Tinted, TintKeyHash>();
    return *map;
}

std::unordered_map<const Texture2D*, Tinted>& halves() {
    static auto* map = new std::unordered_map<const Texture2D*, Tinted>();
    return *map;
}

struct Solid {
    WeakRef<Texture2D> texture;
    unsigned int revision = 0;
    bool solid = false;
    uint32_t pixel = 0;
};

std::unordered_map<const Texture2D*, Solid>& solids() {
    static auto* map = new std::unordered_map<const Texture2D*, Solid>();
    return *map;
}

std::size_t gTintBytes = 0;
uint64_t gUseCounter = 0;
// Sweeps so far (one a frame); a half-size copy not drawn for this many is let go.
uint64_t gSweeps = 0;
constexpr uint64_t kHalfIdleSweeps = 120;
// A tinted copy not drawn for this many sweeps goes: a colour that changes every frame (a
// skeleton fading in) would otherwise fill the budget with copies never drawn again.
constexpr uint64_t kTintIdleSweeps = 10;
// A new colour of a region replaces the region's copies not drawn in the frame being drawn.
constexpr uint64_t kTintKeptSweeps = 1;

cairo_surface_t* wrap(Texture2D* texture) {
    auto* data = reinterpret_cast<unsigned char*>(texture->getMutablePixels());
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_ARGB32, texture->getPixelsWide(), texture->getPixelsHigh(), texture->getStride());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// A new surface ready for its pixels to be written; null when cairo cannot make it.
cairo_surface_t* newSurface(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}

void dropTint(std::unordered_map<TintKey, Tinted, TintKeyHash>::iterator it) {
    cairo_surface_destroy(it->second.surface);
    gTintBytes -= it->second.bytes;
    tints().erase(it);
}

// Drops the least recently used copies until the budget holds, never the one in use now.
void trimTints() {
    auto& map = tints();
    while (gTintBytes > kTintBudgetBytes && map.size() > 1) {
        auto oldest = map.end();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it->second.lastUse != gUseCounter && (oldest == map.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == map.end()) break;
        dropTint(oldest);
    }
}

}  // namespace

cairo_surface_t* surfaceFor(Texture2D* texture) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return nullptr;
    Plain& entry = plains()[texture];
    if (entry.surface && (entry.texture.get() != texture || entry.data != texture->getPixels() ||
                          entry.width != texture->getPixelsWide() || entry.height != texture->getPixelsHigh())) {
        cairo_surface_destroy(entry.surface);
        entry.surface = nullptr;
    }
    if (!entry.surface) {
        entry.surface = wrap(texture);
        if (!entry.surface) {
            plains().erase(texture);
            return nullptr;
        }
        entry.texture = WeakRef<Texture2D>(texture);
        entry.data = texture->getPixels();
        entry.width = texture->getPixelsWide();
        entry.height = texture->getPixelsHigh();
        entry.revision = texture->getRevision();
    } else if (entry.revision != texture->getRevision()) {
        cairo_surface_mark_dirty(entry.surface);
        entry.revision = texture->getRevision();
    }
    return entry.surface;
}

cairo_surface_t* tintedSurfaceFor(Texture2D* texture, int x, int y, int w, int h, const Color3B& color) {
    if (!texture) return nullptr;
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    int x0 = std::clamp(x, 0, tw), y0 = std::clamp(y, 0, th);
    int x1 = std::clamp(x + w, 0, tw), y1 = std::clamp(y + h, 0, th);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    TintKey key{texture, x0, y0, x1 - x0, y1 - y0, (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b};
    auto& map = tints();
    auto it = map.find(key);
    if (it != map.end()) {
        if (it->second.texture.get() == texture && it->second.revision == texture->getRevision()) {
            it->second.lastUse = ++gUseCounter;
            it->second.drawnAtSweep = gSweeps;
            return it->second.surface;
        }
        dropTint(it);
    }
    const int cw = x1 - x0, ch = y1 - y0;
    // A colour that changes every frame (a skeleton's slot fading) would leave a copy of the
    // region per frame until the idle sweeps drop it: a new colour lets go of the region's
    // copies not drawn in this frame, and takes over the pixels of one that no
    // frame in flight holds.
    cairo_surface_t* surface = nullptr;
    for (auto i = map.begin(); i != map.end();) {
        auto next = std::next(i);
        const TintKey& k = i->first;
        if (k.texture == texture && k.x == key.x && k.y == key.y && k.w == key.w && k.h == key.h &&
            gSweeps - i->second.drawnAtSweep >= kTintKeptSweeps) {
            if (!surface && cairo_surface_get_reference_count(i->second.surface) == 1) {
                surface = cairo_surface_reference(i->second.surface);
            }
            dropTint(i);
        }
        i = next;
    }
    if (surface)
        cairo_surface_flush(surface);
    else
        surface = newSurface(cw, ch);
    if (!surface) return nullptr;
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    const uint32_t* in = texture->getPixels();
    // Premultiplied channels times the colour stay premultiplied.
    const uint32_t r = color.r, g = color.g, b = color.b;
    for (int row = 0; row < ch; ++row) {
        const uint32_t* src = in + std::size_t(y0 + row) * tw + x0;
        auto* dst = reinterpret_cast<uint32_t*>(out + std::size_t(row) * outStride);
        for (int col = 0; col < cw; ++col) {
            uint32_t p = src[col];
            uint32_t pr = (((p >> 16) & 0xFF) * r + 127) / 255;
            uint32_t pg = (((p >> 8) & 0xFF) * g + 127) / 255;
            uint32_t pb = ((p & 0xFF) * b + 127) / 255;
            dst[col] = (p & 0xFF000000u) | (pr << 16) | (pg << 8) | pb;
        }
    }
    cairo_surface_mark_dirty(surface);
    Tinted entry;
    entry.texture = WeakRef<Texture2D>(texture);
    entry.surface = surface;
    entry.revision = texture->getRevision();
    entry.lastUse = ++gUseCounter;
    entry.drawnAtSweep = gSweeps;
    entry.bytes = std::size_t(outStride) * ch;
    gTintBytes += entry.bytes;
    map.emplace(key, entry);
    trimTints();
    return surface;
}

std::size_t tintedBytes() { return gTintBytes; }

void halvePixels(const uint32_t* in, std::size_t inStride, int halfWidth, int halfHeight, uint32_t* out,
                 std::size_t outStride) {
    for (int row = 0; row < halfHeight; ++row) {
        const uint32_t* top = in + std::size_t(2 * row) * inStride;
        const uint32_t* bottom = top + inStride;
        uint32_t* dst = out + std::size_t(row) * outStride;
        for (int col = 0; col < halfWidth; ++col) {
            const uint32_t a = top[2 * col], b = top[2 * col + 1], c = bottom[2 * col], d = bottom[2 * col + 1];
            // Two channels at a time: the sums of four bytes fit in the ten bits between them.
            const uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
            const uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                                ((d >> 8) & 0x00FF00FFu);
            dst[col] = (((lo + 0x00020002u) >> 2) & 0x00FF00FFu) | ((((hi + 0x00020002u) >> 2) & 0x00FF00FFu) << 8);
        }
    }
}

cairo_surface_t* halfSurfaceFor(Texture2D* texture) {
    if (!texture) return nullptr;
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    if (tw < 2 || th < 2 || tw % 2 || th % 2) return nullptr;
    auto& map = halves();
    auto it = map.find(texture);
    if (it != map.end()) {
        if (it->second.texture.get() == texture && it->second.revision == texture->getRevision()) {
            it->second.lastUse = gSweeps;
            return it->second.surface;
        }
        cairo_surface_destroy(it->second.surface);
        map.erase(it);
    }
    const int hw = tw / 2, hh = th / 2;
    cairo_surface_t* surface = newSurface(hw, hh);
    if (!surface) return nullptr;
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    const std::size_t outStride = std::size_t(cairo_image_surface_get_stride(surface)) / 4;
    std::vector<uint32_t> ready = texture->takeHalfSizeCopy();
    if (ready.size() == std::size_t(hw) * hh) {
        for (int row = 0; row < hh; ++row)
            std::copy_n(ready.data() + std::size_t(row) * hw, hw, out + std::size_t(row) * outStride);
    } else {
        halvePixels(texture->getPixels(), std::size_t(texture->getStride()) / 4, hw, hh, out, outStride);
    }
    cairo_surface_mark_dirty(surface);
    Tinted entry;
    entry.texture = WeakRef<Texture2D>(texture);
    entry.surface = surface;
    entry.revision = texture->getRevision();
    entry.lastUse = gSweeps;
    map.emplace(texture, entry);
    return surface;
}

bool isSolid(Texture2D* texture, uint32_t& pixel) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 || !texture->getPixels())
        return false;
    Solid& entry = solids()[texture];
    if (entry.texture.get() != texture || entry.revision != texture->getRevision()) {
        const uint32_t* p = texture->getPixels();
        const std::size_t count = std::size_t(texture->getPixelsWide()) * texture->getPixelsHigh();
        // Most pictures differ within their first row: the scan stops there.
        entry.solid = std::all_of(p, p + count, [first = p[0]](uint32_t v) { return v == first; });
        entry.pixel = p[0];
        entry.texture = WeakRef<Texture2D>(texture);
        entry.revision = texture->getRevision();
    }
    pixel = entry.pixel;
    return entry.solid;
}

void sweepSurfaces() {
    auto& plain = plains();
    for (auto it = plain.begin(); it != plain.end();) {
        if (it->second.texture.expired()) {
            cairo_surface_destroy(it->second.surface);
            it = plain.erase(it);
        } else {
            ++it;
        }
    }
    auto& tinted = tints();
    for (auto it = tinted.begin(); it != tinted.end();) {
        auto next = std::next(it);
        if (it->second.texture.expired() || gSweeps - it->second.drawnAtSweep > kTintIdleSweeps) dropTint(it);
        it = next;
    }
    auto& solid = solids();
    for (auto it = solid.begin(); it != solid.end();) {
        if (it->second.texture.expired())
            it = solid.erase(it);
        else
            ++it;
    }
    ++gSweeps;
    auto& half = halves();
    for (auto it = half.begin(); it != half.end();) {
        // A copy stays while its picture is drawn; one not drawn for a while (a screen under
        // another) goes, and is made again if the picture comes back.
        if (it->second.texture.expired() || gSweeps - it->second.lastUse > kHalfIdleSweeps) {
            cairo_surface_destroy(it->second.surface);
            it = half.erase(it);
        } else {
            ++it;
        }
    }
}

void clearSurfaces() {
    for (auto& [key, entry] : plains()) cairo_surface_destroy(entry.surface);
    plains().clear();
    for (auto& [key, entry] : halves()) cairo_surface_destroy(entry.surface);
    halves().clear();
    solids().clear();
    auto& tinted = tints();
    while (!tinted.empty()) dropTint(tinted.begin());
}

}  // namespace engine::render
