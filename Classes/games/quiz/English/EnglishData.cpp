/*
 * Reads the stage keys and the question file into checked values and supplies the arithmetic for
 * dealing cards. Both readers report trouble as text in `fault` instead of stopping, so the caller
 * must test it before using the rest. A round then takes its card count from pairsInPlay, its
 * places from slotOrder and slotPosition, and its lookup of a tapped card from cardPosition.
 */
#include "games/quiz/English/EnglishData.h"

#include <algorithm>
#include <cstdlib>

#include "BaseLayer.h"

namespace english {
namespace {

int key(const StageDataDic& stage, const char* name) {
    return BaseLayer::stageInt(stage, name, "word-card game");
}

// The list under `name` as strings; false when it is missing or no list.
bool stringList(const engine::ValueMap& file, const char* name, std::vector<std::string>& out) {
    auto it = file.find(name);
    if (it == file.end() || it->second.getType() != engine::Value::Type::VECTOR) return false;
    for (const engine::Value& entry : it->second.asValueVector()) out.push_back(entry.asString());
    return true;
}

}  // namespace

StageKeys readStageKeys(const StageDataDic& stage) {
    StageKeys keys;
    keys.playType = key(stage, "GTpIdx");
    keys.questionSet = key(stage, "GQuestIdx");
    keys.stageCount = key(stage, "StageNum");
    keys.pictureSet = key(stage, "RId");
    if (keys.questionSet != 1 && keys.questionSet != 2)
        keys.fault = "\"GQuestIdx\" " + std::to_string(keys.questionSet) + " is no question set (1 or 2)";
    return keys;
}

std::string questionFile(const std::string& month, int questionSet) {
    return month + "/English/list/1_" + std::to_string(questionSet) + ".plist";
}

Pairs readPairs(const engine::ValueMap& file, int questionSet) {
    Pairs pairs;
    // Names and targets run in parallel: names[i] fills *lists[i], so both arrays must keep the
    // same order.
    const char* names[] = {"picture", "word", "picMusic", "wordMusic"};
    std::vector<std::string>* lists[] = {&pairs.pictures, &pairs.words, &pairs.picMusic, &pairs.wordMusic};
    for (int i = 0; i < 4; ++i) {
        if (!stringList(file, names[i], *lists[i])) {
            pairs.fault = std::string("no list \"") + names[i] + "\"";
            return pairs;
        }
    }
    // The picture count is the yardstick; the other three lists are indexed by the same pair
    // number and must match it.
    std::size_t n = pairs.pictures.size();
    if (n == 0) {
        pairs.fault = "no pairs";
    } else if (pairs.words.size() != n || pairs.picMusic.size() != n || pairs.wordMusic.size() != n) {
        pairs.fault = "lists of different lengths (" + std::to_string(n) + " pictures, " +
                      std::to_string(pairs.words.size()) + " words, " + std::to_string(pairs.picMusic.size()) + " and " +
                      std::to_string(pairs.wordMusic.size()) + " voices)";
    } else if (questionSet == 1 && n != 3 && n != 4 && n != 6) {
        pairs.fault = std::to_string(n) + " pairs: set 1 deals 3, 4 or 6";
    } else if (questionSet == 2 && n < static_cast<std::size_t>(kSetTwoPairs)) {
        pairs.fault = std::to_string(n) + " pairs: set 2 deals 6";
    }
    return pairs;
}

int pairsInPlay(const Pairs& pairs, int questionSet) {
    return questionSet == 2 ? kSetTwoPairs : static_cast<int>(pairs.size());
}

std::vector<int> slotOrder(int n, const std::function<long()>& next) {
    std::vector<int> order;
    if (n <= 0) return order;
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    // The cap of 64 draws per slot ends the loop even if the generator keeps repeating itself; six
    // pairs mean 12 slots and at most 768 draws.
    for (long draws = 0; static_cast<int>(order.size()) < n && draws < 64L * n; ++draws) {
        int value = static_cast<int>(std::labs(next()) % n);
        if (taken[static_cast<std::size_t>(value)]) continue;
        taken[static_cast<std::size_t>(value)] = true;
        order.push_back(value);
    }
    for (int value = 0; value < n; ++value)
        if (!taken[static_cast<std::size_t>(value)]) order.push_back(value);
    return order;
}

engine::Vec2 slotPosition(int pairsInPlay, int slot) {
    switch (pairsInPlay) {
        // With 4 pairs, slot 5 is column 1 of the second row: x = 150 + 250 * 1 = 400, y = 400.
        case 3: return {270.f + 250.f * static_cast<float>(slot % 3), slot < 3 ? 200.f : 400.f};
        case 4: return {150.f + 250.f * static_cast<float>(slot % 4), slot < 4 ? 200.f : 400.f};
        case 6: return {150.f + 250.f * static_cast<float>(slot % 4), slot < 4 ? 100.f : (slot < 8 ? 300.f : 500.f)};
        default: return {0.f, 0.f};
    }
}

std::vector<int> keptPairs(int pairs, int cutStart) {
    std::vector<int> kept;
    // With 8 pairs and cutStart 3, two are removed and 0, 1, 2, 5, 6, 7 stay. A cutStart of at
    // most 5 keeps the whole run inside the file, so exactly six are left.
    int removed = std::max(0, pairs - kSetTwoPairs);
    for (int i = 0; i < pairs; ++i)
        if (i < cutStart || i >= cutStart + removed) kept.push_back(i);
    return kept;
}

int cardPosition(int tag, int pairsInPlay) {
    // With 6 pairs in play, tag 52 gives 2 and tag 102 gives 2 + 6 = 8. This needs tags without
    // gaps and pictures stored before words.
    return tag < kWordTag ? tag - kPictureTag : tag - kWordTag + pairsInPlay;
}

}  // namespace english
