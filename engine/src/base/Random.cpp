/*
 * Offers three generators with separate states and seed calls, so drawing from one does not shift
 * the sequence of another, and a process-wide pointer to the source in use.
 */
#include "engine/Random.h"

namespace engine {

int RandomSource::uniformInt(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(_intGen);
}

float RandomSource::float01() {
    // nextC() is at most 2^31 - 1, so the quotient stays below one.
    return static_cast<float>(static_cast<double>(nextC()) / 2147483648.0);
}

float RandomSource::floatMinus1To1() { return float01() * 2.f - 1.f; }

// Seeds 0 and 1 give the same sequence.
void RandomSource::seedC(unsigned int seed) { _cGen.seed(seed == 0 ? 1u : seed); }

int RandomSource::nextC() { return static_cast<int>(_cGen() - 1); }

void RandomSource::seed48(long seed) {
    // The seed's low 32 bits sit above a fixed 16-bit tail: seed 1 gives state 0x1330E.
    _state48 = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330EULL) & 0xFFFFFFFFFFFFULL;
}

long RandomSource::next48() {
    _state48 = (0x5DEECE66DULL * _state48 + 0xBULL) & 0xFFFFFFFFFFFFULL;
    // Keeps the top 31 of 48 bits, so results run from 0 to 2147483647.
    return static_cast<long>(_state48 >> 17);
}

void RandomSource::seedInt(uint32_t seed) { _intGen.seed(seed); }

namespace random {
namespace {
RandomSource gBuiltIn;
RandomSource* gSource = &gBuiltIn;
}  // namespace
void setSource(RandomSource* s) { gSource = s ? s : &gBuiltIn; }
RandomSource& source() { return *gSource; }
}  // namespace random
}  // namespace engine
