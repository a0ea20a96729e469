#pragma once

// What tells a child the right fish: their shapes. The fish pictures of one round, read from the
// demo content, must not tell them by colour.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace fishcolours {

/// The body colours of the fish pictures (paths of the search paths): each picture's pixel just
/// inside its top-left border; a picture that does not load counts as a colour of its own.
inline std::set<std::array<int, 3>> bodyColours(const std::vector<std::string>& pictures) {
    std::set<std::array<int, 3>> colours;
    int missing = 0;
    for (const std::string& path : pictures) {
        engine::Image picture;
        if (!picture.initWithImageFile(path) || picture.getWidth() < 4 || picture.getHeight() < 4) {
            colours.insert({-1, -1, ++missing});
            continue;
        }
        const unsigned char* ground = &picture.getData()[(3 * static_cast<size_t>(picture.getWidth()) + 3) * 4];
        colours.insert({ground[0], ground[1], ground[2]});
    }
    return colours;
}

}  // namespace fishcolours
