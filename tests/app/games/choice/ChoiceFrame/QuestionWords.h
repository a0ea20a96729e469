#pragma once

// The words of a choice game's question pictures as a child sees them: every text picture in
// the scene carries words, and no picture the game sets on it (an item, a word, a counter) lies
// over them.
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "support/Harness.h"

namespace questionwords {

/// A pixel of a word: dark ink, drawn.
inline bool inked(const engine::Texture2D* texture, int x, int y) {
    const engine::Color4B p = texture->getPixel(x, y);
    return p.a > 128 && p.r + p.g + p.b < 3 * 120;
}

/// What a child could not read in the scene's question pictures (sprites whose picture's name
/// holds `textMark`): a picture without words, and a picture set on one over its words. Each
/// line names the pictures. Empty when every question reads.
inline std::vector<std::string> unreadable(engine::Node* root, const std::string& textMark) {
    std::vector<std::string> problems;
    for (engine::Node* node : testsupport::findAll(root, [&textMark](engine::Node* n) {
             auto* sprite = dynamic_cast<engine::Sprite*>(n);
             return sprite && sprite->getTexture() &&
                    sprite->getPicturePath().find(textMark) != std::string::npos;
         })) {
        auto* text = static_cast<engine::Sprite*>(node);
        const engine::Texture2D* texture = text->getTexture();
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        int words = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) words += inked(texture, x, y) ? 1 : 0;
        if (words == 0) problems.push_back(text->getPicturePath() + " has no words");
        for (engine::Node* child : text->getChildren()) {
            auto* set = dynamic_cast<engine::Sprite*>(child);
            if (!set) continue;
            // The child's box in its parent's points, which are the text picture's pixels.
            const engine::Rect box = set->getBoundingBox();
            int covered = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (box.containsPoint(engine::Vec2(x + 0.5f, h - y - 0.5f)) && inked(texture, x, y))
                        ++covered;
            if (covered > 0)
                problems.push_back(set->getPicturePath() + " covers " + std::to_string(covered) +
                                   " pixels of the words of " + text->getPicturePath());
        }
    }
    return problems;
}

}  // namespace questionwords
