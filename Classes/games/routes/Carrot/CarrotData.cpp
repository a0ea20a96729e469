/*
 * Turns the stage's keys into a level file name, the checks for that level and a picture category.
 * The functions keep no state; the caller passes in the drawn level bank and the random source.
 */
#include "games/routes/Carrot/CarrotData.h"

namespace carrot {

int bankSizeFor(int questIndex) {
    if (questIndex == 1 || questIndex == 2) return 20;
    if (questIndex == 3) return 40;
    return 0;
}

std::string levelFile(const std::string& month, int playType, int questIndex, int stageIndex,
                      const std::vector<int>& levelBank) {
    if (questIndex < 1 || questIndex > 3 || stageIndex < 1 || stageIndex > kStages) return "";
    std::string family;
    int number = 0;
    bool fromBank = true;
    switch (playType) {
        case 1: family = "0_" + std::to_string(questIndex); break;
        case 2: family = "2_3"; break;
        case 3:
            family = "0_" + std::to_string(questIndex);
            number = stageIndex;
            fromBank = false;
            break;
        case 4: family = "1_" + std::to_string(questIndex); break;
        default: return "";
    }
    // Play type 3 uses the stage number itself, so it needs no bank; the others need an entry for
    // this stage.
    if (fromBank) {
        if (static_cast<int>(levelBank.size()) < stageIndex) return "";
        // Stage 1 reads entry 0: in January, play type 1 with quest 2 and a first entry of 7 gives
        // "January/Carrot/mapList/0_2_7.plist".
        number = levelBank[static_cast<std::size_t>(stageIndex - 1)];
    }
    return month + "/Carrot/mapList/" + family + "_" + std::to_string(number) + ".plist";
}

routetiles::LevelRules rulesFor(int playType) {
    routetiles::LevelRules rules;
    rules.rows = kRows;
    rules.cols = kCols;
    rules.placesBombs = playType != 3;
    rules.bombNamesNumbers = playType == 1 || playType == 4;
    return rules;
}

int unitCategory(const std::string& month, int pictureSet, int stageIndex, const std::function<long()>& next) {
    if (month == "January") return 1;
    if (month != "February") return 0;
    switch (pictureSet) {
        case 1: return 2;
        // The remainder is 0 or 1, so this gives 3 or 4.
        case 2: return static_cast<int>(next() % 2) + 3;
        case 3: return static_cast<int>(next() % 3) + (stageIndex == 1 ? 1 : 2);
        default: return 0;
    }
}

}  // namespace carrot
