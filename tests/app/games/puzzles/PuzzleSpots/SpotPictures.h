#pragma once

// What a puzzle's stage picture shows at its spots, read from the demo content: a child must see
// which piece goes where, so each spot's part of the picture carries a drawing of its own.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"

namespace spotpictures {

/// The square patch of `side` pixels about a spot's centre (stage-file pixels, y up), as RGBA
/// rows from the top.
inline std::vector<int> patchAt(const engine::Image& picture, const engine::Vec2& centre, int side) {
    std::vector<int> patch;
    const int left = static_cast<int>(centre.x) - side / 2;
    const int top = picture.getHeight() - static_cast<int>(centre.y) - side / 2;
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x)
            for (int c = 0; c < 4; ++c)
                patch.push_back(x >= 0 && y >= 0 && x < picture.getWidth() && y < picture.getHeight()
                                    ? picture.getData()[(static_cast<size_t>(y) * picture.getWidth() + x) * 4 + c]
                                    : 0);
    return patch;
}

/// The share of the patch's pixels that differ from the picture's ground (its pixel just inside
/// the top-left border) by more than a faint shade.
inline double inked(const std::vector<int>& patch, const engine::Image& picture) {
    const uint8_t* ground = &picture.getData()[(3 * static_cast<size_t>(picture.getWidth()) + 3) * 4];
    size_t ink = 0;
    for (size_t i = 0; i + 3 < patch.size(); i += 4) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(patch[i + c] - ground[c]));
        ink += most > 40 ? 1 : 0;
    }
    return patch.empty() ? 0 : static_cast<double>(ink) / static_cast<double>(patch.size() / 4);
}

/// The share of the pixels of two patches whose colours differ by more than a faint shade.
inline double difference(const std::vector<int>& a, const std::vector<int>& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int most = 0;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[i + c] - b[i + c]));
        differing += most > 40 ? 1 : 0;
    }
    return a.empty() ? 0 : static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

/// What a child could not tell from the stage picture of the stage file at `plist` (a path of
/// the search paths, the picture beside it): each spot whose middle (`side` pixels a side, a
/// piece's size) is less than a fifth drawn, as under words alone, and each pair of spots of
/// different types whose middles differ in less than a twentieth of their pixels. Empty when
/// every spot shows a drawing of its own.
inline std::vector<std::string> unclearSpots(const std::string& plist, bool story, int side = 160) {
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(plist);
    const puzzlespots::StageFile file = story ? puzzlespots::readStoryStage(root) : puzzlespots::readShapeStage(root);
    if (!file.fault.empty()) return {plist + ": " + file.fault};
    engine::Image picture;
    const std::string folder = plist.substr(0, plist.rfind('/') + 1);
    if (!picture.initWithImageFile(folder + file.stageImage)) return {plist + ": no picture " + file.stageImage};
    std::vector<std::string> problems;
    std::vector<std::vector<int>> patches;
    for (const puzzlespots::SpotEntry& spot : file.spots) {
        patches.push_back(patchAt(picture, spot.center, side));
        const double share = inked(patches.back(), picture);
        if (share < 0.2)
            problems.push_back(plist + ": the spot of type " + std::to_string(spot.type) + " is " +
                               std::to_string(static_cast<int>(share * 100)) + "% drawn");
    }
    for (size_t i = 0; i < patches.size(); ++i)
        for (size_t j = i + 1; j < patches.size(); ++j)
            if (file.spots[i].type != file.spots[j].type && difference(patches[i], patches[j]) < 0.05)
                problems.push_back(plist + ": the spots of types " + std::to_string(file.spots[i].type) + " and " +
                                   std::to_string(file.spots[j].type) + " look alike");
    return problems;
}

}  // namespace spotpictures
