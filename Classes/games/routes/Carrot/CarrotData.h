#pragma once

#include <functional>
#include <string>
#include <vector>

#include "games/routes/RouteTiles/RouteLevel.h"

/// Game 1's data rules: which level file a stage reads, what a level must hold for its play
/// type, and the picture category of play type 2's items.
namespace carrot {

inline constexpr int kRows = 5;
inline constexpr int kCols = 9;
inline constexpr int kStages = 3;

/// The size of the level family's bank: 20 for GQuestIdx 1 and 2, 40 for 3, 0 for any other.
int bankSizeFor(int questIndex);

/// "<month>/Carrot/mapList/<family>_<n>.plist" for the stage (1..3), or "" when the play type
/// or GQuestIdx forms no name or the bank holds no entry for the stage.
std::string levelFile(const std::string& month, int playType, int questIndex, int stageIndex,
                      const std::vector<int>& levelBank);

/// The checks a level of the play type must pass.
routetiles::LevelRules rulesFor(int playType);

/// Play type 2's picture category for a stage: January 1; February by picture set (1: 2; 2: 3
/// or 4; 3: stage 1 one of 1..3, later stages one of 2..4); any other 0. `next` draws.
int unitCategory(const std::string& month, int pictureSet, int stageIndex, const std::function<long()>& next);

}  // namespace carrot
