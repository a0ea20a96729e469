/*
 * Checks a card-flip stage's settings, picks which card sets it plays, and works out the shuffle
 * and the table positions. The limit from drawBound feeds distinctDraw, whose values number the
 * files that cardSetPath names. The count of names accepted by readCardSet then sizes cardOrder
 * and dealPosition. No state is kept between calls, and randomness comes from the caller's
 * generator.
 */
#include "games/picking/FlopWay/FlopWayData.h"

#include <algorithm>

namespace flopway {

// `out` is overwritten even when the result is false, so use it only after true.
bool readStage(const picking::StageData& data, Stage& out, std::string& why) {
    out = picking::readStageKeys(data, "card flip");
    return picking::inRange(out.playType, 1, 4, "GTpIdx", "names no play type (1..4)", why) &&
           picking::inRange(out.group, 1, 3, "GQuestIdx", "names no card-set group (1..3)", why);
}

int drawBound(int playType, int questionSet) {
    static const int kPair[3] = {12, 8, 4};
    static const int kFlip[3] = {22, 11, 11};
    // Guards the table index; the 0 makes distinctDraw return an empty list instead of dividing by
    // zero.
    if (questionSet < 1 || questionSet > 3) return 0;
    return flipMode(playType) ? kFlip[questionSet - 1] : kPair[questionSet - 1];
}

std::vector<int> distinctDraw(int n, const std::function<int()>& next) {
    std::vector<int> out;
    if (n <= 0) return out;
    // Only n distinct values exist, so without this cap the loop would never end for n below 3.
    const std::size_t wanted = static_cast<std::size_t>(std::min(n, 3));
    while (out.size() < wanted) {
        const int value = next() % n + 1;
        if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(value);
    }
    return out;
}

std::string cardSetPath(const Stage& stage, bool teachingRound, int drawValue) {
    const int type = cardSetType(stage.playType);
    if (teachingRound) return picking::format("Plist/0_%d.plist", type);
    // Play type 4, group 2 and draw 5 give "Plist/3_2_5.plist".
    return picking::format("Plist/%d_%d_%d.plist", type, stage.group, drawValue);
}

bool readCardSet(const engine::ValueMap& file, bool teachingRound, std::vector<std::string>& names,
                 std::string& why) {
    names.clear();
    auto it = file.find("eleArray");
    if (it == file.end() || it->second.getType() != engine::Value::Type::VECTOR) {
        why = "no \"eleArray\" list";
        return false;
    }
    for (const engine::Value& entry : it->second.asValueVector()) {
        if (entry.getType() != engine::Value::Type::STRING || entry.asString().empty()) {
            why = "an \"eleArray\" entry is no picture name";
            // Drops the names already read, so a failure never leaves a partial set.
            names.clear();
            return false;
        }
        names.push_back(entry.asString());
    }
    const int n = static_cast<int>(names.size());
    const bool laidOut = teachingRound ? n == kTeachingCards : (n >= 2 && n <= 10 && n % 2 == 0);
    if (!laidOut) {
        why = std::to_string(n) + " cards have no table layout (" +
              (teachingRound ? std::string("a teaching set holds 4") : std::string("2, 4, 6, 8 or 10")) + ")";
        names.clear();
        return false;
    }
    return true;
}

std::vector<int> cardOrder(int n, const std::function<int()>& next) {
    std::vector<int> order;
    while (static_cast<int>(order.size()) < n) {
        // `next` must not return negatives: a negative remainder would be accepted as an index.
        const int value = next() % n;
        if (std::find(order.begin(), order.end(), value) == order.end()) order.push_back(value);
    }
    return order;
}

engine::Vec2 dealPosition(int n, int slot) {
    const int half = n / 2;
    if (half <= 0) return engine::Vec2::ZERO;
    const int row = slot / half;
    const int column = slot % half;
    // With half = 1 the general rule would stack the two cards in separate rows; this sets them
    // side by side.
    if (n == 2) return engine::Vec2(slot == 0 ? 392.f : 632.f, 320.f);
    const float left = n == 4 ? 450.f : n == 6 ? 350.f : n == 8 ? 250.f : 180.f;
    // Slot 4 of 6 is row 1, column 1, so it lands at (530, 190).
    return engine::Vec2(left + 180.f * column, row == 0 ? 420.f : 190.f);
}

}  // namespace flopway
