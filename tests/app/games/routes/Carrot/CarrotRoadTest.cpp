// Game 1 in kids-desktop on the demo content: from the September map, its tutorial, then its
// three stages (a right route, a route over a bomb, a short route); in another run the
// tutorial's skip button.
#include "games/routes/RouteTiles/RouteRoad.h"

namespace {

namespace fs = std::filesystem;

using routeroad::expectPicture;
using routeroad::ProgramRun;
using routeroad::RouteRoadTest;

// Game 1's demo board (every level): the rabbit on tile 19, the good items on 20, 11, 12 and
// 21, the hole on 22, bombs on 29 and 30 (tile = row * 9 + column). The board takes touches
// 4 s after the game starts; a stage changes 4 s after its judgement.
const char* kCarrotScript =
    "wait 1\ntapnode stage1001\nwait 5\nscreenshot teach-board\nwait 20\nscreenshot teach-retrace\nwait 12\n"
    "screenshot teach-hand\nwait 5\n"
    "dragnode teachTile9 teachTile10\ndragnode teachTile10 teachTile11\ndragnode teachTile11 teachTile12\n"
    "dragnode teachTile12 teachTile13\ndragnode teachTile13 teachTile22\ndragnode teachTile22 teachTile23\n"
    "dragnode teachTile23 teachTile24\ndragnode teachTile24 teachTile25\ndragnode teachTile25 teachTile26\n"
    "wait 1\nscreenshot teach-run\nwait 7\nscreenshot route-board\n"
    "dragnode tile19 tile20\ndragnode tile20 tile11\ndragnode tile11 tile12\ndragnode tile12 tile21\n"
    "dragnode tile21 tile22\nwait 1.5\nscreenshot route-right\nwait 5\n"
    "dragnode tile19 tile20\ndragnode tile20 tile29\ndragnode tile29 tile30\ndragnode tile30 tile21\n"
    "dragnode tile21 tile22\nwait 1\nscreenshot route-bomb\nwait 6\n"
    "dragnode tile19 tile22 1\nwait 2\nscreenshot route-short\nwait 12\nscreenshot back-on-map\n";

TEST_F(RouteRoadTest, RouteDrawingStagesRightOverABombAndShort) {
    ProgramRun played = play(kCarrotScript);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_FALSE(played.has("script:")) << played.output;
    EXPECT_TRUE(played.has("gameNameCh: 小兔回家 gameType: 1 gameId : 1"));
    EXPECT_TRUE(played.has("初始化调用***1"));
    EXPECT_TRUE(played.has("CarrotTeach: tutorial over (route run); game 1 takes over"));
    EXPECT_TRUE(played.has("炸弹"));
    EXPECT_TRUE(played.has("连少了0000"));
    EXPECT_TRUE(played.has("gameScore = 60"));
    for (const char* shot : {"teach-board", "teach-retrace", "teach-hand", "teach-run", "route-board", "route-right", "route-bomb", "route-short", "back-on-map"})
        expectPicture(shots / (std::string(shot) + ".png"));
    EXPECT_EQ(stageText("W1", 0, "GUUID"), "1001");
    EXPECT_EQ(stageText("W1", 0, "GScore"), "60");
    EXPECT_EQ(stageText("W1", 0, "Star"), "1");
    // The two wrong stages left their screenshots, real pictures.
    EXPECT_FALSE(fs::exists(writable + "ScreenShot1.png"));
    for (const char* shot : {"ScreenShot2.png", "ScreenShot3.png"}) {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(writable + shot)) << shot;
        EXPECT_GT(image.getWidth(), 0);
    }
}

// The route-drawing tutorial skipped during its demonstration: the game's own board comes
// into view and its first stage plays.
TEST_F(RouteRoadTest, RouteDrawingTutorialSkipStartsTheGame) {
    ProgramRun played = play(
        "wait 1\ntapnode stage1001\nwait 12\nscreenshot teach-before-skip\ntapnode skipButton\nwait 1\n"
        "screenshot teach-skipped\ndragnode tile19 tile20\ndragnode tile20 tile11\ndragnode tile11 tile12\n"
        "dragnode tile12 tile21\ndragnode tile21 tile22\nwait 1.5\nscreenshot route-right-after-skip\n");
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_FALSE(played.has("script:")) << played.output;
    EXPECT_TRUE(played.has("blankButtonClick Touch Down"));
    EXPECT_TRUE(played.has("CarrotTeach: tutorial over (skipped or refused); game 1 takes over"));
    EXPECT_FALSE(played.has("CarrotTeach: tutorial over (route run)"));
    EXPECT_TRUE(played.has("成功进洞与否"));
    for (const char* shot : {"teach-before-skip", "teach-skipped", "route-right-after-skip"})
        expectPicture(shots / (std::string(shot) + ".png"));
}

}  // namespace
