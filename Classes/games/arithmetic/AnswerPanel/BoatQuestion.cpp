/*
 * Checks a variant's number fields and copies them into a Question; a refused variant fills only
 * `fault` and leaves `out` as it was.
 */
#include "games/arithmetic/AnswerPanel/BoatQuestion.h"

#include "games/arithmetic/AnswerPanel/GroupSlotTable.h"

namespace boatgame {

bool questionFromFields(const std::vector<int>& fields, Question& out, std::string& fault) {
    if (fields.size() < kVariantFields) {
        fault = "the variant has " + std::to_string(fields.size()) + " fields, 6 are needed";
        return false;
    }
    // Counts later index arrays of twelve figures, so 13 is refused, while 0 passes as an empty
    // group.
    for (int count : {fields[0], fields[1]}) {
        if (count < 0 || count > groupslots::kMaxGroup) {
            fault = "a figure count of " + std::to_string(count) + " is outside 0..12";
            return false;
        }
    }
    out.leftCount = fields[0];
    out.rightCount = fields[1];
    out.sumCount = fields[2];
    out.sumChoices.assign(fields.begin() + 3, fields.begin() + 6);
    return true;
}

}  // namespace boatgame
