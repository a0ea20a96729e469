#pragma once

#include <cstddef>
#include <string>

/// Largest output uncompressFileZlib accepts unless told otherwise (1 GiB).
constexpr std::size_t kZlibFileMaxOutput = std::size_t{1} << 30;

/// Writes the zlib stream (RFC 1950, default level) of the whole source file to destination.
/// Returns 0 on success, 1 on failure; reports on standard output. Main thread.
int compressFileZlib(const std::string& destination, const std::string& source);

/// Inflates a whole zlib-stream file into destination; the output may grow up to maxOutput
/// bytes. Returns 0 on success, 1 on failure; reports on standard output. Main thread.
int uncompressFileZlib(const std::string& destination, const std::string& source,
                       std::size_t maxOutput = kZlibFileMaxOutput);
