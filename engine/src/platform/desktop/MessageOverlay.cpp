/*
 * Draws a message box into a plain pixel buffer on the CPU. Title, text and button label are laid
 * out first, because their heights decide the panel's height; then the buffer is allocated and
 * painted from back to front. Canvas writes straight into the panel's pixels, so the panel must
 * have its final size before anything is drawn. Text travels from layout to coverage mask to
 * blended ink.
 */
#include "MessageOverlay.h"

#include <algorithm>
#include <cmath>

#include "text/TextLayout.h"

namespace engine::desktop {

namespace {

constexpr int kPadding = 20;
constexpr int kGap = 14;
constexpr int kButtonHeight = 40;
constexpr int kButtonWidth = 120;
constexpr float kTitleSize = 22.f;
constexpr float kTextSize = 18.f;
const char* const kOkLabel = "确定";

constexpr uint32_t kPanelColour = 0xFFFAF7F0;
constexpr uint32_t kBorderColour = 0xFF8C806B;
constexpr uint32_t kInkColour = 0xFF261F14;
constexpr uint32_t kButtonColour = 0xFF338CD9;
constexpr uint32_t kButtonInkColour = 0xFFFFFFFF;

struct Block {
    text::TextLayout layout;
    text::AlphaMask mask;
    int height = 0;
};

// An empty string yields a block of height 0, by which the caller knows to leave out the title and
// its gap. Heights round up, so a box of 30.2 takes 31 rows and its last row is not cut.
Block layOut(const std::string& utf8, float size, int width) {
    Block block;
    if (utf8.empty()) return block;
    text::TextStyle style;
    style.fontSize = size;
    style.dimensions = Size(static_cast<float>(width), 0.f);
    style.hAlignment = TextHAlignment::CENTER;
    block.layout = text::layoutText(utf8, style);
    block.mask = text::rasterize(block.layout, 1.f);
    block.height = static_cast<int>(std::ceil(block.layout.boxSize.height));
    return block;
}

class Canvas {
public:
    explicit Canvas(MessagePanel& panel) : _p(panel) {}

    // The rectangle is clipped to the panel, so it may hang over an edge: y0 = -3 with h = 10
    // paints rows 0 to 6. A zero or negative size paints nothing.
    void fill(int x0, int y0, int w, int h, uint32_t colour) {
        for (int y = std::max(0, y0); y < std::min(_p.height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(_p.width, x0 + w); ++x) at(x, y) = colour;
    }

    // Ink through the block's coverage mask, the block's top-left at (x0, y0).
    void stamp(const Block& block, int x0, int y0, uint32_t ink) {
        const text::AlphaMask& m = block.mask;
        if (m.empty()) return;
        // The mask has its own offset within the block, so it is added before clipping.
        const int left = x0 + static_cast<int>(std::lround(m.originX));
        const int top = y0 + static_cast<int>(std::lround(m.originY));
        for (int my = 0; my < m.height; ++my) {
            const int y = top + my;
            if (y < 0 || y >= _p.height) continue;
            for (int mx = 0; mx < m.width; ++mx) {
                const int x = left + mx;
                if (x < 0 || x >= _p.width) continue;
                // Rows are stepped by stride, which need not equal the mask's width.
                const unsigned a = m.pixels[static_cast<std::size_t>(my) * m.stride + mx];
                if (a) at(x, y) = blend(at(x, y), ink, a);
            }
        }
    }

private:
    uint32_t& at(int x, int y) { return _p.pixels[static_cast<std::size_t>(y) * _p.width + x]; }

    // Adding 127 rounds the division to nearest: white over black at alpha 128 gives (32640 + 127)
    // / 255 = 128. Alpha 255 gives exactly the ink. The ink's own alpha byte is ignored and the
    // result is opaque.
    static uint32_t blend(uint32_t under, uint32_t over, unsigned alpha) {
        uint32_t out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            const unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
            out |= ((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
        }
        return out;
    }

    MessagePanel& _p;
};

}  // namespace

MessagePanel drawMessagePanel(const std::string& title, const std::string& text, int frameWidth) {
    MessagePanel panel;
    // Six tenths of the frame, kept within 240 to 560: 800 gives 480, and 1920 gives 1152, cut to
    // 560. The inner min stops the lower bound from exceeding a narrow frame, so 200 gives 200,
    // not 240.
    panel.width = std::clamp(frameWidth * 6 / 10, std::min(frameWidth, 240), 560);
    const int wrap = std::max(1, panel.width - 2 * kPadding);

    const Block titleBlock = layOut(title, kTitleSize, wrap);
    const Block textBlock = layOut(text, kTextSize, wrap);
    const Block okBlock = layOut(kOkLabel, kTextSize, kButtonWidth);

    // This sum must match the steps of y below, or the button would leave the panel or the bottom
    // padding would change.
    panel.height = kPadding + titleBlock.height + (titleBlock.height ? kGap : 0) + textBlock.height + kGap +
                   kButtonHeight + kPadding;
    panel.pixels.assign(static_cast<std::size_t>(panel.width) * panel.height, kBorderColour);

    Canvas canvas(panel);
    // The buffer starts out in the border colour; the inset fill leaves a 2-pixel frame of it.
    canvas.fill(2, 2, panel.width - 4, panel.height - 4, kPanelColour);
    int y = kPadding;
    if (titleBlock.height) {
        canvas.stamp(titleBlock, kPadding, y, kInkColour);
        y += titleBlock.height + kGap;
    }
    canvas.stamp(textBlock, kPadding, y, kInkColour);
    y += textBlock.height + kGap;
    const int buttonX = (panel.width - kButtonWidth) / 2;
    canvas.fill(buttonX, y, kButtonWidth, kButtonHeight, kButtonColour);
    // The label was laid out centred at the button's width, so only its vertical offset is worked
    // out here.
    canvas.stamp(okBlock, buttonX, y + (kButtonHeight - okBlock.height) / 2, kButtonInkColour);
    return panel;
}

}  // namespace engine::desktop
