#pragma once

#include <string>
#include <vector>

namespace engine::network {

/// The header list handed to curl for the request's own lines: empty values in curl's "Name;"
/// form, and curl's default Accept, Expect and Content-Type switched off unless the request names
/// them.
std::vector<std::string> curlHeaderLines(const std::vector<std::string>& requestLines);

/// Value of a header in the last header block of a raw response head ("" when absent).
std::string lastHeaderValue(const std::vector<char>& rawHead, const std::string& name);

}  // namespace engine::network
