/*
 * Tests a round's data before the scene is built from it and stops at the first rule broken,
 * leaving the reason in `why`. Reads animal[0], pos[1] and, in play type 2, answer[0] to answer[2]
 * directly, so the lists must be that long.
 */
#include "games/choice/MakeEggs/MakeEggsData.h"

namespace makeeggs {

using choice::format;

bool checkRound(const choice::RoundData& data, const RoundPlace& place, std::string& why) {
    const int eggCount = data.animal[0];
    // pos[1] counts eggs from 1: a 3 means index 2.
    const int rightItem = data.pos[1] - 1;
    const int places = place.teaching ? kTeachingPlaces : kScoredPlaces;
    if (eggCount < 1 || eggCount > places) {
        why = format("%d eggs do not fit the %d places of the row", eggCount, places);
        return false;
    }
    for (int u : data.untouch)
        if (u < 1 || u > eggCount) {
            why = format("untouch egg %d is not in the row of %d", u, eggCount);
            return false;
        }
    // Play type 2 skips this, since pos[1] is not an egg to tap there.
    if (place.playType == 1 && (rightItem < 0 || rightItem >= eggCount)) {
        why = format("the right egg %d is not in the row of %d", rightItem, eggCount);
        return false;
    }
    // The number strip of the boards starts at '1': a 0 digit (or a sign) has no glyph.
    if (place.playType == 2)
        for (int i = 0; i < 3; ++i) {
            const std::string digits = std::to_string(data.answer[i]);
            if (data.answer[i] <= 0 || digits.find('0') != std::string::npos) {
                why = format("answer %d holds a digit the number strip lacks", data.answer[i]);
                return false;
            }
        }
    if (place.teaching) {
        for (int egg : place.teachOrder)
            if (egg >= eggCount) {
                why = format("the teaching hand points at egg %d of %d", egg, eggCount);
                return false;
            }
        return true;
    }
    // The eggs the question shows, by their place in the row of six pictures.
    const int k = data.pos[1];
    // As an index, k is the egg after the right one and k - 2 the egg before it. With k = 6 the
    // right egg 5 is in a full row, but round 1 would show egg 6 and is refused.
    const int round = place.roundNumber;
    std::vector<int> shown;
    if (place.playType == 1) {
        if (round == 1 && place.fileNumber != 0) shown = {k};
        if (round == 2 && place.fileNumber != 0) shown = {k - 2};
        if (round == 3) shown = {k - 2, k};
    } else {
        if (round == 1) shown = {k};
        if (round == 2) shown = {5 - k};
    }
    for (int egg : shown)
        if (egg < 0 || egg >= kScoredPlaces) {
            why = format("the question shows egg %d, outside the six places", egg);
            return false;
        }
    return true;
}

}  // namespace makeeggs
