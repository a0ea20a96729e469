// Game 2 in kids-desktop on the demo content: from the September map, its teaching level and
// its three stages; in another run its skip button.
#include "games/routes/RouteTiles/RouteRoad.h"

namespace {

namespace fs = std::filesystem;

using routeroad::expectPicture;
using routeroad::ProgramRun;
using routeroad::RouteRoadTest;

// Game 2's demo: the teaching level starts on tile 16 with the way 17 18 19 27 35 (tile = row
// * 8 + column), every stage on tile 17 with the way 18 19 27 35. The hint shows the first leg
// at 7 s and allows touches at 10.5 s; tile 19 locks the board until the second hint is over.
const char* kDirectionScript =
    "wait 1\nswipeto stage1010\ntapnode stage1010\nwait 10.7\nscreenshot teaching-hint\n"
    "dragnode tile16 tile19 1\nwait 6.8\ndragnode tile19 tile35 1\nwait 15\nscreenshot stage-one\n"
    "dragnode tile17 tile19 1\ndragnode tile19 tile35 1\nwait 13\n"
    "dragnode tile17 tile21 1\nwait 13\n"
    "dragnode tile17 tile19 1\ndragnode tile19 tile35 1\nwait 8.5\nscreenshot gem\nwait 10\n"
    "screenshot back-on-map\n";

const char* kSkipScript =
    "wait 1\nswipeto stage1010\ntapnode stage1010\nwait 8\nscreenshot before-skip\ntapnode skipButton\nwait 1\n"
    "screenshot after-skip\ndragnode tile17 tile19 1\ndragnode tile19 tile35 1\nwait 9\nscreenshot dug\n";

TEST_F(RouteRoadTest, DirectionCardsTeachingLevelThenThreeStages) {
    ProgramRun played = play(kDirectionScript);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_FALSE(played.has("script:")) << played.output;
    EXPECT_TRUE(played.has("gameNameCh: 看方向 gameType: 1 gameId : 2"));
    EXPECT_TRUE(played.has("voice_gai_teach") || played.has("成功进洞与否"));
    EXPECT_TRUE(fs::exists(writable + "ScreenShot2.png"));
    EXPECT_FALSE(fs::exists(writable + "ScreenShot1.png"));
    EXPECT_TRUE(played.has("--gameScore 80"));
    for (const char* shot : {"teaching-hint", "stage-one", "gem", "back-on-map"})
        expectPicture(shots / (std::string(shot) + ".png"));
    EXPECT_EQ(stageText("W4", 1, "GUUID"), "1010");
    EXPECT_EQ(stageText("W4", 1, "GScore"), "80");
    EXPECT_EQ(stageText("W4", 1, "Star"), "2");
}

TEST_F(RouteRoadTest, DirectionCardsSkipStartsStageOne) {
    ProgramRun played = play(kSkipScript);
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_FALSE(played.has("script:")) << played.output;
    EXPECT_TRUE(played.has("blankButtonClick Touch Down"));
    EXPECT_FALSE(played.has("voice_gai_teach"));
    EXPECT_TRUE(played.has("成功进洞与否"));
    for (const char* shot : {"before-skip", "after-skip", "dug"}) expectPicture(shots / (std::string(shot) + ".png"));
}

}  // namespace
