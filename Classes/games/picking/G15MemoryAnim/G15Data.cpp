/*
 * Supplies the fixed numbers of a round and the rules for drawing and judging it, without touching
 * the scene. The counts table and the slot lists must agree: hide plus decoy equals the number of
 * slots for that level and round. The scene draws twice a round, passing the hiders as `excluded`
 * for the decoys, so no animal is both.
 */
#include "games/picking/G15MemoryAnim/G15Data.h"

#include <algorithm>

namespace g15 {

bool hideDecoyCounts(int level, int round, HideDecoy& out) {
    static const HideDecoy kTable[2][3] = {{{2, 1}, {2, 1}, {2, 2}}, {{3, 1}, {3, 2}, {3, 3}}};
    if (level < 1 || level > 2 || round < 1 || round > 3) return false;
    out = kTable[level - 1][round - 1];
    return true;
}

std::vector<engine::Vec2> headSlots(int level, int round) {
    using engine::Vec2;
    static const std::vector<Vec2> kSmall = {Vec2(415, 205), Vec2(700, 128), Vec2(900, 270)};
    static const std::vector<Vec2> kFour = {Vec2(420, 260), Vec2(610, 150), Vec2(800, 310), Vec2(880, 130)};
    static const std::vector<Vec2> kFive = {Vec2(500, 340), Vec2(395, 150), Vec2(650, 120), Vec2(860, 130),
                                            Vec2(800, 300)};
    static const std::vector<Vec2> kSix = {Vec2(480, 340), Vec2(395, 150), Vec2(645, 120),
                                           Vec2(870, 120), Vec2(700, 310), Vec2(910, 310)};
    if (round < 1 || round > 3) return {};
    // Level 1 needs 2 + 1 = 3 slots in rounds 1 and 2 and 2 + 2 = 4 in round 3; level 2 needs 4, 5
    // and 6.
    if (level == 1) return round == 3 ? kFour : kSmall;
    if (level == 2) return round == 1 ? kFour : round == 2 ? kFive : kSix;
    return {};
}

std::vector<int> drawAnimals(int count, const std::vector<int>& excluded, const std::function<int()>& uniform06) {
    std::vector<int> out;
    int free = 0;
    for (int n = 0; n < kAnimalCount; ++n)
        if (std::find(excluded.begin(), excluded.end(), n) == excluded.end()) ++free;
    // Capping at the free values keeps the redraw loop below from spinning for ever once all are
    // taken; a negative count becomes 0.
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, std::min(count, free)));
    while (out.size() < wanted) {
        const int n = uniform06();
        if (n < 0 || n >= kAnimalCount) continue;
        if (std::find(excluded.begin(), excluded.end(), n) != excluded.end()) continue;
        if (std::find(out.begin(), out.end(), n) != out.end()) continue;
        out.push_back(n);
    }
    return out;
}

Verdict judge(const std::vector<bool>& hideSelected, const std::vector<bool>& decoySelected) {
    const auto hides = std::count(hideSelected.begin(), hideSelected.end(), true);
    const auto decoys = std::count(decoySelected.begin(), decoySelected.end(), true);
    Verdict verdict;
    // With two hiders, one hider and one decoy selected give 2 >= 2, so judged, but hides is 1, so
    // not right.
    verdict.judged = !hideSelected.empty() && hides + decoys >= static_cast<long>(hideSelected.size());
    verdict.right = verdict.judged && hides == static_cast<long>(hideSelected.size());
    return verdict;
}

}  // namespace g15
