// Lays out arbitrary bytes as label text (UTF-8 decoding, wrapping, alignment): whatever the
// bytes, the label measures a finite, non-negative size and its width is the box's when one is given.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // First byte: box width in steps of 8 (0 = none); second: font size.
    const float width = float(data[0] & 0x3F) * 8.f;
    const float fontSize = float(data[1] % 60 + 1);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::Label* label = engine::Label::createWithSystemFont(
        text, "Helvetica", fontSize, engine::Size(width, 0), engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!label) std::abort();
    const engine::Size s = label->getContentSize();
    if (!(s.width >= 0.f) || !(s.height >= 0.f) || !std::isfinite(s.width) || !std::isfinite(s.height)) std::abort();
    if (width > 0.f && s.width != width) std::abort();
    engine::AutoreleasePool::instance().clear();
    return 0;
}
