#pragma once

#include <cstddef>
#include <vector>

namespace engine::network {

enum class GunzipResult { Ok, Damaged, TooLarge };

/// Decodes a whole gzip body (one or more members). Damaged when it is damaged or cut short;
/// TooLarge, without inflating further, as soon as the output would pass `limit` bytes.
GunzipResult gunzip(const std::vector<char>& input, std::vector<char>& output, std::size_t limit);

}  // namespace engine::network
