#pragma once

// The looks of a falling-rows round in the demo content: the block that answers carries a label
// that looks like the question card, and no block looks like a card by itself.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"

namespace blocklooks {

/// A picture's ground: its colour just inside the top-left border.
inline std::vector<int> groundOf(const std::string& path) {
    engine::Image picture;
    if (!picture.initWithImageFile(path) || picture.getWidth() < 4 || picture.getHeight() < 4) return {};
    const uint8_t* p = &picture.getData()[(3 * static_cast<size_t>(picture.getWidth()) + 3) * 4];
    return {p[0], p[1], p[2]};
}

inline int colourDistance(const std::vector<int>& a, const std::vector<int>& b) {
    int most = 0;
    for (size_t c = 0; c < 3 && c < a.size() && c < b.size(); ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

/// What would mislead a child in the round file at `round` (a path of the search paths, its
/// pictures under `pictures`): a label whose colour is not its card's, and a block (of
/// `blocks`, paths) whose colour is near a card's. Empty when the looks tell the answer.
inline std::vector<std::string> misleadingLooks(const std::string& round, const std::string& pictures,
                                                const std::vector<std::string>& blocks) {
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(round);
    auto names = [&root](const char* key) {
        std::vector<std::string> list;
        const auto it = root.find(key);
        if (it != root.end())
            for (const engine::Value& v : it->second.asValueVector()) list.push_back(v.asString());
        return list;
    };
    const std::vector<std::string> cards = names("leftName"), labels = names("rightName");
    std::vector<std::string> problems;
    if (cards.empty() || cards.size() != labels.size()) return {round + ": no cards and labels in pairs"};
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::vector<int> card = groundOf(pictures + cards[i]), label = groundOf(pictures + labels[i]);
        if (card.empty() || label.empty() || colourDistance(card, label) > 12)
            problems.push_back(labels[i] + " does not look like its card " + cards[i]);
        for (const std::string& block : blocks)
            if (!card.empty() && colourDistance(card, groundOf(block)) < 60)
                problems.push_back(block + " looks like the card " + cards[i]);
    }
    return problems;
}

}  // namespace blocklooks
