/*
 * Checks a variant's numbers before a round uses them, and works out how far the floes part.
 */
#include "games/arithmetic/G28Resolve/G28Data.h"

namespace g28 {

bool readQuestion(const std::vector<int>& fields, Question& out, std::string& why, std::vector<std::string>& notes) {
    if (fields.size() < kFields) {
        why = "a variant wants six fields";
        return false;
    }
    out.whole = fields[0];
    out.left = fields[1];
    out.right = fields[2];
    if (out.left < 0 || out.right < 0) {
        why = "a part below zero";
        return false;
    }
    if (out.left > kFloeSlots || out.right > kFloeSlots) {
        why = "more figures than the " + std::to_string(kFloeSlots) + " places of a floe";
        return false;
    }
    if (out.whole != out.left + out.right) {
        notes.push_back("the whole " + std::to_string(out.whole) + " is not " + std::to_string(out.left) + " + " +
                        std::to_string(out.right) + "; the parts hold");
        out.whole = out.left + out.right;
    }
    // Fields past the sixth are ignored; the size check above keeps this range inside the vector.
    out.rightChoices.assign(fields.begin() + 3, fields.begin() + 6);
    return true;
}

// Left counts 1 to 3 give 165, 4 to 6 give 110, 7 to 9 give 55, 10 to 12 give 0; 0 also gives 165.
int floeDistance(int leftCount) { return 55 * (3 - (leftCount - 1) / 3); }

}  // namespace g28
