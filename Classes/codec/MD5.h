#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

/// Incremental MD5 digest (RFC 1321). Not thread-safe; one object per computation.
class MD5 {
public:
    using size_type = std::size_t;

    /// An empty computation.
    MD5();
    /// Digest of the given bytes (still open for more updates until final).
    MD5(const void* input, size_type length);
    explicit MD5(const std::string& text);
    /// Reads the stream to its end.
    explicit MD5(std::istream& in);

    /// Adds bytes. Ignored after final until reset.
    void update(const void* input, size_type length);
    void update(const std::string& text);
    /// Adds everything the stream yields until its end.
    void update(std::istream& in);

    /// Finishes the computation (padding and length); later calls do nothing.
    MD5& final();
    /// The 16 digest bytes; finishes the computation first if needed.
    const uint8_t* digest();
    /// Back to an empty computation.
    void reset();
    /// The digest as 32 lower-case hex characters; finishes the computation first if needed.
    std::string toString();

private:
    void transform(const uint8_t* blocks, size_type count);

    uint32_t _state[4];
    uint64_t _length;  // bytes fed so far
    uint8_t _buffer[64];
    uint8_t _digest[16];
    bool _finished;
};
