/*
 * Turns stage keys into a round plan: readStage bounds group and rounds, planRules draws the rule
 * list, and planItems walks such a list index by index. Randomness comes in through the function
 * arguments, and nothing is kept between calls.
 */
#include "games/picking/G22Magic/G22Data.h"

#include <algorithm>

namespace g22 {

bool readStage(const picking::StageData& data, Stage& out, std::string& why) {
    out = picking::readStageKeys(data, "magic box");
    return picking::inRange(out.group, 1, 3, "GQuestIdx", "names no rule group (1..3)", why) &&
           picking::inRange(out.rounds, 1, kMaxRounds, "StageNum", "is outside the three rules", why);
}

std::vector<int> planRules(int group, const std::function<void(std::vector<int>&)>& shuffle) {
    std::vector<int> rules;
    if (group == 1) rules = {1, 2, 3};
    if (group == 2) rules = {4, 5, 6};
    if (group == 3) rules = {1, 2, 3, 4, 5, 6};
    shuffle(rules);
    if (group == 3) rules.resize(3);
    return rules;
}

bool planItems(const std::vector<int>& rules, int count, const Uniform& uniform, std::vector<int>& items,
               std::string& why) {
    items.clear();
    if (count < 0 || static_cast<std::size_t>(count) > rules.size()) {
        why = std::to_string(count) + " rounds want more rules than the " + std::to_string(rules.size()) + " planned";
        return false;
    }
    int needed[2] = {0, 0};
    for (int r = 0; r < count; ++r) ++needed[rules[r] < 4 ? 0 : 1];
    if (needed[0] > kFamilyItems || needed[1] > kFamilyItems) {
        why = "a family has fewer than the " + std::to_string(std::max(needed[0], needed[1])) + " items needed";
        return false;
    }
    // A repeated item is drawn again for the same rule, as the index moves on only when one is
    // added. The family check above guarantees a free item, so the loop can end.
    while (static_cast<int>(items.size()) < count) {
        const int first = itemStart(rules[items.size()]);
        const int item = uniform(first, first + kFamilyItems - 1);
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    return true;
}

std::vector<int> otherKinds(int kind, const Uniform& uniform) {
    const int first = familyStart(kind);
    int one = kind;
    while (one == kind) one = uniform(first, first + 2);
    int two = kind;
    while (two == kind || two == one) two = uniform(first, first + 2);
    return {one, two};
}

DisplayX displayX(int kind) {
    if (kind == 1) return {-260.f, -80.f, 180.f};
    if (kind == 2) return {-280.f, -130.f, 150.f};
    return {-220.f, 0.f, 220.f};
}

float synTimeDelta(const std::vector<float>& segmentXs, float width, float segment, float step) {
    for (float x : segmentXs) {
        if (x < width * 0.5f || x > width * 0.8f) continue;
        // For x 530, width 1000, segment 100 and step 2, d is 230 and n is 2, so the next seam is
        // 70 away, or 1.4 s; less half a step, that returns 0.4. An x of 580 gives 0.4 s, raised
        // to 1.4.
        const float d = x - (width / 2 - 2 * segment);
        const int n = static_cast<int>(d / segment);
        const float t = ((n + 1) * segment - d) / segment * step;
        return t > step / 2 ? t - step / 2 : t + step / 2;
    }
    return 0.f;
}

}  // namespace g22
