/*
 * Builds a stage's level path, states what a level must hold and judges a finished line by its
 * count of hits, with no state kept between calls.
 */
#include "games/routes/DirectionLine/DirectionLineData.h"

namespace directionline {

std::string levelFile(const std::string& month, bool teachingLevel, int family, int stageIndex,
                      const std::vector<int>& levelBank) {
    std::string folder = month + "/DirectionLine/list/";
    if (teachingLevel) return folder + "1_0.plist";
    if (family < 1 || family > 2 || stageIndex < 1 || stageIndex > static_cast<int>(levelBank.size())) return "";
    // With family 2, stage 2 and a bank of {4, 1, 6} the name is "2_1.plist"; stages count from 1,
    // hence the - 1.
    return folder + std::to_string(family) + "_" + std::to_string(levelBank[static_cast<std::size_t>(stageIndex - 1)]) +
           ".plist";
}

routetiles::LevelRules rules() {
    routetiles::LevelRules r;
    r.rows = kRows;
    r.cols = kCols;
    r.needsHole = false;
    r.needsRandomNums = false;
    r.placesBombs = false;
    r.needsCarrots = true;
    r.needsCards = true;
    return r;
}

bool lineIsRight(int answerHits, int wayLength) {
    return answerHits == wayLength;
}

}  // namespace directionline
