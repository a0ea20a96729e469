// The route games in kids-desktop on the demo content: from the September map, game 1's three
// stages (a right route, a route over a bomb, a short route) and game 2's teaching level, its
// three stages and, in another run, its skip button. Routes are drawn from tile to tile by name.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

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

// Game 2's demo: the teaching level starts on tile 16 with the way 17 18 19 27 35 (tile = row
// * 8 + column), every stage on tile 17 with the way 18 19 27 35. The hint shows the first leg
// at 7 s and allows touches at 10.5 s; tile 19 locks the board until the second hint is over.
const char* kDirectionScript =
    "wait 1\ntapnode stage1010\nwait 10.7\nscreenshot teaching-hint\n"
    "dragnode tile16 tile19 1\nwait 6.8\ndragnode tile19 tile35 1\nwait 15\nscreenshot stage-one\n"
    "dragnode tile17 tile19 1\ndragnode tile19 tile35 1\nwait 13\n"
    "dragnode tile17 tile21 1\nwait 13\n"
    "dragnode tile17 tile19 1\ndragnode tile19 tile35 1\nwait 8.5\nscreenshot gem\nwait 10\n"
    "screenshot back-on-map\n";

const char* kSkipScript =
    "wait 1\ntapnode stage1010\nwait 8\nscreenshot before-skip\ntapnode skipButton\nwait 1\n"
    "screenshot after-skip\ndragnode tile17 tile19 1\ndragnode tile19 tile35 1\nwait 9\nscreenshot dug\n";

void expectPicture(const fs::path& path) {
    ASSERT_TRUE(fs::exists(path)) << path;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
}

class RouteRoadTest : public KidsDesktopProgramTest {
protected:
    ProgramRun play(const std::string& script) {
        shots = dir / "shots";
        std::string scriptFile = (dir / "play.txt").string();
        std::ofstream(scriptFile) << script;
        return run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                    shots.string(), "--script", scriptFile});
    }

    /// The stage entry of the saved record.
    std::string stageText(const char* week, rapidjson::SizeType index, const char* key) {
        rapidjson::Document record;
        record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
        if (!record.IsObject()) return "<no record>";
        const rapidjson::Value& stage = record["gameInfoDic"]["September"][week]["GInf"][index];
        return stage[key].GetString();
    }

    fs::path shots;
};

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
