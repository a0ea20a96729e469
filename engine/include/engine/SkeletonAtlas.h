#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

/// One picture of an atlas.
struct AtlasPage {
    std::string name;  // the picture's file name, relative to the atlas
    int width = 0, height = 0;
    std::string format = "RGBA8888";
    std::string minFilter = "Nearest", magFilter = "Nearest";
    bool repeatX = false, repeatY = false;
    bool premultipliedAlpha = false;
    float scale = 1.f;
};

/// A named rectangle of a page. Sizes are the picture's own (unrotated); a region rotated by 90 or
/// 270 degrees covers height x width on the page.
struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left corner on the page, in pixels
    int width = 0, height = 0;  // packed size, before rotation
    int degrees = 0;            // 0, 90, 180 or 270, counter-clockwise as stored
    bool rotated = false;       // degrees is 90 or 270
    int offsetX = 0, offsetY = 0;            // packed part within the original, from its bottom-left
    int originalWidth = 0, originalHeight = 0;  // before whitespace stripping
    int index = -1;  // frame number of a sequence, -1 for none

    /// The rectangle it covers on the page.
    Rect pageRect() const;
};

/// The libgdx text atlas (".atlas.txt") used with skeletons: pages, then their regions. Both the
/// older layout ("xy:", "size:", "orig:", "offset:", "rotate: true") and the later one ("bounds:",
/// "offsets:", "rotate: 90", "pma:", "scale:") are read.
struct SkeletonAtlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    /// Parses the atlas text. Null and a log line naming `source` when it is empty, has a region
    /// before any page, a bad number or a wrong count of numbers.
    static std::shared_ptr<SkeletonAtlas> fromText(const std::string& text, const std::string& source = "atlas");
    /// The same, with the reason in `error` and no log line.
    static std::shared_ptr<SkeletonAtlas> parse(const std::string& text, std::string& error);

    /// The first region of that name (and frame index, when given), or null.
    const AtlasRegion* findRegion(const std::string& name, int index = -1) const;
};

}  // namespace engine
