// Feeds bytes to the round and question readers of every built game, as the property lists a
// month package brings: the choice games' stage keys and round files (eggs, up or down, inside
// or outside, the queue), and the answer-panel games' question banks (number splitting,
// addition, subtraction). Besides not crashing, what a reader accepts must be playable: counts
// within their places, and a panel showing the right value at its place only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "games/arithmetic/AnswerPanel/AnswerPanelData.h"
#include "games/choice/BigChoice/BigChoiceData.h"
#include "games/choice/ChoiceFrame/ChoiceData.h"
#include "games/arithmetic/G28Resolve/G28Data.h"
#include "games/arithmetic/G31Addition/G31Data.h"
#include "games/arithmetic/G32Subtraction/G32Data.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideData.h"
#include "games/choice/MakeEggs/MakeEggsData.h"
#include "games/choice/UpAndDown/UpAndDownData.h"

namespace {

void expect(bool holds) {
    if (!holds) std::abort();
}

void choiceRound(const engine::ValueMap& file, int playType, int round, bool teaching) {
    std::map<std::string, std::string> stage;
    for (const auto& [key, value] : file)
        if (value.getType() == engine::Value::Type::STRING) stage[key] = value.asString();
    choice::StageKeys keys;
    std::string why;
    if (choice::readStageKeys(stage, keys, why)) expect(keys.playType == 1 || keys.playType == 2);
    choice::RoundData data;
    if (!choice::readRoundData(file, data, why) || !choice::checkRoundBasics(data, playType, why)) return;
    // The egg and up-or-down rules on what the frame accepted: an accepted row fits its places.
    const int places = teaching ? makeeggs::kTeachingPlaces : makeeggs::kScoredPlaces;
    if (makeeggs::checkRound(data, {playType, round, round % 2, teaching, {0, 2, 1}}, why))
        expect(data.animal[0] >= 1 && data.animal[0] <= places);
    if (upanddown::checkRound(data, {playType, round, round % 2, 3, teaching}, why))
        expect(data.animal[0] == upanddown::kRows);
}

void queueRound(const engine::ValueMap& file, int playType, int questionType) {
    QueueRound round;
    std::string why;
    if (!bigchoice::readRound(file, round, why)) return;
    for (int row : round.rows) expect(row >= 0 && row <= bigchoice::kMaxRow);
    if (bigchoice::checkWay(round, playType, questionType, why)) {
        expect(playType == 1 || playType == 2);
        if (playType == 1) expect(bigchoice::rightTag(round) >= 0);
    }
}

void insideOutsideRound(const engine::ValueMap& file, int playType, bool teaching) {
    InsideOutsideRound round;
    std::string why;
    if (!insideoutside::readRound(file, playType, teaching, round, why)) return;
    expect(round.insideCount() <= insideoutside::kPlaces && round.outsideCount() <= insideoutside::kPlaces);
}

// The panel of a question: the right value at its place, and nowhere else.
void panel(const std::vector<int>& wrong, int right, int at) {
    std::vector<int> values = answerpanel::panelValues(wrong, right, at, [](int n) { return n - 1; }, 0);
    for (std::size_t i = 0; i < values.size(); ++i) expect((values[i] == right) == (static_cast<int>(i) == at));
}

void questions(const engine::ValueMap& bank, uint8_t mode) {
    unsigned draw = mode;
    auto uniform = [&draw](int a, int b) {
        return a + static_cast<int>((draw = draw * 1103515245u + 12345u) % static_cast<unsigned>(b - a + 1));
    };
    const int at = mode % 4;
    for (const auto& entry : bank) {
        std::vector<int> fields;
        const int id = std::atoi(entry.first.c_str());
        if (answerpanel::readVariant(bank, id, 6, uniform, fields) != answerpanel::QuestionFault::None) continue;
        std::string why;
        std::vector<std::string> notes;
        g28::Question split;
        if (g28::readQuestion(fields, split, why, notes)) {
            expect(split.whole == split.left + split.right);
            panel(split.rightChoices, split.right, at);
        }
        boatgame::Question sum;
        if (g31::questionFromFields(fields, id, sum, why)) {
            expect(sum.sumCount == sum.leftCount + sum.rightCount);
            panel(sum.sumChoices, sum.sumCount, at);
        }
        g32::Question difference;
        if (g32::questionFromFields(fields, id, difference, why)) {
            expect(difference.difference >= 0 && difference.totalCount <= g32::kMaxAnimals);
            panel(difference.answers, difference.difference, at);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // First byte: which reader, and the play type, question type and teaching flag it is given.
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const engine::ValueMap file = engine::FileUtils::valueMapFromPlistText(text);
    const int playType = (mode >> 2) % 4;
    const int questionType = (mode >> 4) % 4;
    switch (mode % 4) {
        case 0: choiceRound(file, playType, questionType, (mode & 0x80) != 0); break;
        case 1: queueRound(file, playType, questionType); break;
        case 2: insideOutsideRound(file, playType, (mode & 0x80) != 0); break;
        default: questions(file, mode); break;
    }
    return 0;
}
