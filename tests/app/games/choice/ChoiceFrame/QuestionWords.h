#pragma once

// The words of a choice game's question pictures as a child sees them: every text picture in
// the scene carries words, and no picture the game sets on it (an item, a word, a counter) lies
// over them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "support/Harness.h"
#include "support/LayoutCheck.h"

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

/// Where a question reaches past the board it is set on (the picture under its text pictures):
/// the words of a text picture, and each picture set on one, not wholly on the board. Each line
/// names the picture. Empty when every question shows on its board.
inline std::vector<std::string> offTheBoard(engine::Node* root, const std::string& textMark) {
    auto isText = [&textMark](const engine::Node* n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(n);
        return sprite && sprite->getTexture() && sprite->getPicturePath().find(textMark) != std::string::npos;
    };
    auto inside = [](const engine::Rect& box, const engine::Rect& board) {
        const float slack = 1.f;
        return box.getMinX() >= board.getMinX() - slack && box.getMaxX() <= board.getMaxX() + slack &&
               box.getMinY() >= board.getMinY() - slack && box.getMaxY() <= board.getMaxY() + slack;
    };
    std::vector<std::string> problems;
    for (engine::Node* node : testsupport::findAll(root, [&isText](engine::Node* n) {
             return isText(n) && n->getParent() && !isText(n->getParent());
         })) {
        auto* text = static_cast<engine::Sprite*>(node);
        const engine::Rect board = testsupport::drawnBox(text->getParent());
        const engine::Texture2D* texture = text->getTexture();
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inked(texture, x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (right >= 0) {
            // The words' corners in world points (the picture's rows run down from its top).
            const engine::Vec2 a = text->convertToWorldSpace(engine::Vec2(left, h - bottom - 1.f));
            const engine::Vec2 b = text->convertToWorldSpace(engine::Vec2(right + 1.f, h - top));
            const engine::Rect words(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
            if (!inside(words, board)) problems.push_back("the words of " + text->getPicturePath() + " leave the board");
        }
        for (engine::Node* set : testsupport::findAll(text, [text](engine::Node* n) {
                 return n != text && dynamic_cast<engine::Sprite*>(n);
             }))
            if (!inside(testsupport::drawnBox(set), board))
                problems.push_back(static_cast<engine::Sprite*>(set)->getPicturePath() + " on " +
                                   text->getPicturePath() + " leaves the board");
    }
    return problems;
}

}  // namespace questionwords
