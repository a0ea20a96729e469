/*
 * Turns the text of a round and of its stage files into checked numbers and screen positions,
 * keeping no state between calls. readStageKeys gives the ids and counts for a whole round,
 * readStage then vets one board at a time, and framePlaces and listPlaces supply the coordinates
 * for it. A board that readStage accepts has a frame layout, a picture for each frame and a list
 * place for each picture left over, so code that builds it can index by these counts.
 */
#include "games/placing/EventOder/EventOderData.h"

#include <cstdlib>

#include "BaseLayer.h"
#include "Utilities/Utilities.h"

namespace eventoder {
namespace {
constexpr const char* kGame = "story order game";

int decimal(const engine::Value& value) {
    // Text that does not start with a number reads as 0, which readStage refuses for both of its
    // counts.
    return std::atoi(value.asString().c_str());
}
}  // namespace

StageKeys readStageKeys(const std::map<std::string, std::string>& stage) {
    StageKeys keys;
    keys.stageCount = BaseLayer::stageInt(stage, "StageNum", kGame);
    keys.picSetId = BaseLayer::stageInt(stage, "RId", kGame);
    auto ids = stage.find("GQuestIdx");
    keys.stageIds = split(ids == stage.end() ? std::string() : ids->second, "_");
    return keys;
}

int stagesToPlay(int stageCount) {
    return stageCount < 1 ? 1 : stageCount;
}

bool readStage(const engine::ValueMap& file, Stage& out, std::string& why) {
    // Starts from an empty stage because the pictures are appended below; a reused `out` would
    // otherwise keep those of the board before.
    out = Stage();
    auto count = file.find("ImageCount");
    auto questions = file.find("questionCount");
    auto images = file.find("ImageArr");
    if (count == file.end() || questions == file.end() || images == file.end() ||
        images->second.getType() != engine::Value::Type::VECTOR) {
        why = "the stage file lacks \"ImageCount\", \"questionCount\" or the list \"ImageArr\"";
        return false;
    }
    out.imageCount = decimal(count->second);
    out.questionCount = decimal(questions->second);
    for (const engine::Value& name : images->second.asValueVector()) out.images.push_back(name.asString());
    const int frames = out.imageCount;
    if (frames != 4 && frames != 5) {
        why = "\"ImageCount\" " + std::to_string(frames) + " has no board (4 or 5 frames)";
    } else if (out.questionCount < 1 || out.questionCount > frames) {
        why = "\"questionCount\" " + std::to_string(out.questionCount) + " is outside 1.." + std::to_string(frames);
    } else if (static_cast<int>(out.images.size()) < frames) {
        why = "\"ImageArr\" holds " + std::to_string(out.images.size()) + " pictures for " + std::to_string(frames) +
              " frames";
    } else if (static_cast<int>(out.images.size()) - (frames - out.questionCount) > kListPlaces) {
        // Pictures beyond the frame count go to the list too. With 5 frames and questionCount 3,
        // two pictures are placed beforehand, so 26 pictures leave 24 for the list and pass, while
        // 27 are refused.
        why = "\"ImageArr\" puts more pictures in the list than its " + std::to_string(kListPlaces) + " places";
    } else {
        return true;
    }
    return false;
}

std::vector<engine::Vec2> framePlaces(int imageCount, const engine::Size& logic, float h) {
    const float w = logic.width, H = logic.height;
    // The rows lie 1.2 h apart around the middle of the height, which leaves 0.2 h between frames
    // h high.
    if (imageCount == 4)
        return {{0.15f * w, 0.5f * H + 0.6f * h},
                {0.5f * w, 0.5f * H + 0.6f * h},
                {0.15f * w, 0.5f * H - 0.6f * h},
                {0.5f * w, 0.5f * H - 0.6f * h}};
    if (imageCount == 5)
        return {{0.15f * w, 0.55f * H + 0.5f * h},
                {0.5f * w, 0.55f * H + 0.5f * h},
                {0.15f * w, 0.1f * H + 0.5f * h},
                {0.5f * w, 0.1f * H + 0.5f * h},
                {0.325f * w, 0.3f * H + 0.5f * h}};
    return {};
}

std::vector<engine::Vec2> listPlaces(float listX, const engine::Size& logic) {
    std::vector<engine::Vec2> places(kListPlaces, engine::Vec2(0.85f * logic.width, -0.5f * logic.height));
    places[0] = engine::Vec2(listX, 0.75f * logic.height);
    places[1] = engine::Vec2(listX, 0.5f * logic.height);
    places[2] = engine::Vec2(listX, 0.25f * logic.height);
    return places;
}

}  // namespace eventoder
