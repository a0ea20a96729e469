/*
 * Defines the named colour constants and the conversions between colour types, where floats from 0
 * to 1 become bytes.
 */
#include "engine/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::ORANGE{255, 127, 0};

const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::RED{255, 0, 0, 255};
const Color4B Color4B::GREEN{0, 255, 0, 255};
const Color4B Color4B::BLUE{0, 0, 255, 255};
const Color4B Color4B::YELLOW{255, 255, 0, 255};
const Color4B Color4B::GRAY{166, 166, 166, 255};

// Alpha is dropped, not blended in.
Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

// Clamping comes first, because a value such as 1.2 would give 306, which does not fit a byte.
// Rounding turns 0.5 into 128, not 127.
static uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

}  // namespace engine
