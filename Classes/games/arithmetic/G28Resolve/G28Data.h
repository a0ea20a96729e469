#pragma once

#include <string>
#include <vector>

/// A question variant of the number-splitting game: the whole, its two parts and three wrong
/// choices for the right part.
namespace g28 {

inline constexpr std::size_t kFields = 6;
/// Figures a floe has room for.
inline constexpr int kFloeSlots = 12;

struct Question {
    int whole = 0;
    int left = 0;
    int right = 0;
    std::vector<int> rightChoices;  // the three wrong choices of the right part
};

/// Reads a variant's six fields. A whole that is not the sum of its parts becomes the sum and
/// adds a line to `notes` (the answer panel keeps the wrong choices apart from the right part).
/// False with `why` when a part is negative or a floe would hold more figures than its slots.
bool readQuestion(const std::vector<int>& fields, Question& out, std::string& why, std::vector<std::string>& notes);

/// The distance each floe moves apart: 55 x (3 - (left - 1) / 3), truncating toward zero.
int floeDistance(int leftCount);

}  // namespace g28
