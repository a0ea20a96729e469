#pragma once

#include <string>
#include <vector>

#include "games/arithmetic/AnswerPanel/BoatQuestion.h"

/// The addition game's question line, "left_right_sum_wrong1_wrong2_wrong3": the boat
/// question's fields, played with the sum of the two counts.
namespace g31 {

/// Takes the question of `questionId` from a variant's fields; false and the reason when there
/// are fewer than six or a count lies outside 0..12 (the boat holds twelve figures a side). A
/// sum field that differs from left + right is played as left + right, and logged.
bool questionFromFields(const std::vector<int>& fields, int questionId, boatgame::Question& out, std::string& fault);

}  // namespace g31
