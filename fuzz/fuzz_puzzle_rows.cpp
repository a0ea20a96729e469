// Feeds bytes to the stage and round readers of the puzzle and falling-row games and the answer
// box, as the property lists a month package brings: the two shape puzzles' stage files, the
// bubble row's and star elimination's round files, and the answer box's stage files. Besides not
// crashing, what a reader accepts must be playable: pieces within the list's places, three pairs
// to draw, kinds within range, answers within the shapes, and the star bar's score rising.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/puzzles/BlockRows/BlockRowsData.h"
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"
#include "games/puzzles/Trice/TriceData.h"

namespace {

void expect(bool holds) {
    if (!holds) std::abort();
}

void puzzles(const engine::ValueMap& file) {
    puzzlespots::StageFile shape = puzzlespots::readShapeStage(file);
    if (shape.fault.empty()) {
        expect(!shape.spots.empty());
        for (const auto& spot : shape.spots) expect(spot.type >= 1 && spot.type <= puzzlespots::kTrayTypes);
    }
    puzzlespots::StageFile story = puzzlespots::readStoryStage(file);
    if (story.fault.empty()) {
        expect(!story.spots.empty() && story.spots.size() <= static_cast<size_t>(puzzlespots::kListPlaces));
        if (story.sucImage == "1") expect(story.figurePath.size() >= 2 && story.figureTimes.size() == story.figurePath.size());
    }
}

void rows(const engine::ValueMap& file) {
    blockrows::RoundFile bubbles = blockrows::readBubbleRound(file);
    if (bubbles.fault.empty()) {
        expect(bubbles.leftName.size() >= 3 && bubbles.rightName.size() == bubbles.leftName.size());
        expect(bubbles.leftMusic.size() == bubbles.leftName.size());
        expect(bubbles.appearNum.size() >= static_cast<size_t>(blockrows::kWaves) && !bubbles.answer.empty());
    }
    blockrows::RoundFile stars = blockrows::readStarRound(file);
    if (!stars.fault.empty()) return;
    const int kinds = static_cast<int>(stars.leftName.size());
    expect(kinds >= 2 && kinds <= 4 && stars.rightName.size() >= stars.leftName.size());
    for (int kind : stars.answer) expect(kind >= 1 && kind <= kinds);
    const int total = blockrows::rowTotal(stars.appearNum);
    expect(total > 0);
    int last = 0;
    for (int cleared = 0; cleared <= total; ++cleared) {
        const int score = blockrows::starScore(cleared, total);
        expect(score >= last && score <= 100);
        last = score;
    }
    expect(last == 100);
}

void answerBox(const engine::ValueMap& file) {
    trice::Stage stage = trice::readStage(file);
    if (!stage.fault.empty()) return;
    expect(stage.maxPuzCount >= 1 && static_cast<size_t>(stage.maxPuzCount) <= stage.needTypes.size());
    expect(stage.needTypes.size() + stage.errorTypes.size() <= static_cast<size_t>(trice::kPlaces));
    for (int type : stage.needTypes) expect(type >= 0 && static_cast<size_t>(type) < stage.names.size());
    for (int type : stage.errorTypes) expect(type >= 0 && static_cast<size_t>(type) < stage.names.size());
    expect(trice::answerSlots(stage.maxPuzCount, 409, 224).size() == static_cast<size_t>(stage.maxPuzCount));
    expect(trice::wrongAnswers(stage.needTypes, stage.needTypes).empty());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // First byte: which readers.
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const engine::ValueMap file = engine::FileUtils::valueMapFromPlistText(text);
    switch (mode % 3) {
        case 0: puzzles(file); break;
        case 1: rows(file); break;
        default: answerBox(file); break;
    }
    return 0;
}
