/*
 * Turns the question text into checked rounds and supplies the positions, item codes and
 * judgements of the sharing game. readQuestion finds the text and passes it to parseQuestion,
 * which checks each group through parseGroup; the first failure stops the parse and leaves its
 * reason in `why`. The layout functions derive places from the frame size or board centre alone.
 * Nothing here keeps state between calls, and randomness comes in through `draw`.
 */
#include "games/picking/G17Distribute/G17Data.h"

#include <algorithm>

#include "BaseLayer.h"
#include "Utilities/UserInfoDoc.h"
#include "Utilities/Utilities.h"

using engine::Vec2;

namespace g17 {
namespace {

constexpr int kMostItems = 12;

// Digits only, so a sign, a space or an empty text is refused before std::stoi could throw on it.
bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool parseGroup(const std::string& text, Group& out, std::string& why) {
    const std::vector<std::string> parts = split(text, ":");
    // At most three digits keeps std::stoi within range: "3:12" gives kind 3 and count 12, "3:-1"
    // and "3:1000" are refused.
    if (parts.size() != 2 || !isNumber(parts[0]) || !isNumber(parts[1]) || parts[0].size() > 3 ||
        parts[1].size() > 3) {
        why = "group \"" + text + "\" is not kind:count";
        return false;
    }
    out.kind = std::stoi(parts[0]);
    out.count = std::stoi(parts[1]);
    if (out.kind < 1 || out.kind > 6) {
        why = "group \"" + text + "\" names picture " + parts[0] + ", outside 1..6";
        return false;
    }
    // The items of a round stand in one row across the table: more than fit could never all be
    // shared out by a finger.
    if (out.count > kMostItems) {
        why = "group \"" + text + "\" has " + parts[1] + " items, more than the " + std::to_string(kMostItems) +
              " the table holds";
        return false;
    }
    return true;
}

}  // namespace

bool parseQuestion(const std::string& value, int level, int stageCount, Question& out, std::string& why) {
    // On failure `out` may hold the board count and the rounds read so far, so use it only after
    // true.
    out = Question();
    const std::vector<std::string> fields = split(value, "_");
    out.boardCount = userdoc::leadingInt(fields[0]);
    if (out.boardCount != 2 && out.boardCount != 3) {
        why = "the question \"" + value + "\" asks for " + std::to_string(out.boardCount) + " boards (2 or 3)";
        return false;
    }
    const int rounds = std::max(stageCount, 1);
    if (static_cast<int>(fields.size()) - 1 < rounds) {
        why = "the question \"" + value + "\" holds " + std::to_string(fields.size() - 1) + " rounds for " +
              std::to_string(rounds);
        return false;
    }
    // Field 0 is the board count, so round r is field r. With two stages at level 2,
    // "2_1:4_2:6|3:3" gives two boards, a round of four and a round of six plus three. Rounds
    // beyond the stage count are not read.
    for (int r = 1; r <= rounds; ++r) {
        const std::vector<std::string> groupTexts = split(fields[r], "|");
        const std::size_t most = level == 1 ? 1 : 2;
        if (groupTexts.size() > most) {
            why = "round " + std::to_string(r) + " of \"" + value + "\" has " + std::to_string(groupTexts.size()) +
                  " groups where level " + std::to_string(level) + " judges " + std::to_string(most);
            return false;
        }
        std::vector<Group> groups;
        for (const std::string& text : groupTexts) {
            Group group;
            if (!parseGroup(text, group, why)) {
                why = "round " + std::to_string(r) + ": " + why;
                return false;
            }
            groups.push_back(group);
        }
        out.rounds.push_back(groups);
    }
    return true;
}

bool readQuestion(const engine::ValueMap& file, const std::string& key, int level, int stageCount, Question& out,
                  std::string& why) {
    auto it = file.find(key);
    if (it == file.end()) {
        why = "the question file has no \"" + key + "\"";
        return false;
    }
    if (it->second.getType() != engine::Value::Type::STRING) {
        why = "\"" + key + "\" of the question file is not a string";
        return false;
    }
    return parseQuestion(it->second.asString(), level, stageCount, out, why);
}

float boardX(float frameWidth, int boardCount, int j) {
    // With a frame width of 1024 three boards stand at 172, 512 and 852, two at 211 and 813.
    if (boardCount == 3) return frameWidth / 2 - 340.f + 340.f * j;
    return frameWidth / 2 - 301.f + 602.f * j;
}

float poolX(float frameWidth, int k, int n) {
    // Guards the division below. Otherwise the 1000-point row is cut into n cells with each item
    // in the middle of its own: width 1024 and n = 4 give 137, 387, 637 and 887.
    if (n < 1) return frameWidth / 2;
    return static_cast<float>(frameWidth / 2.0 - 500.0 + (k + 0.5) * 1000.0 / n);
}

float poolY(float frameHeight, int groupCount, int group) {
    if (groupCount < 2) return frameHeight / 2 - 240.f;
    return frameHeight / 2 - 280.f + 80.f * group;
}

// Fills rows of 3 (play type 3) or 5 (the others) and centres each on the board. Seven items of
// play type 2 give five at x offsets -120 to 120 in steps of 60, then two at -30 and 30. No items
// give an empty list.
std::vector<Vec2> boardLayout(int playType, int n, const Vec2& board) {
    const bool three = playType == 3;
    const float d = three ? 80.f : 60.f;
    const int capacity = three ? 3 : 5;
    std::vector<float> rows;
    if (three)
        rows = n <= 3 ? std::vector<float>{0.f} : std::vector<float>{-40.f, 40.f};
    else if (n <= 5)
        rows = {0.f};
    else if (n <= 10)
        rows = {-32.f, 32.f};
    else
        rows = {-64.f, 0.f, 64.f};
    std::vector<Vec2> out;
    const int rowCount = static_cast<int>(rows.size());
    for (int row = 0; row < rowCount; ++row) {
        const int first = row * capacity;
        // The last row takes every item left.
        const int m = row + 1 == rowCount ? n - first : std::min(capacity, n - first);
        for (int i = 0; i < m; ++i)
            out.push_back(Vec2(board.x + (d / 2) * (1 - m) + d * i, board.y + rows[row]));
    }
    return out;
}

Type2Round type2Round(const std::string& questionText, int round) {
    Type2Round out;
    const bool small = questionText == "1" || questionText == "2";
    if (questionText == "1") out.variantLow = 1, out.variantHigh = 4;
    if (questionText == "2") out.variantLow = 5, out.variantHigh = 8;
    static const int kSmall[3] = {4, 6, 8};
    static const int kLarge[3] = {6, 8, 10};
    // A round outside 1 to 3 takes the nearest end, so the table index stays valid. Text "2" in
    // round 2 gives variants 5 to 8 and 6 items.
    const int index = std::clamp(round, 1, 3) - 1;
    out.itemTotal = small ? kSmall[index] : kLarge[index];
    return out;
}

std::vector<int> type2Codes(int total, const std::function<int(int)>& draw) {
    static const int kCodes[4] = {11, 12, 21, 22};
    // Starting with one of each code means both names occur under either label: each digit splits
    // the four codes two and two. A total of 4 or less returns just these, in this order.
    std::vector<int> codes(kCodes, kCodes + 4);
    while (static_cast<int>(codes.size()) < total) {
        codes.push_back(kCodes[std::clamp(draw(4), 0, 3)]);
        BaseLayer::shuffle(codes, draw);
    }
    return codes;
}

bool type2IsA(int code, int labelVariant) {
    // Code 12 is "itemA" under an odd variant (tens digit 1) but not under an even one (units
    // digit 2).
    if (labelVariant % 2 != 0) return code / 10 == 1;
    return code % 10 == 1;
}

bool judgeCounts(int level, int boardCount, const std::vector<std::vector<int>>& counts) {
    const int boards = std::min(boardCount, static_cast<int>(counts.size()));
    auto at = [&](int board, int group) {
        const std::vector<int>& row = counts[static_cast<std::size_t>(board)];
        // A board whose row is too short counts as holding none of that group.
        return group < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(group)] : 0;
    };
    const int groups = level == 2 ? 2 : 1;
    for (int g = 0; g < groups; ++g)
        for (int b = 1; b < boards; ++b)
            if (at(b, g) != at(0, g)) return false;
    return true;
}

bool judgeNames(const std::vector<std::string>& board0, const std::vector<std::string>& board1) {
    // std::all_of is true for an empty range, so an empty board passes its half of the test.
    return std::all_of(board0.begin(), board0.end(), [](const std::string& n) { return n == "itemA"; }) &&
           std::all_of(board1.begin(), board1.end(), [](const std::string& n) { return n == "itemB"; });
}

}  // namespace g17
