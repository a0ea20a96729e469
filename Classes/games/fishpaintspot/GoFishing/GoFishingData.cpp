/*
 * Turns the stage keys and round files into checked structs and works out the geometry of tracks
 * and tap areas, with no scene object involved. readStageKeys and readRound do not stop the game
 * on bad data: they return what they have read with a reason in fault, so a caller has to look at
 * fault before it uses the other fields. roundFault holds the count rules by itself, because
 * readRound applies them and the layer applies them again to the fish whose pictures loaded.
 */
#include "games/fishpaintspot/GoFishing/GoFishingData.h"

#include <cstdlib>

#include "BaseLayer.h"
#include "Utilities/Utilities.h"

namespace gofishing {

StageKeys readStageKeys(const StageDataDic& stage) {
    StageKeys keys;
    keys.stageNum = BaseLayer::stageInt(stage, "StageNum", "fishing game");
    keys.picSet = BaseLayer::stageInt(stage, "RId", "fishing game");
    keys.teach = BaseLayer::stageInt(stage, "Teach", "fishing game") != 0;
    // A missing key leaves no ids, which the check below reports, since at least one round is
    // played.
    auto it = stage.find("GQuestIdx");
    if (it != stage.end())
        for (const std::string& id : split(it->second, "_"))
            if (!id.empty()) keys.questIds.push_back(id);
    const int rounds = roundsToPlay(keys.stageNum);
    if (keys.stageNum > kMaxRounds)
        keys.fault = "\"StageNum\" " + std::to_string(keys.stageNum) + " is past the three rounds the score table has";
    else if (static_cast<int>(keys.questIds.size()) < rounds)
        keys.fault = "\"GQuestIdx\" names " + std::to_string(keys.questIds.size()) + " round files for " +
                     std::to_string(rounds) + " rounds";
    return keys;
}

int roundsToPlay(int stageNum) {
    return stageNum < 1 ? 1 : stageNum;
}

namespace {
const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

Round readRound(const engine::ValueMap& file) {
    Round round;
    const engine::Value* count = find(file, "quesCount");
    const engine::Value* combo = find(file, "comboType");
    const engine::Value* fish = find(file, "fishArr");
    if (!count || !combo || !fish || fish->getType() != engine::Value::Type::VECTOR) {
        round.fault = "the round file lacks \"quesCount\", \"comboType\" or \"fishArr\"";
        return round;
    }
    // Text that is no number reads as 0, which roundFault turns down.
    round.quesCount = std::atoi(count->asString().c_str());
    for (const std::string& piece : split(combo->asString(), ",")) {
        if (piece.empty()) continue;
        const int shape = std::atoi(piece.c_str());
        if (shape < 1 || shape > kShapeCount) {
            round.fault = "\"comboType\" holds " + piece + ", no shape number 1..5";
            return round;
        }
        round.combo.push_back(shape);
    }
    if (round.combo.size() < 2) {
        round.fault = "\"comboType\" names fewer than two shapes";
        return round;
    }
    int right = 0, distractors = 0;
    for (const engine::Value& entry : fish->asValueVector()) {
        if (entry.getType() != engine::Value::Type::MAP) {
            round.fault = "a \"fishArr\" entry is no dictionary";
            return round;
        }
        const engine::ValueMap& map = entry.asValueMap();
        const engine::Value* name = find(map, "fileName");
        if (!name || name->asString().empty()) {
            round.fault = "a \"fishArr\" entry has no \"fileName\"";
            return round;
        }
        // The key's presence alone marks a distractor, whatever its value.
        FishEntry f{name->asString(), map.count("isErrorFish") > 0};
        (f.isError ? distractors : right) += 1;
        round.fish.push_back(f);
    }
    round.fault = roundFault(round.quesCount, right, distractors);
    return round;
}

std::string roundFault(int quesCount, int rightFish, int distractors) {
    if (quesCount < 1) return "\"quesCount\" " + std::to_string(quesCount) + " asks for no fish";
    if (rightFish < quesCount)
        return std::to_string(rightFish) + " right fish for " + std::to_string(quesCount) + " asked";
    // Spare right fish do not count, since only quesCount of them swim: with 2 asked, 4
    // distractors fill the 6 tracks and a fifth is a fault.
    if (distractors + quesCount > kTrackCount)
        return std::to_string(distractors + quesCount) + " fish for " + std::to_string(kTrackCount) + " tracks";
    return {};
}

std::string puzName(int n) {
    if (n < 1 || n > kShapeCount) return {};
    return "g36_p1_image_shape_" + std::to_string(n) + ".png";
}

// Starts lie 0.3 of the width outside the area. In 1024 by 640, track 0 runs from x = -307.2 to
// 358.4 and track 3 from 1331.2 to 665.6, both at y = 256.
Track track(int index, const engine::Size& logic) {
    static const struct {
        float startX, endX, y;
    } kTracks[kTrackCount] = {
        {-0.3f, 0.35f, 0.4f}, {-0.3f, 0.25f, 0.25f}, {-0.3f, 0.35f, 0.1f},
        {1.3f, 0.65f, 0.4f},  {1.3f, 0.75f, 0.25f},  {1.3f, 0.65f, 0.1f},
    };
    const auto& t = kTracks[index < 0 ? 0 : index % kTrackCount];
    const float W = logic.width, H = logic.height;
    return {engine::Vec2(t.startX * W, t.y * H), engine::Vec2(t.endX * W, t.y * H), index < 3 ? 0 : 1};
}

// The area reaches 0.1 of the width to the left and 0.05 to the right: in 1024 by 640 a fish at
// (500, 200) takes taps from x 397.6 to 551.2 and y 168 to 232.
engine::Rect fishTapArea(const engine::Vec2& world, const engine::Size& logic) {
    return engine::Rect(world.x - 0.1f * logic.width, world.y - 0.05f * logic.height, 0.15f * logic.width,
                        0.1f * logic.height);
}

}  // namespace gofishing
