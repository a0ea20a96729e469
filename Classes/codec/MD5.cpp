/*
 * Computes an MD5 digest piece by piece. The update overloads end in the one taking raw bytes,
 * which passes full 64-byte blocks to transform and keeps the remainder in _buffer; _length modulo
 * 64 tells how much of _buffer is in use, so no separate counter exists. final pads the remainder,
 * appends the length and writes _digest, and digest and toString call it themselves. Once
 * finished, the object ignores further input until reset.
 */
#include "codec/MD5.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// Goes through memcpy because blocks may point into caller memory with no 4-byte alignment. The
// bytes 01 02 03 04 load as 0x04030201 on either byte order.
inline uint32_t loadLE32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

inline void storeLE32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// The four auxiliary functions of the rounds, in the forms that need the fewest operations.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// Picks the bits of x where z is 1 and those of y where z is 0; MD5_F does the same with x
// choosing between y and z.
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// Expands to three statements, so it must not be the unbraced body of an if or a loop. Only the
// first variable changes; callers rotate the argument order a, d, c, b instead of moving values.
// Sums wrap modulo 2^32, which the algorithm relies on.
#define MD5_STEP(f, a, b, c, d, x, s, t) \
    (a) += f((b), (c), (d)) + (x) + (t); \
    (a) = std::rotl((a), (s));           \
    (a) += (b)

}  // namespace

MD5::MD5() {
    reset();
}

MD5::MD5(const void* input, size_type length) : MD5() {
    update(input, length);
}

MD5::MD5(const std::string& text) : MD5() {
    update(text);
}

MD5::MD5(std::istream& in) : MD5() {
    update(in);
}

void MD5::reset() {
    _state[0] = 0x67452301u;
    _state[1] = 0xefcdab89u;
    _state[2] = 0x98badcfeu;
    _state[3] = 0x10325476u;
    _length = 0;
    std::memset(_buffer, 0, sizeof _buffer);
    std::memset(_digest, 0, sizeof _digest);
    _finished = false;
}

void MD5::update(const void* input, size_type length) {
    if (_finished || length == 0) return;
    auto* in = static_cast<const uint8_t*>(input);
    // Taken before _length grows, since it describes what earlier calls left in _buffer.
    size_type used = static_cast<size_type>(_length & 63u);
    _length += length;

    // With 60 bytes waiting and 100 arriving, 4 complete the buffered block, 64 are hashed
    // straight from the input, and the last 32 go to the start of _buffer.
    if (used != 0) {
        size_type room = 64 - used;
        if (length < room) {
            std::memcpy(_buffer + used, in, length);
            return;
        }
        std::memcpy(_buffer + used, in, room);
        transform(_buffer, 1);
        in += room;
        length -= room;
    }
    size_type blocks = length / 64;
    if (blocks != 0) {
        transform(in, blocks);
        in += blocks * 64;
        length -= blocks * 64;
    }
    if (length != 0) std::memcpy(_buffer, in, length);
}

void MD5::update(const std::string& text) {
    update(text.data(), text.size());
}

void MD5::update(std::istream& in) {
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count, so gcount decides and not the stream state.
        std::streamsize got = in.gcount();
        if (got <= 0) break;
        update(chunk.data(), static_cast<size_type>(got));
    }
}

MD5& MD5::final() {
    if (_finished) return *this;
    uint64_t bits = _length * 8;
    size_type used = static_cast<size_type>(_length & 63u);
    // There is room for this byte because update never leaves more than 63 bytes waiting.
    _buffer[used++] = 0x80;
    // The length needs bytes 56 to 63. With 55 bytes waiting, used is now 56 and one block
    // suffices; with 56 it is 57, so this block is filled with zeros and hashed, and the length
    // goes into a further one.
    if (used > 56) {
        std::memset(_buffer + used, 0, 64 - used);
        transform(_buffer, 1);
        used = 0;
    }
    // For a 3-byte message this clears bytes 4 to 55, and the length field below holds 24 bits.
    std::memset(_buffer + used, 0, 56 - used);
    storeLE32(_buffer + 56, static_cast<uint32_t>(bits));
    storeLE32(_buffer + 60, static_cast<uint32_t>(bits >> 32));
    transform(_buffer, 1);
    for (int i = 0; i < 4; ++i) storeLE32(_digest + 4 * i, _state[i]);
    std::memset(_buffer, 0, sizeof _buffer);
    // Set last; from here on update returns at once and _digest stays fixed.
    _finished = true;
    return *this;
}

const uint8_t* MD5::digest() {
    final();
    return _digest;
}

std::string MD5::toString() {
    static const char kHex[] = "0123456789abcdef";
    const uint8_t* d = digest();
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0xd4 becomes "d4".
        text[2 * i] = kHex[d[i] >> 4];
        text[2 * i + 1] = kHex[d[i] & 0x0f];
    }
    return text;
}

// Hashes count consecutive 64-byte blocks into _state. The state is kept in locals over the whole
// run and stored once at the end.
void MD5::transform(const uint8_t* blocks, size_type count) {
    uint32_t a0 = _state[0], b0 = _state[1], c0 = _state[2], d0 = _state[3];
    for (; count != 0; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i) x[i] = loadLE32(blocks + 4 * i);
        uint32_t a = a0, b = b0, c = c0, d = d0;

        // Round one takes the words in order. The steps depend on each other's results, so their
        // order is part of the algorithm.
        MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478u);
        MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756u);
        MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070dbu);
        MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceeeu);
        MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0fafu);
        MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62au);
        MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613u);
        MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501u);
        MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8u);
        MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7afu);
        MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1u);
        MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7beu);
        MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122u);
        MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193u);
        MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438eu);
        MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821u);

        // Round two starts at word 1 and steps by 5 modulo 16: 1, 6, 11, 0, 5 and so on.
        MD5_STEP(MD5_G, a, b, c, d, x[1], 5, 0xf61e2562u);
        MD5_STEP(MD5_G, d, a, b, c, x[6], 9, 0xc040b340u);
        MD5_STEP(MD5_G, c, d, a, b, x[11], 14, 0x265e5a51u);
        MD5_STEP(MD5_G, b, c, d, a, x[0], 20, 0xe9b6c7aau);
        MD5_STEP(MD5_G, a, b, c, d, x[5], 5, 0xd62f105du);
        MD5_STEP(MD5_G, d, a, b, c, x[10], 9, 0x02441453u);
        MD5_STEP(MD5_G, c, d, a, b, x[15], 14, 0xd8a1e681u);
        MD5_STEP(MD5_G, b, c, d, a, x[4], 20, 0xe7d3fbc8u);
        MD5_STEP(MD5_G, a, b, c, d, x[9], 5, 0x21e1cde6u);
        MD5_STEP(MD5_G, d, a, b, c, x[14], 9, 0xc33707d6u);
        MD5_STEP(MD5_G, c, d, a, b, x[3], 14, 0xf4d50d87u);
        MD5_STEP(MD5_G, b, c, d, a, x[8], 20, 0x455a14edu);
        MD5_STEP(MD5_G, a, b, c, d, x[13], 5, 0xa9e3e905u);
        MD5_STEP(MD5_G, d, a, b, c, x[2], 9, 0xfcefa3f8u);
        MD5_STEP(MD5_G, c, d, a, b, x[7], 14, 0x676f02d9u);
        MD5_STEP(MD5_G, b, c, d, a, x[12], 20, 0x8d2a4c8au);

        // Round three starts at word 5 and steps by 3 modulo 16: 5, 8, 11, 14, 1.
        MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942u);
        MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681u);
        MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122u);
        MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380cu);
        MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44u);
        MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9u);
        MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60u);
        MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70u);
        MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6u);
        MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fau);
        MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085u);
        MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05u);
        MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039u);
        MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5u);
        MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8u);
        MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665u);

        // Round four starts at word 0 and steps by 7 modulo 16: 0, 7, 14, 5, 12.
        MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244u);
        MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97u);
        MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7u);
        MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039u);
        MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3u);
        MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92u);
        MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47du);
        MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1u);
        MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4fu);
        MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0u);
        MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314u);
        MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1u);
        MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82u);
        MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235u);
        MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bbu);
        MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391u);

        // Adds the values from before the block to the scrambled ones; the sums are the starting
        // state of the next block.
        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    _state[0] = a0;
    _state[1] = b0;
    _state[2] = c0;
    _state[3] = d0;
}
