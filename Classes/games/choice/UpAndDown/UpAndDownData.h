#pragma once

#include <string>

#include "games/choice/ChoiceFrame/ChoiceData.h"

/// The up-or-down game's round rules, checked on a round file's data without a scene.
namespace upanddown {

/// Items in the column.
inline constexpr int kRows = 6;

/// Where a round stands: the play type, the round (1..3), its layout (the file's variant), the
/// boards shown (play type 2, 0 before they are placed) and whether it is the teaching round.
struct RoundPlace {
    int playType = 0;
    int roundNumber = 0;
    int dataVariant = 0;
    int boardCount = 0;
    bool teaching = false;
};

/// Checks what the round's question needs of its column: six items ("animal"), the untouched
/// items in the column and, past the teaching round, an answer for every board and the asked
/// place ("pos") among those the round shows. False with `why` otherwise.
bool checkRound(const choice::RoundData& data, const RoundPlace& place, std::string& why);

}  // namespace upanddown
