/*
 * Checks one question's number fields and fills a Question from them, letting the first two
 * numbers decide the difference.
 */
#include "games/arithmetic/G32Subtraction/G32Data.h"

#include "engine/Log.h"

namespace g32 {

bool questionFromFields(const std::vector<int>& fields, int questionId, Question& out, std::string& fault) {
    if (fields.size() < kVariantFields) {
        fault = "the variant has " + std::to_string(fields.size()) + " fields, 6 are needed";
        return false;
    }
    if (fields[0] < 0 || fields[0] > kMaxAnimals) {
        fault = "a floe of " + std::to_string(fields[0]) + " animals is outside 0..12";
        return false;
    }
    // Tested after the total, so the difference computed below stays within 0..12.
    if (fields[1] < 0 || fields[1] > fields[0]) {
        fault = std::to_string(fields[1]) + " animals cannot leave a floe of " + std::to_string(fields[0]);
        return false;
    }
    out.totalCount = fields[0];
    out.leaveCount = fields[1];
    out.difference = fields[0] - fields[1];
    // Fields starting 7, 3, 5 give 7 - 3 = 4: the 5 is logged and 4 is the answer used.
    if (fields[2] != out.difference)
        engine::log("subtraction game: question %d gives the difference %d for %d - %d; %d is played", questionId,
                    fields[2], out.totalCount, out.leaveCount, out.difference);
    out.answers = {fields[3], fields[4], fields[5]};
    return true;
}

}  // namespace g32
