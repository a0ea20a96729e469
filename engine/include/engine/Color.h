/*
 * Holds colours as three bytes, four bytes or four floats, with explicit conversions between the
 * forms so that precision or alpha is not lost silently.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color4B;
struct Color4F;

/// Colour of three bytes.
struct Color3B {
    // A default colour here is white, whereas the four-component types start as transparent black.
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    explicit Color3B(const Color4B& c);
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // The struct is still incomplete at this point, so its constants can only be declared here and
    // need a definition elsewhere.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY, ORANGE;
};

/// Colour of four bytes.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

/// Colour of four floats in [0, 1].
struct Color4F {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // The float divisor avoids integer truncation: 255 gives 1, 51 gives about 0.2.
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Three-byte colours carry no alpha, so the result is opaque unless the caller passes one,
    // which is stored unclamped.
    explicit Color4F(const Color3B& c, float a_ = 1.f) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
};

}  // namespace engine
