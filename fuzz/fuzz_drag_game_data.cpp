// Feeds bytes to the stage and round readers of the drag-and-place games, as the property lists
// a month package brings: story order boards, cake stages, second-cake stages and Ferris wheel
// rounds. Besides not crashing, what a reader accepts must be playable: frames and pictures
// within their places, pieces within the table, laws and empty baskets within the wheel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "games/placing/CakeMania/CakeManiaData.h"
#include "games/placing/CakeMania2/CakeMania2Data.h"
#include "games/placing/EventOder/EventOderData.h"
#include "games/placing/FerrisWheel/FerrisWheelData.h"

namespace {

void expect(bool holds) {
    if (!holds) std::abort();
}

void storyBoard(const engine::ValueMap& file) {
    eventoder::Stage stage;
    std::string why;
    if (!eventoder::readStage(file, stage, why)) return;
    expect(stage.imageCount == 4 || stage.imageCount == 5);
    expect(stage.questionCount >= 1 && stage.questionCount <= stage.imageCount);
    expect(static_cast<int>(stage.images.size()) >= stage.imageCount);
}

void cake(const engine::ValueMap& file) {
    cakemania::Stage stage;
    std::string why;
    if (!cakemania::readStage(file, stage, why)) return;
    expect(!stage.questionImage.empty() && !stage.answerImage.empty());
    expect(static_cast<int>(stage.wrongImages.size()) + 1 <= cakemania::kPlaces);
}

void secondCake(const engine::ValueMap& file) {
    cakemania2::Stage stage;
    std::string why;
    if (!cakemania2::readStage(file, stage, why)) return;
    expect(static_cast<int>(stage.pieces.size()) >= cakemania2::kTablePlaces);
    expect(stage.answerCount <= cakemania2::kTablePlaces);
}

void wheelRound(const engine::ValueMap& file, int playType, bool teaching) {
    ferriswheel::Round round;
    std::string why;
    if (!ferriswheel::readRound(file, playType, teaching, round, why)) return;
    expect(round.kinds >= 2 && round.kinds <= 4);
    expect(!round.law.empty() && !round.emptyPositions.empty());
    for (int v : round.law) expect(v >= 0 && v < round.kinds);
    for (int p : round.emptyPositions) expect(p >= 0 && p < ferriswheel::kBaskets);
    if (ferriswheel::hasHint(playType)) expect(round.law.size() <= 4);
    engine::Vec2 place;
    for (int k = 0; k < round.kinds; ++k) expect(ferriswheel::trayPlace(playType, round.kinds, k, {1024, 640}, place));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // First byte: which reader, and the play type and teaching flag it is given.
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const engine::ValueMap file = engine::FileUtils::valueMapFromPlistText(text);
    switch (mode % 4) {
        case 0: storyBoard(file); break;
        case 1: cake(file); break;
        case 2: secondCake(file); break;
        default: wheelRound(file, 1 + (mode >> 2) % 4, (mode & 0x80) != 0); break;
    }
    return 0;
}
