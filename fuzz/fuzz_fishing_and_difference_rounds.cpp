// Feeds bytes as the round files of the fishing, shape-fishing and spot-the-difference games, as
// a month package brings them. What a reader accepts must be playable: the fish fit the tracks
// or slots with enough right fish to catch, and a difference round has 1 to 100 tap areas and
// its picture names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/fishpaintspot/G36GoFishing/G36Data.h"
#include "games/fishpaintspot/GoFishing/GoFishingData.h"
#include "games/fishpaintspot/Magic/MagicData.h"

namespace {
void expect(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    const engine::ValueMap map = engine::FileUtils::valueMapFromPlistText(text, &ok);

    const gofishing::Round fishing = gofishing::readRound(map);
    if (fishing.fault.empty()) {
        int right = 0, distractors = 0;
        for (const gofishing::FishEntry& fish : fishing.fish) (fish.isError ? distractors : right) += 1;
        expect(fishing.quesCount >= 1 && right >= fishing.quesCount);
        expect(distractors + fishing.quesCount <= gofishing::kTrackCount);
        expect(fishing.combo.size() >= 2);
        for (int shape : fishing.combo) expect(!gofishing::puzName(shape).empty());
    }

    const g36::StageFile shapes = g36::readStageFile(map);
    if (shapes.fault.empty()) {
        expect(shapes.combo.size() >= 2);
        expect(shapes.answerCount >= 0 && shapes.answerCount <= static_cast<int>(shapes.answers.size()));
        expect(shapes.errorCount >= 0 && shapes.errorCount <= static_cast<int>(shapes.errors.size()));
        expect(shapes.answerCount + shapes.errorCount <= g36::kSlotCount);
        expect(shapes.quesCount >= 1 && shapes.quesCount <= shapes.answerCount);
    }

    for (int type = 1; type <= 3; ++type) {
        const magic::RoundFile round = magic::readRoundFile(map, type);
        if (!round.fault.empty()) continue;
        expect(!round.differences.empty() && round.differences.size() <= magic::kMaxDifferences);
        expect(!round.leftPicture.empty() && (type == 3 || !round.rightPicture.empty()));
    }
    return 0;
}
