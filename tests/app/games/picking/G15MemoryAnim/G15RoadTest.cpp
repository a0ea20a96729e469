// Hide-and-find played in kids-desktop from December's map: the teaching round with a wrong
// pick mended, then a right, a wrong and a right round.
#include "../PickingFrame/DecemberRoad.h"

namespace {

// The heads are named by their part in the round; a round's heads can be tapped about 1 s
// after they are shown, and the next round shows its heads 5 s after a judgement at the soonest.
const char* const kScript =
    "waitnode decoyHead1 30\nwait 1.2\nscreenshot teaching\ntapnode decoyHead1\nwait 0.3\nscreenshot teaching-wrong\n"
    "tapnode hiderHead1\nwait 5.5\n"
    "waitnode hiderHead2 30\nwait 1.2\nscreenshot round1\ntapnode hiderHead1\ntapnode hiderHead2\nwait 5.5\n"
    "waitnode hiderHead2 30\nwait 1.2\ntapnode hiderHead1\ntapnode decoyHead1\nwait 0.3\nscreenshot round2-wrong\nwait 5.2\n"
    "waitnode decoyHead2 30\nwait 1.2\ntapnode hiderHead2\ntapnode hiderHead1\nwait 4\nscreenshot results\n";

TEST_F(DecemberRoadTest, HideAndFindIsPlayedFromTheMapToItsResults) {
    const kidsdesktoptest::ProgramRun played = playStage("1031", kScript);
    ASSERT_EQ(played.status, 0) << tail(played);
    EXPECT_TRUE(played.has("gameTimeCount = ")) << tail(played);
    EXPECT_FALSE(played.has("data fault")) << tail(played);
    EXPECT_FALSE(played.has("no node")) << tail(played);
    expectShots({"teaching", "teaching-wrong", "round1", "round2-wrong", "results"});
    EXPECT_TRUE(std::ifstream(writable + "ScreenShot2.png").good()) << "the wrong round 2 was photographed";
    const rapidjson::Document doc = record();
    const rapidjson::Value* stage = stageOf(doc, "1031");
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ((*stage)["GScore"].GetString(), "80");
    EXPECT_STREQ((*stage)["Star"].GetString(), "2");
}

}  // namespace
