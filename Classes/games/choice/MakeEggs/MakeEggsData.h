#pragma once

#include <string>
#include <vector>

#include "games/choice/ChoiceFrame/ChoiceData.h"

/// The egg game's round rules, checked on a round file's data without a scene.
namespace makeeggs {

/// Places of the row in a scored round and in the teaching round.
inline constexpr int kScoredPlaces = 6;
inline constexpr int kTeachingPlaces = 3;

/// Where a round stands: the play type, the round (1..3), its file number and whether it is
/// the teaching round, whose hand points at `teachOrder`'s eggs.
struct RoundPlace {
    int playType = 0;
    int roundNumber = 0;
    int fileNumber = 0;
    bool teaching = false;
    std::vector<int> teachOrder;
};

/// Checks what the round's question needs of its row: the eggs ("animal") fit the places, the
/// untouched eggs and the right egg (play type 1) are in the row, every board answer (play type
/// 2) has only digits of the number strip, the teaching hand's eggs are in the row and the eggs
/// the question shows lie in the six places. False with `why` otherwise.
bool checkRound(const choice::RoundData& data, const RoundPlace& place, std::string& why);

}  // namespace makeeggs
