#pragma once

#include <string>

/// gzip (RFC 1952) of whole texts in memory, on zlib. Stateless; safe from any thread.
class GZipCodec {
public:
    /// Appends the gzip stream of the whole input to output; level -1 is zlib's default level.
    /// False when zlib refuses the level or fails.
    static bool Compress(const std::string& input, std::string& output, int level);
    /// Appends the inflated bytes of one whole gzip stream to output. False for damaged or
    /// truncated input (output may then hold part of the data).
    static bool Uncompress(const std::string& input, std::string& output);
};
