#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/TextAlignment.h"
#include "text/FontLibrary.h"

namespace engine::text {

/// What a block of text looks like: font, size in points (one point is one pixel at scale 1),
/// optional box (0 on an axis: as wide / as high as the text) and the alignments in the box.
struct TextStyle {
    std::string fontName;
    float fontSize = 12.f;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;

    bool operator==(const TextStyle& o) const {
        return fontName == o.fontName && fontSize == o.fontSize && dimensions == o.dimensions &&
               hAlignment == o.hAlignment && vAlignment == o.vAlignment;
    }
};

/// One glyph on a line: which face draws it and where its pen position is, in points from the
/// line's left end.
struct PlacedGlyph {
    FontFace* face = nullptr;
    unsigned int glyphIndex = 0;
    char32_t code = 0;
    float x = 0.f;
    float advance = 0.f;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    /// Width without trailing blanks.
    float width = 0.f;
};

/// Text broken into lines and placed in its box. Coordinates are in points with the origin at
/// the box's top-left corner and y downward.
struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0.f;
    float lineHeight = 0.f;
    float ascender = 0.f;
    /// The measured size of the text: widest line by lines x line height.
    Size textSize;
    /// The label's box: the dimensions where given, the text size otherwise.
    Size boxSize;
    /// Left end of each line and the top of the first, after alignment.
    std::vector<float> lineX;
    float top = 0.f;

    float baselineY(std::size_t line) const { return top + ascender + lineHeight * static_cast<float>(line); }
};

/// Code points of UTF-8 text; a malformed sequence gives one U+FFFD per bad byte.
std::u32string decodeUtf8(const std::string& utf8);

/// True for characters after which (and before which) a line may break with no space:
/// CJK ideographs, kana, Hangul and full-width forms.
bool isCjk(char32_t c);

/// Lays the text out: paragraphs at '\n'; with a box width, lines wrap between words and
/// between CJK characters, a word wider than the box breaks between its characters, and CJK
/// closing punctuation never starts a line. Glyphs come from the first face of the font's chain
/// that has them; advances are FreeType's hinted advances at the font size.
TextLayout layoutText(const std::string& utf8, const TextStyle& style);

/// An 8-bit coverage mask (cairo A8 layout: rows of `stride` bytes).
struct AlphaMask {
    int width = 0;
    int height = 0;
    int stride = 0;
    /// Pixels per point it was drawn at.
    float scale = 1.f;
    /// Where the mask's top-left pixel lies, in points of the layout's space (box top-left, y down).
    float originX = 0.f;
    float originY = 0.f;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};

/// Draws the laid-out glyphs into a mask covering the box (plus a small margin for glyphs that
/// overhang it) at `scale` pixels per point. Glyphs outside the box's margin are cut off.
AlphaMask rasterize(const TextLayout& layout, float scale);

}  // namespace engine::text
