#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

/// A message box drawn as a picture: title, wrapped text and an OK button on a light panel.
/// Opaque everywhere; pixels are 0xAARRGGBB words (SDL's ARGB8888), rows from the top.
struct MessagePanel {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

/// Lays out and draws the panel for a frame `frameWidth` pixels wide (the panel takes part of
/// it) with the engine's system-font text, so Chinese texts draw as labels do. Main thread only.
MessagePanel drawMessagePanel(const std::string& title, const std::string& text, int frameWidth);

}  // namespace engine::desktop
