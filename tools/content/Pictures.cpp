// Pictures: flat coloured tiles with a darker 1-px border and a centred label, drawn with cairo.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>

#include "Content.h"

namespace content {
namespace {

struct NamedColour {
    const char* name;
    Rgba colour;
};

// Names match exactly and in lower case, with both spellings of gray. "transparent" is the one
// entry with alpha 0.
constexpr NamedColour kColours[] = {
    {"red", {0.86, 0.16, 0.16, 1}},    {"green", {0.20, 0.66, 0.26, 1}},  {"blue", {0.18, 0.40, 0.86, 1}},
    {"white", {1, 1, 1, 1}},           {"black", {0, 0, 0, 1}},           {"gray", {0.5, 0.5, 0.5, 1}},
    {"grey", {0.5, 0.5, 0.5, 1}},      {"yellow", {0.98, 0.84, 0.18, 1}}, {"orange", {0.98, 0.55, 0.10, 1}},
    {"purple", {0.55, 0.30, 0.75, 1}}, {"pink", {0.98, 0.60, 0.75, 1}},   {"brown", {0.55, 0.35, 0.18, 1}},
    {"cyan", {0.15, 0.80, 0.85, 1}},   {"magenta", {0.85, 0.20, 0.75, 1}}, {"transparent", {0, 0, 0, 0}},
};

// Returns -1 for anything that is not a hex digit, which parseColour takes as a reason to refuse
// the text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 32-bit FNV-1a. The multiplication is meant to wrap, and reading bytes as unsigned keeps those
// from 0x80 up from being sign-extended. The result depends on the text alone, so a name keeps its
// colour from run to run.
uint32_t fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// In UTF-8 each byte of a character beyond ASCII is 0x80 or higher, so one such byte is enough to
// switch drawText to the font with Chinese glyphs.
bool hasNonAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return true;
    }
    return false;
}

// Words centred at (x, y) (fractions of the tile), as large as the tile's height allows and
// shrunk to the room beside that place; dark on light fills, light on dark.
void drawText(cairo_t* cr, double w, double h, const Rgba& c, const std::string& label, double x, double y,
              double height = 0) {
    if (label.empty() || w < 6 || h < 6) return;
    cairo_save(cr);
    cairo_select_font_face(cr, hasNonAscii(label) ? "WenQuanYi Micro Hei" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    // Without a given height the size is the smallest of 45% of the tile, 64, and 1.8 times the
    // distance to the nearer horizontal edge. On a tile 100 high, y = 0.5 gives 45 and y = 0.2
    // gives 36.
    double size = height > 0 ? height * h : std::min({h * 0.45, 64.0, 1.8 * std::min(y, 1 - y) * h});
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, label.c_str(), &ext);
    // Text is centred on x, so the nearer side limits it on both sides, less 4 pixels of margin.
    // In the middle of a tile 200 wide the room is 196.
    const double room = 2 * std::min(x, 1 - x) * w - 4;
    if (ext.width > room && ext.width > 0) {
        size *= room / ext.width;
        // Below 4 the words would be unreadable and are left out. A place on the very edge has
        // negative room, which makes the size negative and ends here too.
        if (size < 4) {
            cairo_restore(cr);
            return;
        }
        cairo_set_font_size(cr, size);
        // The placing below uses the extents, so they must be measured again at the new size.
        cairo_text_extents(cr, label.c_str(), &ext);
    }
    // Perceived brightness: the yellow of the table comes to about 0.81 and gets dark words, the
    // blue to about 0.39 and gets white ones. A fill with alpha below 0.5 gets dark words whatever
    // its colour.
    const double luminance = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    const bool darkText = c.a < 0.5 || luminance > 0.55;
    cairo_set_source_rgb(cr, darkText ? 0.1 : 1, darkText ? 0.1 : 1, darkText ? 0.1 : 1);
    // Subtracting the bearings centres the ink itself; cairo places text by its origin on the
    // baseline, not by the corner of its box.
    cairo_move_to(cr, x * w - ext.width / 2 - ext.x_bearing, y * h - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, label.c_str());
    cairo_restore(cr);
}

// Fill and border replace what is below them, so alpha comes out exactly as asked; the label
// is drawn over them. The tile spans (0, 0)..(w, h) in the current user space.
void drawTile(cairo_t* cr, double w, double h, const Rgba& c, const std::string& label, cairo_operator_t fillOp,
              const std::vector<PlacedText>& placed = {}) {
    cairo_save(cr);
    // Set inside save and restore, so the words drawn afterwards blend normally, with smooth edges
    // over the fill.
    cairo_set_operator(cr, fillOp);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);

    cairo_set_source_rgba(cr, c.r * 0.6, c.g * 0.6, c.b * 0.6, c.a);
    // With the even-odd rule the area inside both rectangles is left out, so just the 1-pixel ring
    // is filled. A tile 2 pixels wide or high has no inner rectangle and takes the border colour
    // all over.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, w, h);
    if (w > 2 && h > 2) cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_fill(cr);
    cairo_restore(cr);

    drawText(cr, w, h, c, label, 0.5, 0.5);
    for (const PlacedText& text : placed) drawText(cr, w, h, c, text.text, text.x, text.y, text.height);
}

}  // namespace

// Entry point for other sources, such as drawFrame for movie pictures. It replaces the pixels of
// the whole tile, so nothing drawn there before shows through.
void drawLabelledTile(cairo_t* cr, double w, double h, const Rgba& colour, const std::string& label) {
    drawTile(cr, w, h, colour, label, CAIRO_OPERATOR_SOURCE);
}

namespace {

// Cairo hands over the PNG in pieces, and each call adds one to the string passed as closure.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// An error part way through discards the bytes already collected, so callers get a whole PNG or an
// empty string. The surface remains the caller's to destroy.
std::string pngOf(cairo_surface_t* surface) {
    std::string bytes;
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, appendToString, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    return bytes;
}

// Drops folders and the last extension: "hero/walk_01.png" becomes "walk_01".
std::string labelOfFrame(const std::string& name) {
    return std::filesystem::path(name).stem().string();
}

}  // namespace

// Accepts a name from the table, #rgb, #rrggbb or #rrggbbaa, with hex digits in either case. On
// false, out is left as it was.
bool parseColour(const std::string& text, Rgba& out) {
    for (const auto& named : kColours) {
        if (text == named.name) {
            out = named.colour;
            return true;
        }
    }
    if (text.empty() || text[0] != '#') return false;
    std::string hex = text.substr(1);
    // The short form doubles each digit: "f80" becomes "ff8800".
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 255 and changes only when eight digits are given, so six digits mean opaque.
    int channel[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[i / 2] = hi * 16 + lo;
    }
    out = {channel[0] / 255.0, channel[1] / 255.0, channel[2] / 255.0, channel[3] / 255.0};
    return true;
}

// Derives an opaque colour from the text by way of hue, saturation and value. Hue covers the full
// circle, while saturation stays within 0.45 to 0.69 and value within 0.80 to 0.94, which keeps
// the tiles light and moderately coloured.
Rgba colourFromHash(const std::string& text) {
    const uint32_t h = fnv1a(text);
    // Hue in sixths of the circle, from 0 up to but not including 6; 90 degrees become 1.5.
    const double hue = (h % 360) / 60.0;
    const double s = 0.45 + ((h >> 9) % 25) / 100.0;
    const double v = 0.80 + ((h >> 17) % 15) / 100.0;
    const double c = v * s;
    // The second strongest channel, rising and falling within each pair of sixths. At hue 1.5 it
    // is half of c, and case 1 makes it red beside full green.
    const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    // Added to all channels, it lifts the strongest one to exactly v.
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

// One glyph a cell, as large as the cell allows: the widest glyph's advance fills its cell, and
// each glyph stands in the middle of its advance as in a line of text, so that neighbouring cells
// read as one number ("10", not "1 0").
void drawStrip(cairo_t* cr, const Picture& picture) {
    const Rgba& c = picture.colour;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Measured at 100: the widest advance and the tallest ink give the size that fits the cell.
    cairo_set_font_size(cr, 100);
    // Starting from 1 keeps the divisions below valid when the strip holds nothing but spaces.
    double widest = 1, tallest = 1;
    for (char glyph : picture.cells) {
        if (glyph == ' ') continue;
        const char text[2] = {glyph, '\0'};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text, &ext);
        widest = std::max({widest, ext.x_advance, ext.width});
        tallest = std::max(tallest, ext.height);
    }
    // The smaller of two fits. If the widest glyph measures 60 at size 100, a cell 30 wide allows
    // size 50, and the height may reduce that further.
    cairo_set_font_size(cr, std::min(100 * picture.cellWidth / widest, 100 * 0.9 * picture.height / tallest));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    for (std::size_t i = 0; i < picture.cells.size(); ++i) {
        const char glyph[2] = {picture.cells[i], '\0'};
        // A space draws nothing but still uses up its cell, since the position comes from the
        // index.
        if (glyph[0] == ' ') continue;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, glyph, &ext);
        const double x0 = static_cast<double>(i) * picture.cellWidth;
        cairo_move_to(cr, x0 + (picture.cellWidth - ext.x_advance) / 2,
                      (picture.height - ext.height) / 2 - ext.y_bearing);
        cairo_show_text(cr, glyph);
    }
}

// The tile, its drawing or maze, then its words over them.
void drawPicture(cairo_t* cr, const Picture& picture, cairo_operator_t fillOp) {
    const double w = picture.width, h = picture.height;
    // The label is held back here and drawn last, otherwise the drawings and the maze would cover
    // it.
    drawTile(cr, w, h, picture.colour, "", fillOp);
    if (!picture.drawing.empty()) drawDrawing(cr, w, h, picture.drawing, picture.colour);
    for (const Picture::PlacedDrawing& placed : picture.drawings) {
        const double side = placed.height * h;
        cairo_save(cr);
        // A placed drawing is a square whose side is a fraction of the picture's height, and x and
        // y name its centre, hence the shift by half a side.
        cairo_translate(cr, placed.x * w - side / 2, placed.y * h - side / 2);
        // For a shadow the drawing goes to a separate group first. Its colours are then ignored:
        // its alpha masks a half-transparent gray, leaving the silhouette.
        if (placed.shadow) cairo_push_group(cr);
        drawDrawing(cr, side, side, placed.name, picture.colour);
        if (placed.shadow) {
            cairo_pattern_t* shape = cairo_pop_group(cr);
            cairo_set_source_rgba(cr, 0.3, 0.3, 0.35, 0.5);
            cairo_mask(cr, shape);
            cairo_pattern_destroy(shape);
        }
        cairo_restore(cr);
    }
    if (picture.hasMaze) drawMaze(cr, w, h, picture.maze);
    drawText(cr, w, h, picture.colour, picture.label, 0.5, 0.5);
    for (const PlacedText& text : picture.placed) drawText(cr, w, h, picture.colour, text.text, text.x, text.y, text.height);
}

std::string encodePng(const Picture& picture) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    // A cell width above 0 marks a strip of glyphs. A strip paints no tile, so its background
    // stays transparent.
    if (picture.cellWidth > 0)
        drawStrip(cr, picture);
    else
        drawPicture(cr, picture, CAIRO_OPERATOR_SOURCE);
    cairo_destroy(cr);
    std::string bytes = pngOf(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string encodeJpeg(const Picture& picture) {
    // JPEG has no alpha: the tile is composed over white.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    // The tile is blended with OVER, so a transparent fill ends up white; replacing pixels, as
    // encodePng does, would lose this white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawPicture(cr, picture, CAIRO_OPERATOR_OVER);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before the compressor is created, because creating it can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may replace it as it grows, so buffer and size are
    // final only after jpeg_finish_compress. The memory is then ours to release with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first, and the quality adjusts
    // the defaults afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(picture.width) * 3);
    while (info.next_scanline < info.image_height) {
        // next_scanline is advanced by jpeg_write_scanlines and so drives the loop. Rows are found
        // by cairo's stride, the real distance between them in bytes.
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(info.next_scanline) * stride);
        for (int x = 0; x < picture.width; ++x) {
            // Each pixel is a native 32-bit number with red in bits 16 to 23, so shifting works in
            // either byte order: 0xff8800 gives ff, 88, 00.
            row[x * 3 + 0] = static_cast<unsigned char>(pixels[x] >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(pixels[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    cairo_surface_destroy(surface);
    return bytes;
}

// Draws the base picture and one for each look side by side on a single page. With two looks and a
// width of 100 the page is 300 wide, and the first look starts at x = 100.
std::string encodeSkeletonPage(const Skeleton& skeleton, const std::string& region) {
    const int w = skeleton.width, h = skeleton.height;
    const int pictures = 1 + static_cast<int>(skeleton.looks.size());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * pictures, h);
    cairo_t* cr = cairo_create(surface);
    for (int look = 0; look < pictures; ++look) {
        // Picture 0 is the base, so look n reads looks[n - 1]. A base without a colour of its own
        // gets one from the region's name.
        const Rgba colour = look > 0               ? skeleton.looks[look - 1].colour
                            : skeleton.hasColour ? skeleton.colour
                                                 : colourFromHash(region);
        const std::string& label = look == 0 ? skeleton.label : skeleton.looks[look - 1].label;
        cairo_save(cr);
        cairo_translate(cr, w * look, 0);
        if (skeleton.pointer) {
            drawPointer(cr, w, h, look == 0 ? Rgba{1.0, 0.85, 0.72, 1} : colour);
        } else {
            drawTile(cr, w, h, colour, "", CAIRO_OPERATOR_SOURCE);
        }
        if (skeleton.mirroredWords) {
            // Read the right way round once the game mirrors the figure.
            cairo_translate(cr, w, 0);
            // Together with the shift by w this maps x to w - x, so 10 lands at 90 when w is 100.
            // The figure is drawn before it, so just the words are mirrored.
            cairo_scale(cr, -1, 1);
        }
        // At 0.2 of the height the words are also held to 0.36 of it, by the edge rule in
        // drawText.
        drawText(cr, w, h, colour, label, 0.5, skeleton.topWords ? 0.2 : 0.5);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    std::string bytes = pngOf(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// Paints each frame at its place in the sheet, coloured by its full name and labelled with its
// short one. Areas that no frame covers stay transparent.
std::string encodeSheetTexture(const Sheet& sheet) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.width, sheet.height);
    cairo_t* cr = cairo_create(surface);
    for (const auto& frame : sheet.frames) {
        cairo_save(cr);
        if (frame.rotated) {
            // Turned 90 degrees clockwise: the frame's top-left corner lands at the area's top-right.
            cairo_translate(cr, frame.x + frame.height, frame.y);
            // Width and height are those of the upright frame, so the area is height wide and
            // width tall. A 40 by 20 frame at (100, 50) starts from (120, 50) and fills x 100 to
            // 120 and y 50 to 90.
            cairo_rotate(cr, M_PI / 2);
        } else {
            cairo_translate(cr, frame.x, frame.y);
        }
        drawTile(cr, frame.width, frame.height, colourFromHash(frame.name), labelOfFrame(frame.name),
                 CAIRO_OPERATOR_SOURCE);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    std::string bytes = pngOf(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace content
