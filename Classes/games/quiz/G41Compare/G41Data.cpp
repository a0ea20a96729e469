/*
 * Turns stage data into checked keys and supplies the random orders, picture layouts and answer
 * rule of the comparing game. Questions 1 to 3 show three pictures and 4 to 6 show four, and the
 * groups, layouts and answer rule all follow this split.
 */
#include "games/quiz/G41Compare/G41Data.h"

#include <algorithm>

#include "BaseLayer.h"

namespace g41 {
namespace {

int key(const StageDataDic& stage, const char* name) {
    return BaseLayer::stageInt(stage, name, "comparing game");
}

}  // namespace

StageKeys readStageKeys(const StageDataDic& stage) {
    StageKeys keys;
    keys.playType = key(stage, "GTpIdx");
    keys.questionGroup = key(stage, "GQuestIdx");
    keys.roundTotal = key(stage, "StageNum");
    keys.pictureSet = key(stage, "RId");
    keys.teaching = key(stage, "Teach") != 0;
    // Faults are returned as text in `fault` instead of stopping here, so callers must look at it
    // before using the keys; a bad group hides a bad round total.
    if (keys.questionGroup < 1 || keys.questionGroup > 3)
        keys.fault = "\"GQuestIdx\" " + std::to_string(keys.questionGroup) + " is no question group (1..3)";
    else if (keys.roundTotal < 1 || keys.roundTotal > 3)
        keys.fault = "\"StageNum\" " + std::to_string(keys.roundTotal) +
                     " rounds: a set has three questions and three characters";
    return keys;
}

std::vector<int> questionList(int group, const RandomBelow& random) {
    std::vector<int> list;
    if (group == 1) list = {1, 2, 3};
    if (group == 2) list = {4, 5, 6};
    if (group == 3) list = {1, 2, 3, 4, 5, 6};
    BaseLayer::shuffle(list, random);
    // Group 3 shuffles and drops one entry three times, 6 to 5 to 4 to 3, so each group yields
    // three different questions.
    if (group == 3) {
        for (int i = 0; i < 3; ++i) {
            BaseLayer::shuffle(list, random);
            list.pop_back();
        }
    }
    return list;
}

std::vector<int> characterOrder(const RandomBelow& random) {
    std::vector<int> order{1, 2, 3};
    BaseLayer::shuffle(order, random);
    return order;
}

int pictureCount(int question) {
    return question >= 4 ? 4 : 3;
}

const PictureLayout& pictureLayout(int question) {
    static const PictureLayout kLayouts[kQuestionCount] = {
        {{0.5f, 0.f}, {{450, 240}, {660, 237}, {173, 227}}},
        {{0.5f, 0.5f}, {{164, 348}, {375, 353}, {617, 355}}},
        {{0.5f, 0.f}, {{207, 303}, {405, 303}, {601, 303}}},
        {{1.f, 0.5f}, {{483, 67}, {481, 449}, {478, 198}, {477, 320}}},
        {{0.5f, 0.f}, {{80, 199}, {253, 201}, {410, 203}, {681, 195}}},
        {{0.5f, 0.5f}, {{272, 348}, {132, 339}, {640, 366}, {444, 358}}},
    };
    // Numbers outside the range take the nearest layout: question 0 uses the first.
    return kLayouts[std::clamp(question, 1, kQuestionCount) - 1];
}

CharacterPlace characterPlace(int character, float width) {
    switch (character) {
        case 1: return {0.6f, {width - 150.f, -90.f}};
        case 2: return {0.8f, {width - 150.f, -80.f}};
        default: return {0.7f, {width - 150.f, 50.f}};
    }
}

bool isRightPicture(int question, int tag, int right) {
    if (tag == right) return true;
    // Questions 1 to 3 also accept tag 2 when `right` is 4: (2, 2, 4) is right, (5, 2, 4) is not.
    return question >= 1 && question <= 3 && tag == 2 && right == 4;
}

}  // namespace g41
