/*
 * Turns the round's text settings and the stage files into checked numbers and lists, and works
 * out where fish stand and where a tap takes them. Bad data is reported through a fault string in
 * the returned struct, so a caller must look at it before using the other fields. The functions
 * keep no state between calls.
 */
#include "games/fishpaintspot/G36GoFishing/G36Data.h"

#include <cstdlib>

#include "BaseLayer.h"
#include "Utilities/Utilities.h"

namespace g36 {

// Empty pieces are dropped, so "4__9" gives two ids and a fault, while more than three ids are
// accepted. Text that is not a number still counts as an id, because atoi turns it into 0.
StageKeys readStageKeys(const StageDataDic& stage) {
    StageKeys keys;
    auto it = stage.find("GQuestIdx");
    if (it != stage.end())
        for (const std::string& piece : split(it->second, "_"))
            if (!piece.empty()) keys.questIds.push_back(std::atoi(piece.c_str()));
    keys.picSet = BaseLayer::stageInt(stage, "RId", "shape-fishing game");
    keys.teach = BaseLayer::stageInt(stage, "Teach", "shape-fishing game") != 0;
    if (static_cast<int>(keys.questIds.size()) < kStageCount)
        keys.fault = "\"GQuestIdx\" names " + std::to_string(keys.questIds.size()) + " stage files for " +
                     std::to_string(kStageCount) + " stages";
    return keys;
}

namespace {
std::vector<std::string> list(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& piece : split(text, ","))
        if (!piece.empty()) out.push_back(piece);
    return out;
}
}  // namespace

StageFile readStageFile(const engine::ValueMap& file) {
    StageFile stage;
    // Each key is tested before the at() calls below, so an empty map ends here with a fault on
    // "comboType".
    for (const char* key : {"comboType", "answerCount", "answerArr", "errorCount", "errorArr", "quesCount"})
        if (!file.count(key)) {
            stage.fault = std::string("the stage file has no \"") + key + "\"";
            return stage;
        }
    auto text = [&file](const char* key) { return file.at(key).asString(); };
    stage.combo = list(text("comboType"));
    stage.answers = list(text("answerArr"));
    stage.errors = list(text("errorArr"));
    stage.answerCount = std::atoi(text("answerCount").c_str());
    stage.errorCount = std::atoi(text("errorCount").c_str());
    stage.quesCount = std::atoi(text("quesCount").c_str());
    // The first failing check gives the fault. A list may be longer than its count but not
    // shorter, which lets a caller index it up to the count.
    if (stage.combo.size() < 2)
        stage.fault = "\"comboType\" names fewer than two shapes";
    else if (stage.answerCount < 0 || stage.answerCount > static_cast<int>(stage.answers.size()))
        stage.fault = "\"answerArr\" is shorter than \"answerCount\" " + std::to_string(stage.answerCount);
    else if (stage.errorCount < 0 || stage.errorCount > static_cast<int>(stage.errors.size()))
        stage.fault = "\"errorArr\" is shorter than \"errorCount\" " + std::to_string(stage.errorCount);
    else if (stage.answerCount + stage.errorCount > kSlotCount)
        stage.fault = std::to_string(stage.answerCount + stage.errorCount) + " fish for " +
                      std::to_string(kSlotCount) + " slots";
    else
        stage.fault = fishFault(stage.quesCount, stage.answerCount);
    return stage;
}

// With quesCount 3, a stage file promising 3 right fish passes, but the later check fails if one
// picture did not load and 2 are left.
std::string fishFault(int quesCount, int rightFish) {
    if (quesCount < 1) return "\"quesCount\" " + std::to_string(quesCount) + " asks for no fish";
    if (quesCount > rightFish)
        return std::to_string(rightFish) + " right fish for " + std::to_string(quesCount) + " to catch";
    return {};
}

engine::Vec2 slot(int k, const engine::Size& logic) {
    static const float kSlots[kSlotCount][2] = {{0.12f, 0.26f}, {0.34f, 0.26f}, {0.57f, 0.26f}, {0.79f, 0.26f},
                                                 {0.22f, 0.52f}, {0.45f, 0.52f}, {0.88f, 0.52f}};
    // A negative k takes slot 0 and k above 6 wraps round. Slot 4 on 1024 x 640 is (225.28,
    // 332.8).
    const auto& s = kSlots[k < 0 ? 0 : k % kSlotCount];
    return engine::Vec2(s[0] * logic.width, s[1] * logic.height);
}

engine::Rect fishHitRect(const engine::Vec2& world, const engine::Size& box) {
    // The whole fish as it is shown: a smaller box lower down let a finger on the fish miss.
    return engine::Rect(world.x - 0.5f * box.width, world.y - 0.5f * box.height, box.width, box.height);
}

}  // namespace g36
