#pragma once

// The colours of a game's pictures as the demo content draws them: what a child tells apart by
// colour (foods to eat in order), or must not (fish told by their shapes alone).
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/Image.h"

namespace picturecolours {

/// The ground colours of the pictures (paths of the search paths): each picture's pixel just
/// inside its top-left border; a picture that does not load counts as a colour of its own.
inline std::set<std::array<int, 3>> groundColours(const std::vector<std::string>& pictures) {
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

}  // namespace picturecolours
