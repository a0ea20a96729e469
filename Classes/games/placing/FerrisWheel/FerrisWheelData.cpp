/*
 * Chooses a round's numbers, checks its file and computes where things stand, with no scene and no
 * stored state. drawQuestList picks the list numbers, roundFile turns one into a file name and
 * readRound vets the contents; the kinds it accepts then suit drawItemNumbers and trayPlace.
 * Randomness comes in through the caller's function, so a given source yields repeatable results.
 * The place functions share one numbering of baskets from 0 to 11, and teachTarget follows the
 * same geometry.
 */
#include "games/placing/FerrisWheel/FerrisWheelData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ferriswheel {
namespace {

// Compared as a whole in readRound, so the order of the entries counts as well as their values.
const std::vector<int> kTeachEmpty{6, 7, 8, 9, 10, 11};

/// A number from 1 to n not yet in `taken`, chosen uniformly among the free ones; 0 when none.
int drawFree(int n, const std::vector<int>& taken, const std::function<int(int)>& random) {
    std::vector<int> free;
    // With n 4 and 2 taken, the free numbers are 1, 3 and 4, and a pick of 1 gives 3.
    for (int v = 1; v <= n; ++v)
        if (std::find(taken.begin(), taken.end(), v) == taken.end()) free.push_back(v);
    if (free.empty()) return 0;
    int pick = random(static_cast<int>(free.size()));
    // A result outside the range asked for falls back to the first free number instead of indexing
    // past the list.
    if (pick < 0 || pick >= static_cast<int>(free.size())) pick = 0;
    return free[static_cast<size_t>(pick)];
}

bool intList(const engine::ValueMap& file, const char* key, std::vector<int>& out) {
    auto it = file.find(key);
    if (it == file.end() || it->second.getType() != engine::Value::Type::VECTOR) return false;
    // Appends to `out`, so callers pass an empty list; on false nothing has been added.
    for (const engine::Value& v : it->second.asValueVector()) out.push_back(v.asInt());
    return true;
}

}  // namespace

bool servesPlayType(int playType) {
    return playType >= 1 && playType <= 4;
}

bool servesBank(int bank) {
    return bank >= 1 && bank <= 3;
}

std::vector<int> drawQuestList(int playType, int bank, const std::function<int(int)>& random) {
    std::vector<int> list;
    int range = 0;
    if (hasHint(playType)) {
        // Held to 1..5 whatever the source returns: 7 gives 3, and a negative result gives 1.
        list.push_back(1 + std::max(0, random(5)) % 5);
        range = bank == 3 ? 20 : 10;
    } else {
        range = bank == 1 ? 3 : bank == 2 ? 4 : 6;
    }
    // The growing list is itself the set of taken numbers, so each draw avoids those before it,
    // the hint types' first number included. In bank 1 without a hint, the range 3 is used up
    // completely and only the order is random.
    for (int i = 0; i < 3; ++i) list.push_back(drawFree(range, list, random));
    return list;
}

std::string roundFile(int playType, int bank, bool teaching, int number) {
    // Bank 2 and number 7 give "List/2_7.plist" with a hint and "List/1_2_7.plist" without.
    char name[64];
    if (teaching)
        std::snprintf(name, sizeof name, "List/0_1.plist");
    else if (hasHint(playType))
        std::snprintf(name, sizeof name, "List/%d_%d.plist", bank, number);
    else
        std::snprintf(name, sizeof name, "List/1_%d_%d.plist", bank, number);
    return name;
}

bool readRound(const engine::ValueMap& file, int playType, bool teaching, Round& out, std::string& why) {
    out = Round();
    std::vector<int> kinds;
    if (!intList(file, "CategoryOfShape", kinds) || kinds.empty() ||
        !intList(file, "EmptyPosition", out.emptyPositions) || !intList(file, "law", out.law)) {
        why = "the round file lacks \"CategoryOfShape\", \"EmptyPosition\" or \"law\"";
        return false;
    }
    // The teaching round ignores the value in the file, though the list must still be present and
    // not empty.
    out.kinds = teaching ? 3 : kinds.front();
    if (out.kinds < 2 || out.kinds > 4) {
        why = "a tray of " + std::to_string(out.kinds) + " items (2 to 4 have places)";
        return false;
    }
    if (out.law.empty()) {
        why = "the law is empty";
        return false;
    }
    // Law values are indices into the tray, so this check needs `kinds` to be settled first: a
    // tray of 3 allows 0, 1 and 2.
    for (int v : out.law)
        if (v < 0 || v >= out.kinds) {
            why = "law value " + std::to_string(v) + " outside 0.." + std::to_string(out.kinds - 1);
            return false;
        }
    // The limit is 3 for teaching, 4 with a hint and otherwise one entry per basket, 12.
    const size_t longest = teaching ? 3 : hasHint(playType) ? 4 : static_cast<size_t>(kBaskets);
    if (out.law.size() > longest) {
        why = "a law of " + std::to_string(out.law.size()) + " entries for " + std::to_string(longest) +
              " pictures";
        return false;
    }
    if (out.emptyPositions.empty()) {
        why = "no basket is empty";
        return false;
    }
    std::vector<int> seen;
    for (int p : out.emptyPositions) {
        if (p < 0 || p >= kBaskets || std::find(seen.begin(), seen.end(), p) != seen.end()) {
            why = "\"EmptyPosition\" " + std::to_string(p) + " outside 0..11 or named twice";
            return false;
        }
        seen.push_back(p);
    }
    // The teaching hand fills baskets 6 to 11 in turn with the tray's kinds 0, 1, 2, 0, 1, 2 and
    // takes no other drop: any other teaching file could never be finished.
    if (teaching && (out.emptyPositions != kTeachEmpty || out.law != std::vector<int>{0, 1, 2})) {
        why = "the teaching round fills baskets 6 to 11 with the pattern 0, 1, 2; its file differs";
        return false;
    }
    return true;
}

std::vector<int> drawItemNumbers(int playType, bool teaching, int kinds,
                                 const std::function<int(int)>& random) {
    if (teaching) return isWheel(playType) ? std::vector<int>{2, 4, 1} : std::vector<int>{6, 7, 8};
    std::vector<int> numbers;
    const int range = isWheel(playType) ? 6 : 14;
    // The ranges 6 and 14 exceed the four kinds readRound allows, so drawFree always has a number
    // left and does not return 0.
    for (int k = 0; k < kinds; ++k) numbers.push_back(drawFree(range, numbers, random));
    return numbers;
}

int pictureNumber(int playType, int itemNumber) {
    // Row numbers 1..14 become 7..20, clear of the wheel's 1..6.
    return isWheel(playType) ? itemNumber : itemNumber + 6;
}

engine::Vec2 basketPlace(int playType, int j) {
    // Baskets stand 78 apart, from x -420 for basket 0 to 438 for basket 11.
    if (!isWheel(playType)) return engine::Vec2(78.f * static_cast<float>(j) - 420.f, 130.f);
    return verdictPlace(j) * 2.f;
}

engine::Vec2 verdictPlace(int j) {
    // Each basket is 30 degrees further on. Sine for x and cosine for y start at the top and go
    // clockwise: basket 0 is at (0, 95) and basket 3 at about (95, 0), which basketPlace doubles
    // to 190.
    const double t = j * 3.1415926 * 360.0 / kBaskets / 180.0;
    return engine::Vec2(static_cast<float>(380.0 * std::sin(t) / 4.0),
                        static_cast<float>(380.0 * std::cos(t) / 4.0));
}

bool trayPlace(int playType, int count, int k, const engine::Size& game, engine::Vec2& out) {
    const float W = game.width, H = game.height, kf = static_cast<float>(k);
    if (isWheel(playType)) {
        // Two items stand one below the other, three form a triangle with item 0 on top, and four
        // fill the left column with 0 and 1, then the right with 2 and 3.
        if (count == 2)
            out = engine::Vec2(W - 120.f, H - 400.f - 150.f * kf);
        else if (count == 3)
            out = k == 0 ? engine::Vec2(W - 120.f, H - 400.f)
                         : engine::Vec2(k == 1 ? W - 180.f : W - 60.f, H - 520.f);
        else if (count == 4)
            out = k < 2 ? engine::Vec2(W - 180.f, H - 400.f - 120.f * kf)
                        : engine::Vec2(W - 60.f, H - 400.f - 120.f * (kf - 2.f));
        else
            return false;
        return true;
    }
    float start = 0.f;
    if (count == 2)
        start = 250.f;
    else if (count == 3)
        start = 210.f;
    else if (count == 4)
        start = 170.f;
    else
        return false;
    // Items stand 90 apart, and the start moves 40 left for each further item, so the group's
    // middle stays near 300 right of centre: three items are at 210, 300 and 390.
    out = engine::Vec2(W / 2.f + start + 90.f * kf, H - 450.f);
    return true;
}

float hintOffset(int playType, int length) {
    const bool two = playType == 2;
    if (length == 1 || length == 2) return two ? 220.f : 150.f;
    if (length == 3) return two ? 250.f : 180.f;
    if (length == 4) return two ? 200.f : 130.f;
    return 0.f;
}

engine::Vec2 teachTarget(int playType, int step) {
    // These are the places of baskets 6 to 11 from basketPlace, rounded and shifted by (505, 190):
    // basket 9 at (-190, 0) becomes (315, 190). The row below uses the same shift, so a change to
    // basketPlace must be repeated here.
    static const float wheelX[6] = {505.f, 410.f, 340.5f, 315.f, 340.5f, 410.f};
    static const float wheelY[6] = {0.f, 25.5f, 95.f, 190.f, 285.f, 355.f};
    // A step outside 0..5 is treated as the first, which keeps the table index valid.
    if (step < 0 || step > 5) step = 0;
    if (isWheel(playType)) return engine::Vec2(wheelX[step], wheelY[step]);
    return engine::Vec2(553.f + 78.f * static_cast<float>(step), 320.f);
}

}  // namespace ferriswheel
