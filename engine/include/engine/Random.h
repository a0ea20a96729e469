#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Every random draw of the engine and the app. Three generators:
/// - `uniformInt` on a generator of its own;
/// - a C-library style generator (`seedC`/`nextC`) that the app's "seed, then next modulo n"
///   helper drives, and from which the float draws also come;
/// - a 48-bit linear congruential generator with the srand48/lrand48 recurrence.
/// Tests replace the source, or seed it, to pin every draw.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    /// Uniform integer in [a, b], both ends included.
    virtual int uniformInt(int a, int b);
    /// Float in [0, 1), from the C-style generator.
    virtual float float01();
    /// Float in [-1, 1), from the C-style generator.
    virtual float floatMinus1To1();

    /// Seeds the C-style generator (srand).
    virtual void seedC(unsigned int seed);
    /// Next draw of the C-style generator in [0, 2^31 - 1] (rand).
    virtual int nextC();

    /// Seeds the 48-bit generator (srand48).
    virtual void seed48(long seed);
    /// Next draw of the 48-bit generator in [0, 2^31) (lrand48).
    virtual long next48();

    /// Seeds the integer generator.
    virtual void seedInt(uint32_t seed);

private:
    std::mt19937 _intGen{std::random_device{}()};
    std::minstd_rand _cGen{1};
    uint64_t _state48 = 0x1234ABCD330EULL;
};

namespace random {

/// Installs a source (not owned); null goes back to the built-in one.
void setSource(RandomSource* source);
RandomSource& source();

inline int uniformInt(int a, int b) { return source().uniformInt(a, b); }
inline float float01() { return source().float01(); }
inline float floatMinus1To1() { return source().floatMinus1To1(); }
inline void seedC(unsigned int seed) { source().seedC(seed); }
inline int nextC() { return source().nextC(); }
inline void seed48(long seed) { source().seed48(seed); }
inline long next48() { return source().next48(); }

}  // namespace random
}  // namespace engine
