#pragma once

#include <vector>

namespace engine::network {

/// Decodes a whole gzip body (one or more members); false when it is damaged or cut short.
bool gunzip(const std::vector<char>& input, std::vector<char>& output);

}  // namespace engine::network
