// The video lesson played in kids-desktop from December's map: the first video to its end,
// then the second, damaged in the writable copy, ended as damaged content back on the map.
#include <filesystem>

#include "../PickingFrame/DecemberRoad.h"

namespace {

// The blue of December's first video, sampled away from its words in a 960 x 640 screenshot.
bool showsTheFirstVideo(const std::string& png) {
    engine::Image image;
    if (!image.initWithImageFile(png)) return false;
    const uint8_t* p = image.getData().data() + (std::size_t(200) * image.getWidth() + 200) * 4;
    return p[2] > 150 && p[0] < 80 && p[1] > 60 && p[1] < 140;
}

TEST_F(DecemberRoadTest, TheVideoLessonPlaysToItsEndAndADamagedOneGoesBackToTheMap) {
    const kidsdesktoptest::ProgramRun played =
        playStage("1037", "wait 1\nscreenshot video-early\nwait 3\nscreenshot video-late\nwait 3\nscreenshot results");
    ASSERT_EQ(played.status, 0) << tail(played);
    EXPECT_TRUE(played.has("gameTimeCount = ")) << tail(played);
    expectShots({"video-early", "video-late", "results"});
    EXPECT_TRUE(showsTheFirstVideo((dir / "shots/video-early.png").string()));
    EXPECT_TRUE(showsTheFirstVideo((dir / "shots/video-late.png").string()));
    EXPECT_FALSE(showsTheFirstVideo((dir / "shots/results.png").string()));
    rapidjson::Document doc = record();
    const rapidjson::Value* stage = stageOf(doc, "1037");
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ((*stage)["GScore"].GetString(), "100");
    EXPECT_STREQ((*stage)["Star"].GetString(), "3");

    std::ofstream(writable + "December/G20Video/g20_vedio_2.mp4", std::ios::trunc) << "no movie at all";
    expectEveryFile = false;
    const kidsdesktoptest::ProgramRun left =
        playStage("1038", "waitnode dataFaultMessage 10\nscreenshot damaged\nwaitnode stage1038 10\nwait 1\nscreenshot map");
    ASSERT_EQ(left.status, 0) << tail(left);
    expectShots({"damaged", "map"});
    EXPECT_TRUE(left.has("the video lesson: data fault: \"December/G20Video/g20_vedio_2.mp4\" does not read as a movie"))
        << tail(left);
    EXPECT_FALSE(left.has("gameTimeCount = ")) << "a damaged lesson is not settled";
    doc = record();
    stage = stageOf(doc, "1038");
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ((*stage)["GScore"].GetString(), "0");
}

}  // namespace
