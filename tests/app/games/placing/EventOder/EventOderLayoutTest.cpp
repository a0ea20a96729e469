#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/placing/EventOder/EventOderLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(EventOderLayoutTest, EventOderLayer, "April");

// A stage's story: its numbered frames in the window and clear of one another, its pictures to
// place clear of one another (the list shows three at a time, the others wait below the window).
TEST_P(EventOderLayoutTest, ThePlayIsInSight) {
    start("1_2_3", "3", "0", "0");
    ASSERT_TRUE(waitForShown("storyFrame0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"storyFrame*"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"storyPicture*"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(EventOderLayoutTest);

}  // namespace
