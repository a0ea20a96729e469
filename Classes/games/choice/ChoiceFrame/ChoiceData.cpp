/*
 * Turns stage entries and round files into plain structs for the choice games, and holds the file
 * table, random draw and score step they share. The readers copy first and the checks judge
 * afterwards; a refusal comes back as false with the reason in `why`, which the caller reports.
 * Nothing here keeps state between calls, and randomness enters through the function passed to
 * distinctDraw().
 */
#include "games/choice/ChoiceFrame/ChoiceData.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Utilities/UserInfoDoc.h"

namespace choice {
namespace {

// The order is bound to values[0] to values[4] in readStageKeys(), so a name may move only
// together with its assignment there.
const char* const kStageKeyNames[] = {"GTpIdx", "GQuestIdx", "StageNum", "RId", "Teach"};

bool readList(const engine::ValueMap& file, const char* key, std::vector<int>& out, std::string& why) {
    auto it = file.find(key);
    if (it == file.end()) {
        why = std::string("the round file has no \"") + key + "\"";
        return false;
    }
    if (it->second.getType() != engine::Value::Type::VECTOR) {
        why = std::string("\"") + key + "\" of the round file is not a list";
        return false;
    }
    out.clear();
    for (const engine::Value& v : it->second.asValueVector()) out.push_back(v.asInt());
    return true;
}

}  // namespace

int leadingNumber(const std::string& text) { return userdoc::leadingInt(text); }

bool checkPlayType(int playType, std::string& why) {
    if (playType == 1 || playType == 2) return true;
    why = "play type " + std::to_string(playType) + " is neither 1 nor 2";
    return false;
}

// A missing key leaves `out` untouched, but a bad play type is found only after all five fields
// are written.
bool readStageKeys(const std::map<std::string, std::string>& stage, StageKeys& out, std::string& why) {
    int values[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        auto it = stage.find(kStageKeyNames[i]);
        if (it == stage.end()) {
            why = std::string("the stage has no \"") + kStageKeyNames[i] + "\"";
            return false;
        }
        values[i] = leadingNumber(it->second);
    }
    out.playType = values[0];
    out.questionIndex = values[1];
    out.stageCount = values[2];
    out.pictureSet = values[3];
    out.teach = values[4] != 0;
    return checkPlayType(out.playType, why);
}

// Stops at the first bad list, so on failure the earlier lists already hold the new file's values.
bool readRoundData(const engine::ValueMap& file, RoundData& out, std::string& why) {
    return readList(file, "animal", out.animal, why) && readList(file, "pos", out.pos, why) &&
           readList(file, "answer", out.answer, why) && readList(file, "untouch", out.untouch, why);
}

bool checkRoundBasics(const RoundData& data, int playType, std::string& why) {
    if (data.animal.empty()) {
        why = "\"animal\" is empty";
        return false;
    }
    if (data.pos.size() < 2) {
        why = "\"pos\" holds fewer than two entries";
        return false;
    }
    if (playType == 2 && data.answer.size() < 3) {
        why = "\"answer\" holds fewer than three entries";
        return false;
    }
    return true;
}

// Play type 2, round 3 reads kCounts[1][2], which is 2; readTableRound() takes 0 as "no table".
int roundFileCount(int playType, int round) {
    static const int kCounts[2][3] = {{6, 6, 4}, {5, 5, 2}};
    if ((playType != 1 && playType != 2) || round < 1 || round > 3) return 0;
    return kCounts[playType - 1][round - 1];
}

std::string roundFilePath(const std::string& month, const std::string& gameFolder, int playType, int round,
                          int n, bool teaching) {
    if (teaching) return format("%s/%slist/1_%d.plist", month.c_str(), gameFolder.c_str(), 0);
    return format("%s/%slist/%d_%d_%d.plist", month.c_str(), gameFolder.c_str(), playType, round, n);
}

// With n 3 and count 6 `wanted` is 3, so the loop can end; it still relies on next() being
// non-negative and reaching enough different remainders.
std::vector<int> distinctDraw(int n, int count, const std::function<long()>& next) {
    std::vector<int> out;
    if (n <= 0 || count <= 0) return out;
    const std::size_t wanted = static_cast<std::size_t>(std::min(n, count));
    while (out.size() < wanted) {
        const int value = static_cast<int>(next() % n);
        if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
    }
    return out;
}

// Goes by the count, not the score: three right rounds give 60, 80 and 100.
int scoreAfterRight(int rightCountBefore, int score) { return rightCountBefore == 0 ? 60 : score + 20; }

}  // namespace choice
