#pragma once

#include <string>

namespace devserver {

/// A real PNG (RGB, 8 bits) showing the digits of `text` as seven-segment figures in dark blue on
/// a light grey ground with a few noise lines; other characters are left blank.
std::string captchaPng(const std::string& text);

}  // namespace devserver
