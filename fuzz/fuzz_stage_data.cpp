// Feeds bytes to the stage map's and the answer-panel games' data readers, as the property
// lists they read from month packages: a stage table ("StageLockList.plist") for a month of
// 0 to 31 stages, and a question bank with the stage keys of one stage. Every lock target must
// come out as a stage of the month or none, and no variant may be read short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "UILayer/StageLayerData.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/arithmetic/AnswerPanel/AnswerPanelData.h"
#include "games/arithmetic/AnswerPanel/BoatQuestion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int stages = data[0] % 32;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    engine::ValueVector table = engine::FileUtils::valueVectorFromPlistText(text);
    std::vector<stagemap::LockEntry> entries = stagemap::readLockList(table, stages);
    if (static_cast<int>(entries.size()) != stages) std::abort();
    std::vector<stagemap::NodeProgress> progress;
    for (const stagemap::LockEntry& entry : entries) {
        for (int target : {entry.starLock, entry.maxStarLock})
            if (target < -1 || target >= stages) std::abort();
        progress.push_back({3, entry.starLock, entry.maxStarLock, entry.week});
    }
    if (stagemap::unlockedNodes(progress, 4).size() != entries.size()) std::abort();

    engine::ValueMap bank = engine::FileUtils::valueMapFromPlistText(text);
    std::map<std::string, std::string> stage;
    for (const auto& [key, value] : bank)
        if (value.getType() == engine::Value::Type::STRING) stage[key] = value.asString();
    answerpanel::StageKeys keys = answerpanel::readStageKeys(stage);
    if (keys.stageNum < 1 || keys.stageNum > answerpanel::kMaxStageNum) std::abort();
    unsigned draw = data[0];
    auto uniform = [&draw](int a, int b) { return a + static_cast<int>((draw = draw * 1103515245u + 12345u) % static_cast<unsigned>(b - a + 1)); };
    for (const auto& entry : bank) {
        std::vector<int> fields;
        int id = std::atoi(entry.first.c_str());
        if (answerpanel::readVariant(bank, id, boatgame::kVariantFields, uniform, fields) == answerpanel::QuestionFault::None &&
            fields.size() < boatgame::kVariantFields)
            std::abort();
        boatgame::Question question;
        std::string fault;
        if (boatgame::questionFromFields(fields, question, fault) && (question.leftCount < 0 || question.leftCount > 12))
            std::abort();
    }
    return 0;
}
