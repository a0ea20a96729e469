/*
 * Turns the stage's text keys into a round that can be played, step by step: the keys are checked,
 * question ids are drawn, type, level, round and id choose a file, and its contents become
 * differences and picture names. Nothing here keeps state; the random source comes in as a
 * function, so a caller can make the draw repeatable. Problems come back as text, with an empty
 * string meaning none, and the caller has to look at it before using the rest of the result. The
 * last two functions serve the running round, with its time bar and panel area.
 */
#include "games/fishpaintspot/Magic/MagicData.h"

#include <cstdio>
#include <cstdlib>

#include "BaseLayer.h"

namespace magic {

StageKeys readStageKeys(const StageDataDic& stage) {
    StageKeys keys;
    keys.gameType = BaseLayer::stageInt(stage, "GTpIdx", "spot-the-difference game");
    keys.level = BaseLayer::stageInt(stage, "GQuestIdx", "spot-the-difference game");
    keys.stageNum = BaseLayer::stageInt(stage, "StageNum", "spot-the-difference game");
    keys.picSet = BaseLayer::stageInt(stage, "RId", "spot-the-difference game");
    keys.teach = BaseLayer::stageInt(stage, "Teach", "spot-the-difference game") != 0;
    // Only one fault is reported, the play type first: type 4 with level 0 names the 4. stageNum
    // and picSet are passed on without a range check.
    if (keys.gameType < 1 || keys.gameType > 3)
        keys.fault = "\"GTpIdx\" " + std::to_string(keys.gameType) + " is no play type (1..3)";
    else if (keys.level < 1 || keys.level > 3)
        keys.fault = "\"GQuestIdx\" " + std::to_string(keys.level) + " is no level (1..3)";
    return keys;
}

// For k = 5 and draws 2, 2, 0, 1 the result is 2, 3, 0, 4: after the first draw the list is 0, 1,
// 3, 4, so the same index now means 3. A k below 4 gives only k numbers, and 0 or less gives none.
std::vector<int> drawQuestions(int k, const Draw& draw) {
    std::vector<int> left;
    for (int v = 0; v < k; ++v) left.push_back(v);
    std::vector<int> drawn;
    for (int i = 0; i < 4 && !left.empty(); ++i) {
        int at = draw(static_cast<int>(left.size()));
        // An index out of range falls back to the first value left, which keeps the access and the
        // erase below valid.
        if (at < 0 || at >= static_cast<int>(left.size())) at = 0;
        drawn.push_back(left[static_cast<std::size_t>(at)]);
        left.erase(left.begin() + at);
    }
    return drawn;
}

std::string roundFilePath(const std::string& month, int gameType, int level, bool teaching, int round, int question) {
    int number = 0;
    if (teaching) {
        // The teaching file depends on the type alone; level, round and question are ignored.
        return month + "/Magic/Plist/0_" + std::to_string(gameType) + ".plist";
    } else if (gameType == 3 && level == 2) {
        // Rounds 1 to 3 give files 5 to 7, and the question id plays no part. This case has to be
        // tested before the general one for type 3.
        number = round + 4;
    } else if (gameType == 3) {
        number = question + 1;
    } else {
        // Each level has a block of four files: question 2 at level 3 gives 2 + 1 + 8 = 11.
        number = question + 1 + 4 * (level - 1);
    }
    return month + "/Magic/Plist/" + std::to_string(gameType) + "_" + std::to_string(number) + ".plist";
}

namespace {
// Looks a key up without inserting it; the pointer is good only as long as the map is.
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

// Stops at the first fault, so a faulty result may already hold some differences.
RoundFile readRoundFile(const engine::ValueMap& file, int gameType) {
    RoundFile round;
    const engine::Value* location = find(file, "location");
    const engine::Value* picture = find(file, "picture");
    if (!location || location->getType() != engine::Value::Type::VECTOR || location->asValueVector().empty()) {
        round.fault = "the round file has no differences in \"location\"";
        return round;
    }
    // Exactly kMaxDifferences entries still pass.
    if (location->asValueVector().size() > static_cast<std::size_t>(kMaxDifferences)) {
        round.fault = "the round file has " + std::to_string(location->asValueVector().size()) +
                      " differences, more than " + std::to_string(kMaxDifferences);
        return round;
    }
    for (const engine::Value& entry : location->asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) {
            round.fault = "a \"location\" entry is no dictionary";
            return round;
        }
        const engine::ValueMap& map = entry.asValueMap();
        const engine::Value* x = find(map, "x");
        const engine::Value* y = find(map, "y");
        if (!x || !y) {
            round.fault = "a \"location\" entry lacks \"x\" or \"y\"";
            return round;
        }
        round.differences.push_back({x->asInt(), y->asInt()});
    }
    // The order of the tests matters: front() may be called only once the list is known not to be
    // empty.
    if (!picture || picture->getType() != engine::Value::Type::VECTOR || picture->asValueVector().empty() ||
        picture->asValueVector().front().getType() != engine::Value::Type::MAP) {
        round.fault = "the round file has no \"picture\" entry";
        return round;
    }
    const engine::ValueMap& names = picture->asValueVector().front().asValueMap();
    // A missing name stays empty here and is caught by the one check below.
    if (const engine::Value* left = find(names, "leftPicture")) round.leftPicture = left->asString();
    if (const engine::Value* right = find(names, "rightPicture")) round.rightPicture = right->asString();
    if (round.leftPicture.empty() || (gameType != 3 && round.rightPicture.empty()))
        round.fault = "the round file's \"picture\" entry lacks a picture name";
    return round;
}

std::string differenceOutside(const std::vector<Difference>& differences, engine::Size picture) {
    for (const Difference& d : differences) {
        const float x = static_cast<float>(d.x), y = static_cast<float>(d.y);
        // The edges count as inside: on a 600 x 400 picture (600, 400) passes and (601, 10) is
        // reported.
        if (x >= 0.f && y >= 0.f && x <= picture.width && y <= picture.height) continue;
        char text[160];
        std::snprintf(text, sizeof text, "the difference at (%d, %d) lies outside the %.0f x %.0f picture", d.x, d.y,
                      static_cast<double>(picture.width), static_cast<double>(picture.height));
        return text;
    }
    return "";
}

std::string picturePath(const std::string& month, const std::string& name) {
    return month + "/Magic/Picture/" + name;
}

float tick(float timeLeft, bool solved) {
    if (solved || !(timeLeft > 0.f)) return timeLeft;
    // The last tick may end just below zero, 0.05 becoming about -0.03, after which the value
    // stays put. A full bar lasts about 1250 ticks, or 250 s.
    return static_cast<float>(static_cast<double>(timeLeft) - kTickFall);
}

engine::Rect panelRect(const engine::Vec2& position, const engine::Size& contentSize) {
    // A quarter of the content size on each side of the centre makes the half-size panel: 400 x
    // 200 at (300, 200) gives origin (200, 150) and size 200 x 100.
    return engine::Rect(position.x - contentSize.width / 4, position.y - contentSize.height / 4, contentSize.width / 2,
                        contentSize.height / 2);
}

}  // namespace magic
