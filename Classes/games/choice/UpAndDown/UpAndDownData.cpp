/*
 * Tests a round's data rule by rule and stops at the first broken one with the reason in `why`,
 * which stays untouched when the round passes.
 */
#include "games/choice/UpAndDown/UpAndDownData.h"

namespace upanddown {

using choice::format;

bool checkRound(const choice::RoundData& data, const RoundPlace& place, std::string& why) {
    if (data.animal[0] != kRows) {
        why = format("%d items where the column holds %d", data.animal[0], kRows);
        return false;
    }
    for (int u : data.untouch)
        if (u < 1 || u > kRows) {
            why = format("untouch item %d is not in the column", u);
            return false;
        }
    if (place.teaching) return true;
    if (place.playType == 2 && place.boardCount > 0 && static_cast<int>(data.answer.size()) < place.boardCount) {
        why = format("%zu answers for %d boards", data.answer.size(), place.boardCount);
        return false;
    }
    // The place the question needs, by round and layout.
    const int k = data.pos[1];
    const int round = place.roundNumber;
    int least = 1, most = kRows;
    // The limits keep the shown item indexes inside 0..5: round 1 can show item k, so k = 6 would
    // run past the column, and round 3 shows k - 2 and k, which leaves 2..5.
    if (place.playType == 1) {
        if (round == 1 && place.dataVariant != 0) most = 5;
        if (round == 2 && place.dataVariant != 0) least = 2;
        if (round == 3) least = 2, most = 5;
    } else {
        least = 0, most = 5;
        // The count between two fixed items: 0 and 5 enclose four, 1 and 4 enclose two.
        if (round == 3) least = most = place.dataVariant == 0 ? 4 : 2;
    }
    if (k < least || k > most) {
        why = format("pos %d is outside %d..%d that round %d shows", k, least, most, round);
        return false;
    }
    return true;
}

}  // namespace upanddown
