/*
 * Turns UTF-8 text into positioned glyphs, and positioned glyphs into an 8-bit coverage mask.
 * layoutText() decodes the text, splits it into paragraphs, has breakParagraph() wrap the tokens
 * from tokenize() into lines, then measures and aligns them. rasterize() takes that result at a
 * chosen scale and adds up cached glyph bitmaps, without breaking lines again. Both use static
 * caches without locks and change the size set on shared FreeType faces, so they must run on one
 * thread.
 */
#include "text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/Log.h"

namespace engine::text {

namespace {

// Slack for float sums in points: a token that passes the box width by less than this still fits,
// and a measured width of 30.005 rounds up to 30, not 31.
constexpr float kEpsilon = 0.01f;
// Margin around the box in the mask, for glyphs that reach a little past their advance.
constexpr float kMaskMargin = 2.f;
// Largest mask side in pixels; bigger labels are drawn at a lower resolution.
constexpr int kMaxMaskSide = 8192;

// FreeType's 26.6 fixed point, in 1/64 units: 12.5 becomes 800.
FT_F26Dot6 toFixed(float points) { return static_cast<FT_F26Dot6>(std::lround(points * 64.f)); }

// At 72 dpi one point is one pixel, so this serves for point and pixel sizes alike; anything under
// 1 is raised to 1. The size stays on the shared face until the next call, so set it right before
// loading a glyph or reading metrics.
bool setSize(FontFace* face, float points) {
    return FT_Set_Char_Size(face->face, 0, std::max<FT_F26Dot6>(toFixed(points), 64), 72, 72) == 0;
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

// Characters that must not begin a line: they stay with what precedes them.
bool isClosingPunctuation(char32_t c) {
    switch (c) {
        case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']': case U'}':
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1B:
        case 0xFF1A: case 0xFF09: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3009:
        case 0x201D: case 0x2019: case 0x2026: case 0xFF5E: case 0x30FC:
            return true;
        default:
            return false;
    }
}

struct AdvanceCache {
    // (face, size in 1/64 points, glyph) -> advance in points
    std::map<std::tuple<const FontFace*, long, unsigned int>, float> advances;
};

AdvanceCache& advanceCache() {
    static AdvanceCache cache;
    return cache;
}

// Picks the face and glyph for a character; the primary's missing glyph when none has it.
PlacedGlyph lookUp(const std::vector<FontFace*>& faces, char32_t code) {
    PlacedGlyph glyph;
    glyph.code = code;
    for (FontFace* face : faces) {
        // FreeType returns index 0 for a character the face lacks, so 0 moves the search on to the
        // next face.
        FT_UInt index = FT_Get_Char_Index(face->face, code);
        if (index != 0) {
            glyph.face = face;
            glyph.glyphIndex = index;
            return glyph;
        }
    }
    glyph.face = faces.empty() ? nullptr : faces.front();
    return glyph;
}

// Measures a glyph once per face and rounded size, then answers from the cache. A glyph that fails
// to load is stored with advance 0 and is not tried again while the entry lasts. With no face at
// all the advance is 0.
float advanceOf(PlacedGlyph& glyph, float fontSize) {
    if (!glyph.face) return 0.f;
    auto key = std::make_tuple(static_cast<const FontFace*>(glyph.face), static_cast<long>(toFixed(fontSize)),
                               glyph.glyphIndex);
    auto& cache = advanceCache().advances;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= 65536) cache.clear();  // bounded: sizes times characters
    float advance = 0.f;
    if (setSize(glyph.face, fontSize) && FT_Load_Glyph(glyph.face->face, glyph.glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
        advance = static_cast<float>(glyph.face->face->glyph->advance.x) / 64.f;
    cache.emplace(key, advance);
    return advance;
}

// A run that is never broken inside unless it alone is wider than the box.
struct Token {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.f;
    bool blank = false;
};

// Cuts a paragraph into the units that wrapping moves as a whole. Letters join the letters before
// them, a CJK character starts a new token, and a run of blanks forms one token: "ab 中。" gives
// "ab", " " and "中。".
std::vector<Token> tokenize(const std::u32string& paragraph, const std::vector<FontFace*>& faces, float size) {
    std::vector<Token> tokens;
    bool lastWasCjk = false;
    for (char32_t c : paragraph) {
        if (c == U'\t') c = U' ';
        if (c < 0x20 || c == 0x7F) continue;  // other control characters draw nothing
        PlacedGlyph glyph = lookUp(faces, c);
        glyph.advance = advanceOf(glyph, size);
        bool blank = isBlank(c);
        bool cjk = isCjk(c);
        bool joinsPrevious = false;
        if (!tokens.empty() && !tokens.back().blank && !blank) {
            // Words of letters stay whole; closing punctuation sticks to what it closes.
            joinsPrevious = isClosingPunctuation(c) || (!cjk && !lastWasCjk);
        } else if (!tokens.empty() && tokens.back().blank && blank) {
            joinsPrevious = true;
        }
        if (!joinsPrevious) {
            tokens.emplace_back();
            tokens.back().blank = blank;
        }
        tokens.back().glyphs.push_back(glyph);
        tokens.back().width += glyph.advance;
        lastWasCjk = cjk;
    }
    return tokens;
}

void appendGlyph(TextLine& line, float& pen, PlacedGlyph glyph) {
    glyph.x = pen;
    pen += glyph.advance;
    line.glyphs.push_back(glyph);
}

// Takes the right end of the last character that is not blank, so trailing blanks do not push
// centred or right-aligned text aside. Leading blanks still count, and a line of blanks alone has
// width 0.
void finishLine(TextLine& line) {
    float width = 0.f;
    for (const PlacedGlyph& g : line.glyphs)
        if (!isBlank(g.code)) width = g.x + g.advance;
    line.width = width;
}

bool hasInk(const TextLine& line) {
    return std::any_of(line.glyphs.begin(), line.glyphs.end(), [](const PlacedGlyph& g) { return !isBlank(g.code); });
}

// Fills lines greedily. With a box of 100, the pen at 65 and a token 40 wide, 105 exceeds the
// limit, so the token opens the next line at x 0. A maxWidth of 0 turns wrapping off. At least one
// line is always added, which is how an empty paragraph keeps its height.
void breakParagraph(const std::u32string& paragraph, const std::vector<FontFace*>& faces, float size,
                    float maxWidth, std::vector<TextLine>& out) {
    const std::vector<Token> tokens = tokenize(paragraph, faces, size);
    const bool wrapping = maxWidth > 0.f;
    TextLine line;
    float pen = 0.f;
    bool wrapped = false;  // the current line was opened by a wrap
    auto newLine = [&] {
        finishLine(line);
        out.push_back(std::move(line));
        // The line was moved from, so it is replaced before glyphs are added to it again.
        line = TextLine();
        pen = 0.f;
        wrapped = true;
    };
    auto place = [&](const Token& token) {
        for (const PlacedGlyph& g : token.glyphs) appendGlyph(line, pen, g);
    };
    for (const Token& token : tokens) {
        if (token.blank) {
            // Blanks that would open a wrapped line are dropped; others hang at the line's end.
            if (!(wrapped && line.glyphs.empty())) place(token);
            continue;
        }
        if (!wrapping || pen + token.width <= maxWidth + kEpsilon) {
            place(token);
            continue;
        }
        // A line holding only blanks is emptied and reused, so an indent before a token that does
        // not fit leaves no blank line behind.
        if (hasInk(line)) {
            newLine();
        } else {
            line.glyphs.clear();
            pen = 0.f;
        }
        if (token.width <= maxWidth + kEpsilon) {
            place(token);
            continue;
        }
        // Too wide for a line of its own: break between its characters.
        for (const PlacedGlyph& g : token.glyphs) {
            // The test for an empty line lets every line take at least one glyph, even in a box
            // narrower than that glyph. In a box of 30, glyphs 12 wide go two to a line, as a
            // third would reach 36. The last piece stays open, so following tokens can continue on
            // it.
            if (!line.glyphs.empty() && pen + g.advance > maxWidth + kEpsilon) newLine();
            appendGlyph(line, pen, g);
        }
    }
    finishLine(line);
    out.push_back(std::move(line));
}

// A rendered glyph: 8-bit coverage, and where it sits against the pen on the baseline.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;
};

// Rendered glyphs by (face, size in 1/64 pixels, glyph); dropped whole when it grows large.
class GlyphCache {
public:
    // Returns the cached bitmap or renders it now; null means that sizing or loading failed, and
    // nothing is stored then. Use the pointer before the next call, because a full cache is
    // cleared and that frees every bitmap handed out earlier.
    const GlyphBitmap* get(FontFace* face, float pixelSize, unsigned int glyph) {
        auto key = std::make_tuple(static_cast<const FontFace*>(face), static_cast<long>(toFixed(pixelSize)), glyph);
        auto it = _glyphs.find(key);
        if (it != _glyphs.end()) return &it->second;
        if (_glyphs.size() >= kMaxGlyphs) _glyphs.clear();
        GlyphBitmap out;
        if (!setSize(face, pixelSize) ||
            FT_Load_Glyph(face->face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
            return nullptr;
        const FT_GlyphSlot slot = face->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.width = static_cast<int>(bitmap.width);
        out.rows = static_cast<int>(bitmap.rows);
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.rows);
        for (int row = 0; row < out.rows; ++row) {
            // FreeType's rows may be longer than the glyph is wide, so each row is found through
            // pitch and copied into tightly packed storage.
            const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(row) * out.width;
            // One-bit bitmaps are expanded to 0 or 255, highest bit first: column 10 is bit 0x20
            // of byte 1. Other bitmaps are copied byte by byte.
            for (int col = 0; col < out.width; ++col)
                dst[col] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0)
                                                                   : src[col];
        }
        return &_glyphs.emplace(key, std::move(out)).first->second;
    }

private:
    static constexpr std::size_t kMaxGlyphs = 4096;
    std::map<std::tuple<const FontFace*, long, unsigned int>, GlyphBitmap> _glyphs;
};

GlyphCache& glyphCache() {
    static GlyphCache cache;
    return cache;
}

void blit(AlphaMask& mask, const GlyphBitmap& glyph, int left, int top) {
    // Clips the columns to the mask once for all rows: a glyph 10 wide at left -3 is copied from
    // column 3 on.
    const int x0 = std::max(0, -left), x1 = std::min(glyph.width, mask.width - left);
    if (x1 <= x0) return;
    for (int row = 0; row < glyph.rows; ++row) {
        int y = top + row;
        if (y < 0 || y >= mask.height) continue;
        const uint8_t* src = glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
        uint8_t* dst = mask.pixels.data() + static_cast<std::size_t>(y) * mask.stride;
        // Coverage adds up where glyphs overlap and stops at 255; without the limit, 200 + 100
        // would wrap to 44.
        for (int col = x0; col < x1; ++col)
            dst[left + col] = static_cast<uint8_t>(std::min(255, dst[left + col] + src[col]));
    }
}

}  // namespace

std::u32string decodeUtf8(const std::string& utf8) {
    // Smallest code point allowed for each count of continuation bytes, used to refuse overlong
    // forms such as C0 80.
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        // The value 4 marks a byte that cannot start a sequence, such as a stray continuation
        // byte.
        std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
        if (extra == 0) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The whole sequence must lie inside the string before its continuation bytes are read.
        bool ok = extra <= 3 && n - i > extra;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. E4
        // B8 AD starts at 4, becomes 0x138 and ends as 0x4E2D.
        char32_t c = ok ? (lead & (0x3F >> extra)) : 0;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (ok && (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips a single byte, so decoding picks up again at the next good character: E4 B8 41
            // gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextLayout layoutText(const std::string& utf8, const TextStyle& style) {
    TextLayout layout;
    float size = std::max(style.fontSize, 1.f);
    layout.fontSize = size;
    const std::vector<FontFace*>& faces = FontLibrary::instance().facesFor(style.fontName);
    // The primary face alone sets the line metrics, even for lines whose glyphs come from a
    // fallback. Without a usable face the ascender stays 0 and the line height becomes the font
    // size.
    if (!faces.empty() && setSize(faces.front(), size)) {
        const FT_Size_Metrics& m = faces.front()->face->size->metrics;
        layout.ascender = static_cast<float>(m.ascender) / 64.f;
        layout.lineHeight = static_cast<float>(m.height) / 64.f;
        // The descender is negative below the baseline, so 12 and -3 give a height of 15.
        if (layout.lineHeight <= 0.f) layout.lineHeight = static_cast<float>(m.ascender - m.descender) / 64.f;
    }
    if (layout.lineHeight <= 0.f) layout.lineHeight = size;

    // Paragraphs at "\n" (a "\r" before it is dropped).
    std::u32string text = decodeUtf8(utf8);
    std::size_t start = 0;
    // Text ending in "\n" passes through once more with an empty paragraph and so gains an empty
    // last line.
    while (true) {
        std::size_t end = text.find(U'\n', start);
        std::u32string paragraph = text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        breakParagraph(paragraph, faces, size, style.dimensions.width, layout.lines);
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    // breakParagraph() adds a line even for empty text; removing it makes an empty string zero
    // lines high.
    if (text.empty()) layout.lines.clear();

    float widest = 0.f;
    for (const TextLine& line : layout.lines) widest = std::max(widest, line.width);
    float height = layout.lineHeight * static_cast<float>(layout.lines.size());
    layout.textSize = Size(std::max(0.f, std::ceil(widest - kEpsilon)), std::max(0.f, std::ceil(height - kEpsilon)));
    layout.boxSize = Size(style.dimensions.width > 0.f ? style.dimensions.width : layout.textSize.width,
                          style.dimensions.height > 0.f ? style.dimensions.height : layout.textSize.height);

    float blockHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
    // Text higher than the box gets a negative top when centred or bottom-aligned: a block of 60
    // in a box of 40 starts at -10 when centred and at -20 at the bottom.
    switch (style.vAlignment) {
        case TextVAlignment::TOP: layout.top = 0.f; break;
        case TextVAlignment::CENTER: layout.top = (layout.boxSize.height - blockHeight) * 0.5f; break;
        case TextVAlignment::BOTTOM: layout.top = layout.boxSize.height - blockHeight; break;
    }
    for (const TextLine& line : layout.lines) {
        float x = 0.f;
        switch (style.hAlignment) {
            case TextHAlignment::LEFT: x = 0.f; break;
            case TextHAlignment::CENTER: x = (layout.boxSize.width - line.width) * 0.5f; break;
            case TextHAlignment::RIGHT: x = layout.boxSize.width - line.width; break;
        }
        layout.lineX.push_back(x);
    }
    return layout;
}

AlphaMask rasterize(const TextLayout& layout, float scale) {
    AlphaMask mask;
    if (layout.lines.empty() || layout.boxSize.width <= 0.f || layout.boxSize.height <= 0.f) return mask;
    scale = std::clamp(scale, 0.05f, 16.f);
    float spanX = layout.boxSize.width + 2 * kMaskMargin;
    float spanY = layout.boxSize.height + 2 * kMaskMargin;
    float longest = std::max(spanX, spanY) * scale;
    // A box 4092 wide spans 4096 with its margins; at scale 4 that is 16384 pixels, so the scale
    // drops to 2. Callers must place the mask by mask.scale, not by the scale they asked for.
    if (longest > kMaxMaskSide) scale *= kMaxMaskSide / longest;
    mask.scale = scale;
    mask.originX = -kMaskMargin;
    mask.originY = -kMaskMargin;
    mask.width = std::max(1, static_cast<int>(std::ceil(spanX * scale)));
    mask.height = std::max(1, static_cast<int>(std::ceil(spanY * scale)));
    // Rounds rows up to a multiple of 4 bytes, as cairo's A8 format requires: a width of 101 gives
    // 104.
    mask.stride = (mask.width + 3) & ~3;
    mask.pixels.assign(static_cast<std::size_t>(mask.stride) * mask.height, 0);

    const float pixelSize = layout.fontSize * scale;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float baseline = (layout.baselineY(i) - mask.originY) * scale;
        // Skips lines well outside the mask, with room left for tall glyphs and descenders; blit()
        // does the exact clipping.
        if (baseline - pixelSize * 2 > mask.height || baseline + pixelSize < 0) continue;
        for (const PlacedGlyph& glyph : line.glyphs) {
            if (!glyph.face || isBlank(glyph.code)) continue;
            const GlyphBitmap* bitmap = glyphCache().get(glyph.face, pixelSize, glyph.glyphIndex);
            if (!bitmap) continue;
            // Positions are the layout's points multiplied by the scale, not advances measured
            // again at pixelSize, so line breaks and alignment stay the same at every scale.
            float penX = (layout.lineX[i] + glyph.x - mask.originX) * scale;
            int left = static_cast<int>(std::lround(penX)) + bitmap->left;
            // FreeType counts bitmap_top upward from the baseline while mask rows go down, hence
            // the subtraction: baseline 30 and top 12 start at row 18.
            int top = static_cast<int>(std::lround(baseline)) - bitmap->top;
            blit(mask, *bitmap, left, top);
        }
    }
    return mask;
}

}  // namespace engine::text
