#pragma once

#include <string>
#include <vector>

#include "games/routes/RouteTiles/RouteLevel.h"

/// Game 2's data rules: which level file a level reads and what it must hold.
namespace directionline {

inline constexpr int kRows = 6;
inline constexpr int kCols = 8;
inline constexpr int kStages = 3;
/// Level numbers of each family.
inline constexpr int kBankSize = 6;
/// The teaching level's fixed way: start tile 16, then three steps right and two down.
inline constexpr int kTeachStart = 16;
inline constexpr int kTeachWay[] = {17, 18, 19, 27, 35};

/// "<month>/DirectionLine/list/1_0.plist" for the teaching level, else "<family>_<n>.plist"
/// with the family (1 or 2) and the bank's entry for the stage (1..3); "" when none is formed.
std::string levelFile(const std::string& month, bool teachingLevel, int family, int stageIndex,
                      const std::vector<int>& levelBank);

/// One start cell on the 6 x 8 board, a non-empty way on it, two cards and a first facing.
routetiles::LevelRules rules();

/// Whether every tile of the line is on the answer way (the line is as long as the way and
/// holds no tile twice, so this is the whole judgement).
bool lineIsRight(int answerHits, int wayLength);

}  // namespace directionline
