// The home screen played headless in kids-desktop on the demo content: a saved sign-in through
// the logo and after-login screens, the gifts of the dev back end, the promotion window once a
// day, and the parents' gate refused on a wrong code and passed on the right one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ProgramRunFixture.h"
#include "support/TestFiles.h"
#include "engine/Image.h"

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;
namespace fs = std::filesystem;

constexpr const char* kRoad = R"(waitnode ParentEnter 60
screenshot home
waitnode noclick 30
screenshot gifts
waitnode keloClose 30
screenshot promo
tapnode keloClose
tapnode noclick
wait 6
screenshot gifts-opened
tapnode ParentEnter
wait 0.2
screenshot gate
tapnode codeDigit2
tapnode codeDigit1
tapnode codeDigit0
wait 0.2
screenshot gate-refused
tapnode codeDigit0
tapnode codeDigit1
tapnode codeDigit2
wait 0.5
screenshot gate-passed
)";

constexpr const char* kSecondStart = R"(waitnode ParentEnter 60
waitnode noclick 30
wait 6
screenshot second-start
)";

class HomeScreenRoadTest : public KidsDesktopProgramTest {
protected:
    // Paced by the wall clock, so that the back end's replies come in the time the screens wait.
    ProgramRun play(const std::string& script, const std::string& shots) {
        fs::path file = dir / (shots + ".txt");
        std::ofstream(file) << script;
        return run({"--headless", "--writable-dir", writable, "--screenshots", (dir / shots).string(), "--script",
                    file.string()});
    }

    void expectShot(const std::string& shots, const std::string& name) {
        engine::Image image;
        fs::path path = dir / shots / (name + ".png");
        ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
        EXPECT_EQ(image.getWidth(), 960);
        EXPECT_EQ(image.getHeight(), 640);
    }
};

TEST_F(HomeScreenRoadTest, TheHomeScreenIsPlayedFromTheLogoToTheParentsGate) {
    keepSignIn();
    ProgramRun first = play(kRoad, "road");
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* shot : {"home", "gifts", "promo", "gifts-opened", "gate", "gate-refused", "gate-passed"})
        expectShot("road", shot);
    // The demo is played today: its close date lies after today.
    EXPECT_TRUE(first.has("kids-desktop: demo close date ")) << first.output;
    EXPECT_TRUE(first.has("after-login: opening the home screen")) << first.output;
    // The dev back end's demo gifts: fifteen minutes and one item of the second gift table.
    EXPECT_TRUE(first.has("requestCallback Tag=1")) << first.output;
    EXPECT_TRUE(first.has("gift of box 0 opened: UILayer/giftImage/sys_gift_time_1.png")) << first.output;
    EXPECT_TRUE(first.has("gift of box 1 opened: ZPet/")) << first.output;
    EXPECT_TRUE(first.has("\"op\":\"popUpWindow\"")) << first.output;
    EXPECT_TRUE(first.has("parental gate: wrong code; a new one is shown")) << first.output;
    EXPECT_TRUE(first.has("parental gate passed")) << first.output;
    // The time gift is in the user's record file: the fresh record's 15 minutes and 15 more.
    std::string record = testsupport::readFile((fs::path(writable) / "UserInfo10001.json").string());
    EXPECT_NE(record.find("\"gameSurplusTime\":\"30\""), std::string::npos) << record.substr(0, 200);

    // A second start the same day shows no window.
    ProgramRun second = play(kSecondStart, "again");
    ASSERT_EQ(second.status, 0) << second.output;
    expectShot("again", "second-start");
    EXPECT_TRUE(second.has("after-login: opening the home screen")) << second.output;
    EXPECT_FALSE(second.has("\"op\":\"popUpWindow\"")) << second.output;
    EXPECT_FALSE(second.has("m_winSize.width/2")) << second.output;
}

TEST_F(HomeScreenRoadTest, RealDatesKeepTheAppsCloseDate) {
    ProgramRun real = run({"--headless", "--frames", "2", "--writable-dir", writable, "--real-dates"});
    ASSERT_EQ(real.status, 0) << real.output;
    EXPECT_FALSE(real.has("demo close date")) << real.output;
    ProgramRun given = run({"--headless", "--frames", "2", "--writable-dir", writable, "--close-app-time", "20300101"});
    ASSERT_EQ(given.status, 0) << given.output;
    EXPECT_FALSE(given.has("demo close date")) << given.output;
}

}  // namespace
