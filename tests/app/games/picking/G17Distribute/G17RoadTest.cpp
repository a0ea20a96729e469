// The sharing game played in kids-desktop from December's map: the teaching round, then a
// right, a wrong and a right round of sharing equally, dragged with the mouse.
#include <sstream>

#include "../PickingFrame/DecemberRoad.h"

namespace {

// kids-desktop's 960 x 640 window shows the 1136-wide design at 757.33 high: the play frame's
// origin lies at (56, 58.67). Pool place k of n and the two boards in design points.
constexpr double kFrameX = 56.0, kFrameY = 58.0 + 2.0 / 3.0;
double poolX(int k, int n) { return kFrameX + 12.0 + (k + 0.5) * 1000.0 / n; }
const double kPoolY = kFrameY + 80.0;
const double kBoardX[2] = {kFrameX + 211.0, kFrameX + 813.0};
const double kBoardY = kFrameY + 277.0;

/// Drags the n pool items in turn, item k onto board boards[k].
std::string share(const std::vector<int>& boards) {
    std::ostringstream out;
    const int n = static_cast<int>(boards.size());
    for (int k = 0; k < n; ++k)
        out << "drag " << poolX(k, n) << " " << kPoolY << " " << kBoardX[boards[k]] << " " << kBoardY << " 0.3\nwait 0.2\n";
    return out.str();
}

TEST_F(DecemberRoadTest, SharingIsPlayedFromTheMapToItsResults) {
    // Question "1" of December: two boards; rounds of 4, 6 and 2 items; the teaching round as round 1.
    const std::string script = "wait 6.5\nscreenshot teaching\n" + share({0, 1, 0, 1}) + "wait 3.5\nscreenshot round1\n" +
                               share({0, 1, 1, 0}) + "wait 3.5\n" + share({0, 0, 0, 0, 1, 1}) +
                               "screenshot round2-wrong\nwait 3.5\n" + share({1, 0}) + "wait 4\nscreenshot results\n";
    const kidsdesktoptest::ProgramRun played = playStage("1033", script);
    ASSERT_EQ(played.status, 0) << tail(played);
    EXPECT_TRUE(played.has("gameTimeCount = ")) << tail(played);
    EXPECT_FALSE(played.has("data fault")) << tail(played);
    expectShots({"teaching", "round1", "round2-wrong", "results"});
    const rapidjson::Document doc = record();
    const rapidjson::Value* stage = stageOf(doc, "1033");
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ((*stage)["GScore"].GetString(), "80");
    EXPECT_STREQ((*stage)["Star"].GetString(), "2");
}

}  // namespace
