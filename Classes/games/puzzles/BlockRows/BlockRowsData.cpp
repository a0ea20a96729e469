/*
 * Turns a parsed round dictionary into a RoundFile and works out file numbers, row totals and star
 * scores from plain numbers. Both readers fetch the raw arrays first, convert them to text or
 * integers, then check lengths and ranges, stopping at the first problem with its reason in
 * `fault`. Nothing here keeps state between calls, so a result depends on the arguments alone.
 */
#include "games/puzzles/BlockRows/BlockRowsData.h"

#include <cstdlib>

namespace blockrows {
namespace {

/// The array under `key`, or false (and the fault) when the key is missing or no array.
bool readArray(const engine::ValueMap& root, const char* key, engine::ValueVector& out, std::string& fault) {
    // The readers join these calls with ||, so the fault names the first bad key and later keys
    // are not looked at.
    auto it = root.find(key);
    if (it == root.end() || it->second.getType() != engine::Value::Type::VECTOR) {
        fault = std::string("the round file has no \"") + key + "\" array";
        return false;
    }
    out = it->second.asValueVector();
    return true;
}

std::vector<std::string> texts(const engine::ValueVector& list) {
    std::vector<std::string> out;
    for (const engine::Value& v : list) out.push_back(v.asString());
    return out;
}

// atoi() gives 0 for text that is no number, so such an `appearNum` entry drops no row and such an
// `answer` entry fails the star reader's range test.
std::vector<int> numbers(const engine::ValueVector& list) {
    std::vector<int> out;
    for (const engine::Value& v : list) out.push_back(std::atoi(v.asString().c_str()));
    return out;
}

bool readWaves(RoundFile& file) {
    if (file.appearNum.size() < static_cast<size_t>(kWaves)) {
        file.fault = "\"appearNum\" has " + std::to_string(file.appearNum.size()) + " entries for " +
                     std::to_string(kWaves) + " waves";
        return false;
    }
    if (file.answer.empty()) {
        file.fault = "\"answer\" is empty";
        return false;
    }
    return true;
}

}  // namespace

RoundFile readBubbleRound(const engine::ValueMap& root) {
    RoundFile file;
    engine::ValueVector appear, left, right, leftMusic, rightMusic, answer;
    if (!readArray(root, "appearNum", appear, file.fault) || !readArray(root, "leftName", left, file.fault) ||
        !readArray(root, "rightName", right, file.fault) || !readArray(root, "leftMusic", leftMusic, file.fault) ||
        !readArray(root, "rightMusic", rightMusic, file.fault) || !readArray(root, "answer", answer, file.fault))
        return file;
    file.appearNum = numbers(appear);
    file.leftName = texts(left);
    file.rightName = texts(right);
    file.leftMusic = texts(leftMusic);
    file.rightMusic = texts(rightMusic);
    file.answer = numbers(answer);
    if (!readWaves(file)) return file;
    const size_t pairs = file.leftName.size();
    if (file.rightName.size() != pairs || file.leftMusic.size() != pairs || file.rightMusic.size() != pairs) {
        file.fault = "the pair lists differ in length";
        return file;
    }
    if (pairs < 3) file.fault = "the round has " + std::to_string(pairs) + " pairs, three are drawn";
    return file;
}

RoundFile readStarRound(const engine::ValueMap& root) {
    RoundFile file;
    engine::ValueVector appear, left, right, answer;
    if (!readArray(root, "appearNum", appear, file.fault) || !readArray(root, "leftName", left, file.fault) ||
        !readArray(root, "rightName", right, file.fault) || !readArray(root, "answer", answer, file.fault))
        return file;
    file.appearNum = numbers(appear);
    file.leftName = texts(left);
    file.rightName = texts(right);
    file.answer = numbers(answer);
    if (!readWaves(file)) return file;
    const int kinds = static_cast<int>(file.leftName.size());
    if (kinds < 2 || kinds > 4) {
        file.fault = "\"leftName\" has " + std::to_string(kinds) + " kinds, 2 to 4 are played";
        return file;
    }
    if (file.rightName.size() < file.leftName.size()) {
        file.fault = "\"rightName\" has fewer labels than kinds";
        return file;
    }
    // Kinds count from 1 here: with three kinds, 1, 2 and 3 pass while 0 and 4 are refused.
    for (int kind : file.answer) {
        if (kind < 1 || kind > kinds) {
            file.fault = "\"answer\" asks kind " + std::to_string(kind) + " of " + std::to_string(kinds);
            return file;
        }
    }
    // Without a row to drop nothing could be cleared, and starScore() gives 0 for a total of 0.
    if (rowTotal(file.appearNum) == 0) file.fault = "\"appearNum\" drops no row";
    return file;
}

int bubbleFileNumber(int playType, int questIdx) {
    if (questIdx < 1 || questIdx > 3 || playType < 1 || playType > 2) return 0;
    // `questIdx` 2 gives file 2 for play type 1 and file 5 for play type 2.
    return questIdx + (playType == 2 ? 3 : 0);
}

int rowTotal(const std::vector<int>& appearNum) {
    // {1, 3, 0, 2, 5} gives 6: the 0 and the 5 add nothing.
    int total = 0;
    for (int rows : appearNum)
        if (rows >= 1 && rows <= 3) total += rows;
    return total;
}

int starScore(int cleared, int total) {
    if (total <= 0 || cleared <= 0) return 0;
    // Adding 101 before dividing by 102 rounds up in integers. For 20 rows: 2101 / 102 = 20, 1301
    // / 102 = 12 and 701 / 102 = 6, so 6 rows score 60, 12 score 80 and all 20 score 100.
    auto rowsFor = [total](int percent) { return (percent * total + 101) / 102; };
    if (cleared >= rowsFor(100)) return 100;
    if (cleared >= rowsFor(60)) return 80;
    if (cleared >= rowsFor(30)) return 60;
    return 0;
}

float starProgress(int cleared, int total) {
    if (total <= 0) return 0.f;
    return static_cast<float>(102.0 * cleared / total);
}

}  // namespace blockrows
