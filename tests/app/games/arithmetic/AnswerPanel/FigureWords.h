#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/SkeletonAnimation.h"

/// The picture page of a demo figure: its atlas name without ".atlas.txt", plus ".png".
inline std::string figurePage(const engine::SkeletonAnimation* figure) {
    std::string atlas = figure->getAtlasFile();
    const std::string tail = ".atlas.txt";
    if (atlas.size() > tail.size()) atlas.resize(atlas.size() - tail.size());
    return engine::FileUtils::getInstance()->fullPathForFilename(atlas + ".png");
}

/// The words of a figure drawn mirrored read the right way round on screen: its page's ink (what
/// differs from the page's ground, above the words) matches the page of a figure drawn as it is
/// far better turned over than as it stands.
inline ::testing::AssertionResult wordsReadRight(const engine::SkeletonAnimation* mirrored,
                                                 const engine::SkeletonAnimation* plain) {
    engine::Image turned, asIs;
    if (!turned.initWithImageFile(figurePage(mirrored)) || !asIs.initWithImageFile(figurePage(plain)))
        return ::testing::AssertionFailure() << "the figures' pages do not load";
    const int w = asIs.getWidth(), h = asIs.getHeight();
    if (turned.getWidth() != w || turned.getHeight() != h)
        return ::testing::AssertionFailure() << "the pages differ in size";
    auto ink = [](const engine::Image& page, int x, int y) {
        const int pw = page.getWidth();
        const uint8_t* ground = &page.getData()[(std::size_t(8) * pw + pw / 2) * 4];
        const uint8_t* p = &page.getData()[(std::size_t(y) * pw + x) * 4];
        return std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 150;
    };
    int inked = 0, offTurned = 0, offStraight = 0;
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
            const bool here = ink(asIs, x, y);
            inked += here;
            offTurned += here != ink(turned, w - 1 - x, y);
            offStraight += here != ink(turned, x, y);
        }
    if (inked < 50) return ::testing::AssertionFailure() << "the plain figure shows no words";
    if (2 * offTurned >= offStraight)
        return ::testing::AssertionFailure() << "of " << inked << " inked points " << offTurned
                                             << " differ from the plain page turned over, " << offStraight
                                             << " from it as it stands";
    return ::testing::AssertionSuccess();
}
