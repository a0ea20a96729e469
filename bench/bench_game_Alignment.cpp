// The claw game's heaviest frame: three rows of blocks, the right one fetched by the claw, the
// scene dimmed behind it as it jumps to the centre.
// Not run by ctest; run build/bench/bench_game_Alignment by hand.
#include <fstream>

#include "QuizGameBench.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "games/Alignment/AlignmentLayer.h"

int main(int argc, char** argv) {
    return quizbench::run(argc, argv, "claw game (eighteen blocks, fetch)", [](quizbench::Stage& stage) {
        // Every question of set 2 asks for the last block of three rows.
        std::string folder = stage.dir.path() + "February/Alignment/plist/";
        engine::FileUtils::getInstance()->createDirectory(folder);
        for (int n = 1; n <= 36; ++n)
            std::ofstream(folder + "2_" + std::to_string(n) + ".plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                   "version=\"1.0\"><dict><key>category</key>"
                   "<integer>2</integer><key>nums</key><integer>3</integer><key>row</key><integer>3</integer>"
                   "<key>colum</key><integer>6</integer></dict></plist>\n";
        engine::FileUtils::getInstance()->purgeCachedEntries();
        AlignmentLayer* game = stage.start<AlignmentLayer>(
            {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
        stage.step(3.0 + 4.6);
        game->blockClicked(game->rightBlock(), AlignmentLayer::TouchPhase::BEGAN);
        stage.step(5.7);
    });
}
