#pragma once

// Where a shown picture carries its ink (its words, a drawing), in world points: what a child
// reads on it, so that a test can ask that nothing lies over it and that the screen shows it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAtlas.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"

namespace pictureink {

/// The part of a picture's rectangle (pixels, rows from the top) that differs from its ground
/// (the pixel just inside its top-left border) by more than a faint shade, alpha included, the
/// border left out: as fractions of the rectangle from its lower-left corner. False when none.
inline bool inkFractions(const engine::Image& image, int left, int top, int width, int height,
                         std::array<float, 4>& out) {
    constexpr int kBorder = 3;
    if (width <= 2 * kBorder || height <= 2 * kBorder) return false;
    if (left < 0 || top < 0 || left + width > image.getWidth() || top + height > image.getHeight()) return false;
    const auto pixel = [&image](int x, int y) {
        return &image.getData()[(static_cast<size_t>(y) * static_cast<size_t>(image.getWidth()) + static_cast<size_t>(x)) * 4];
    };
    const uint8_t* ground = pixel(left + kBorder, top + kBorder);
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = kBorder; y < height - kBorder; ++y)
        for (int x = kBorder; x < width - kBorder; ++x) {
            const uint8_t* p = pixel(left + x, top + y);
            int most = std::abs(p[3] - ground[3]);
            if (p[3] > 0 && ground[3] > 0)
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(p[c] - ground[c]));
            if (most <= 40) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (maxX < 0) return false;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    out = {static_cast<float>(minX) / w, 1.f - static_cast<float>(maxY + 1) / h, static_cast<float>(maxX + 1) / w,
           1.f - static_cast<float>(minY) / h};
    return true;
}

/// The world box of the fractions of a quad given by its corners (bottom-left, bottom-right,
/// top-right, top-left, in world points).
inline engine::Rect boxOf(const std::array<engine::Vec2, 4>& quad, const std::array<float, 4>& f) {
    const auto at = [&quad](float fx, float fy) {
        return quad[0] + (quad[1] - quad[0]) * fx + (quad[3] - quad[0]) * fy;
    };
    const engine::Vec2 points[4] = {at(f[0], f[1]), at(f[2], f[1]), at(f[2], f[3]), at(f[0], f[3])};
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const engine::Vec2& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

/// The ink of a sprite's picture, or of the one picture a skeleton shows now, in world points;
/// an empty rectangle when the node shows none.
inline engine::Rect inkBox(const engine::Node* node) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
        if (!sprite->getTexture()) return {};
        engine::Image image;
        if (!image.initWithImageFile(sprite->getTexture()->getPath())) return {};
        const engine::Rect rect = sprite->getTextureRect();
        std::array<float, 4> f{};
        if (!inkFractions(image, static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                          static_cast<int>(rect.size.width), static_cast<int>(rect.size.height), f))
            return {};
        if (sprite->isFlippedX()) f = {1.f - f[2], f[1], 1.f - f[0], f[3]};
        if (sprite->isFlippedY()) f = {f[0], 1.f - f[3], f[2], 1.f - f[1]};
        const engine::Size size = sprite->getContentSize();
        const engine::AffineTransform toWorld = sprite->getNodeToWorldTransform();
        return boxOf({toWorld.apply(engine::Vec2(0, 0)), toWorld.apply(engine::Vec2(size.width, 0)),
                      toWorld.apply(engine::Vec2(size.width, size.height)), toWorld.apply(engine::Vec2(0, size.height))},
                     f);
    }
    const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(node);
    if (!skeleton) return {};
    const engine::SkeletonData& data = skeleton->getSkeletonData();
    const engine::SkeletonPose pose = skeleton->currentPose();
    const engine::AffineTransform toWorld = skeleton->getNodeToWorldTransform();
    const float fx = skeleton->isFlippedX() ? -1.f : 1.f, fy = skeleton->isFlippedY() ? -1.f : 1.f;
    const std::string& atlasFile = skeleton->getAtlasFile();
    const std::string folder = atlasFile.substr(0, atlasFile.rfind('/') + 1);
    for (std::size_t i = 0; i < data.slots.size() && i < pose.slots().size(); ++i) {
        const engine::SkeletonPose::Slot& slot = pose.slots()[i];
        if (slot.attachment.empty() || slot.color[3] <= 0.f) continue;
        const engine::SkeletonAttachment* attachment = skeleton->getState().findAttachment(static_cast<int>(i), slot.attachment);
        if (!attachment || attachment->type != engine::AttachmentType::Region) continue;
        const engine::AtlasRegion* region = skeleton->getAtlas().findRegion(attachment->path);
        if (!region || region->rotated || region->page < 0 ||
            region->page >= static_cast<int>(skeleton->getAtlas().pages.size()))
            continue;
        engine::Image page;
        if (!page.initWithImageFile(folder + skeleton->getAtlas().pages[static_cast<std::size_t>(region->page)].name))
            continue;
        std::array<float, 4> f{};
        if (!inkFractions(page, region->x, region->y, region->width, region->height, f)) continue;
        std::array<engine::Vec2, 4> quad;
        const std::array<engine::Vec2, 4> corners = pose.regionCorners(static_cast<int>(i), *attachment, region);
        for (std::size_t c = 0; c < 4; ++c) quad[c] = toWorld.apply(engine::Vec2(corners[c].x * fx, corners[c].y * fy));
        return boxOf(quad, f);
    }
    return {};
}

/// The ink of a button's normal picture, drawn unzoomed over its content size, in world points;
/// an empty rectangle when it has none.
inline engine::Rect buttonInkBox(const engine::ui::Button* button) {
    if (!button || button->getNormalFile().empty()) return {};
    engine::Image image;
    if (!image.initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(button->getNormalFile()))) return {};
    std::array<float, 4> f{};
    if (!inkFractions(image, 0, 0, image.getWidth(), image.getHeight(), f)) return {};
    const engine::Size size = button->getContentSize();
    const engine::AffineTransform toWorld = button->getNodeToWorldTransform();
    return boxOf({toWorld.apply(engine::Vec2(0, 0)), toWorld.apply(engine::Vec2(size.width, 0)),
                  toWorld.apply(engine::Vec2(size.width, size.height)), toWorld.apply(engine::Vec2(0, size.height))},
                 f);
}

}  // namespace pictureink
