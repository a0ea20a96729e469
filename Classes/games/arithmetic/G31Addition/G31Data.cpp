/*
 * Adds one rule to the boat question's own checks: the sum must match the counts. Counts 3 and 4
 * with a sum field of 8 are played as 7.
 */
#include "games/arithmetic/G31Addition/G31Data.h"

#include "engine/Log.h"

namespace g31 {

bool questionFromFields(const std::vector<int>& fields, int questionId, boatgame::Question& out, std::string& fault) {
    if (!boatgame::questionFromFields(fields, out, fault)) return false;
    int sum = out.leftCount + out.rightCount;
    if (out.sumCount != sum) {
        engine::log("addition game: question %d gives the sum %d for %d + %d; %d is played", questionId, out.sumCount,
                    out.leftCount, out.rightCount, sum);
        out.sumCount = sum;
    }
    return true;
}

}  // namespace g31
