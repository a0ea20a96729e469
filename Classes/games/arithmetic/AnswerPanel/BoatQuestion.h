#pragma once

#include <string>
#include <vector>

/// The question variant of the boat games (arithmetic and addition):
/// "left_right_total_wrong1_wrong2_wrong3".
namespace boatgame {

inline constexpr std::size_t kVariantFields = 6;

struct Question {
    int leftCount = 0;
    int rightCount = 0;
    int sumCount = 0;
    /// The three wrong totals.
    std::vector<int> sumChoices;
};

/// Takes the question from a variant's fields; false and the reason when there are fewer than
/// six or a count lies outside 0..12 (the boat has twelve figures a side).
bool questionFromFields(const std::vector<int>& fields, Question& out, std::string& fault);

}  // namespace boatgame
