/*
 * Turns a parsed round file into an InsideOutsideRound and builds the path such a file is read
 * from. readRound fetches the lists, converts them to integers, then checks that the round can be
 * laid out; the first failure stops it and leaves its reason in `why`. Play type 2 describes each
 * side by green and yellow counters, other types by a list of numbers, and the two count methods
 * hide that difference from the checks.
 */
#include "games/choice/InsideAndOutside/InsideAndOutsideData.h"

#include "games/choice/ChoiceFrame/ChoiceData.h"

// A non-empty list decides the count; otherwise the counters do. Play type 2 leaves the list
// empty, so 2 green and 3 yellow give 5.
int InsideOutsideRound::insideCount() const {
    return inside.empty() ? insideGreen + insideYellow : static_cast<int>(inside.size());
}

int InsideOutsideRound::outsideCount() const {
    return outside.empty() ? outsideGreen + outsideYellow : static_cast<int>(outside.size());
}

namespace insideoutside {
namespace {

// The result points into `file`, so it is usable only while that map lives unchanged.
const engine::ValueVector* listOf(const engine::ValueMap& file, const char* key, std::string& why) {
    auto it = file.find(key);
    if (it == file.end() || it->second.getType() != engine::Value::Type::VECTOR) {
        why = std::string("\"") + key + "\" is missing or not a list";
        return nullptr;
    }
    return &it->second.asValueVector();
}

std::vector<int> ints(const engine::ValueVector& list) {
    std::vector<int> out;
    for (const engine::Value& v : list) out.push_back(v.asInt());
    return out;
}

// Play type 2 keeps the counters of a side in a map at entry 0.
bool counters(const engine::ValueVector& list, const char* key, int& green, int& yellow, std::string& why) {
    if (list.empty() || list[0].getType() != engine::Value::Type::MAP) {
        why = std::string("\"") + key + "\" holds no counter map";
        return false;
    }
    const engine::ValueMap& map = list[0].asValueMap();
    auto g = map.find("green"), y = map.find("yellow");
    if (g == map.end() || y == map.end()) {
        why = std::string("\"") + key + "\" lacks \"green\" or \"yellow\"";
        return false;
    }
    green = g->second.asInt();
    yellow = y->second.asInt();
    // Each colour is tested alone, since a sum such as -1 + 3 would pass the later checks as 2.
    if (green < 0 || yellow < 0) {
        why = std::string("\"") + key + "\" counts below zero";
        return false;
    }
    return true;
}

}  // namespace

bool readRound(const engine::ValueMap& file, int playType, bool teaching, InsideOutsideRound& out, std::string& why) {
    // Clears what an earlier round left in `out`. After a false return `out` may be partly filled.
    out = InsideOutsideRound();
    const engine::ValueVector* inside = listOf(file, "animalInside", why);
    // Each lookup runs only if the one before succeeded, so `why` names the first bad key and one
    // null test covers all four.
    const engine::ValueVector* outside = inside ? listOf(file, "animalOutside", why) : nullptr;
    const engine::ValueVector* pos = outside ? listOf(file, "pos", why) : nullptr;
    const engine::ValueVector* answer = pos ? listOf(file, "answer", why) : nullptr;
    if (!answer) return false;
    out.pos = ints(*pos);
    out.answer = ints(*answer);
    if (playType == 2) {
        const engine::ValueVector* word = listOf(file, "word", why);
        if (!word) return false;
        out.word = ints(*word);
        if (!counters(*inside, "animalInside", out.insideGreen, out.insideYellow, why) ||
            !counters(*outside, "animalOutside", out.outsideGreen, out.outsideYellow, why))
            return false;
    } else {
        out.inside = ints(*inside);
        out.outside = ints(*outside);
    }
    if (out.insideCount() > kPlaces || out.outsideCount() > kPlaces) {
        why = choice::format("%d inside and %d outside do not fit the %d places of each side", out.insideCount(),
                             out.outsideCount(), kPlaces);
        return false;
    }
    // One side may be empty, but not both.
    const int items = out.insideCount() + out.outsideCount();
    if (items == 0) {
        why = "the round has no item";
        return false;
    }
    if (teaching && items < 2) {
        why = "the teaching hand points at two items; the file holds one";
        return false;
    }
    if (out.pos.empty()) {
        why = "\"pos\" is empty";
        return false;
    }
    if (playType == 2 && (out.answer.size() < 3 || out.word.empty())) {
        why = "play type 2 wants three answers and a word";
        return false;
    }
    if (playType != 2 && out.answer.empty()) {
        why = "\"answer\" is empty";
        return false;
    }
    return true;
}

// The teaching file ignores `bank`: play type 2 gives "0_2.plist", while a scored round with bank
// 3 gives "2_3.plist".
std::string roundPath(const std::string& month, int playType, bool teaching, int bank) {
    if (teaching) return choice::format("%s/InsideAndOutSide/list/0_%d.plist", month.c_str(), playType);
    return choice::format("%s/InsideAndOutSide/list/%d_%d.plist", month.c_str(), playType, bank);
}

}  // namespace insideoutside
