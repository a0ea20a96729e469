#pragma once

#include <string>
#include <vector>

/// The subtraction game's question line, "total_leave_difference_wrong1_wrong2_wrong3".
namespace g32 {

inline constexpr std::size_t kVariantFields = 6;
/// The floe carries twelve animals.
inline constexpr int kMaxAnimals = 12;

struct Question {
    /// Animals on the floe: the first number.
    int totalCount = 0;
    /// Animals that jump into the sea: the second number.
    int leaveCount = 0;
    /// The right answer.
    int difference = 0;
    /// The three wrong answers.
    std::vector<int> answers;
};

/// Takes the question of `questionId` from a variant's fields; false and the reason when there
/// are fewer than six, the floe count lies outside 0..12 or more animals leave than stand on
/// it. A difference field other than total - leave is played as total - leave, and logged.
bool questionFromFields(const std::vector<int>& fields, int questionId, Question& out, std::string& fault);

}  // namespace g32
