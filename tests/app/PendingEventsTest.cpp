#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserDocTestSupport.h"

namespace {

using namespace userdoctest;

// 2021-09-06 10:00:00 in Shanghai, the harness's start time.
constexpr const char* kNow = "1630893600000";

class PendingEventsTest : public UserDocTest {
protected:
    void SetUp() override {
        UserDocTest::SetUp();
        manager()->initDataForJson("");
    }
    std::string lastEvent() { return text(events()[events().Size() - 1]); }
};

TEST_F(PendingEventsTest, EachOpGetsItsKeysInTheirOrder) {
    struct Case {
        const char* op;
        const char* target;
        int value;
        const char* resultCode;
        std::string json;
    };
    const std::string tail = std::string(",\"time\":") + kNow;
    const std::string device = R"(,"devm":"PixelTest","devs":"11"})";
    const std::vector<Case> cases = {
        {"enter-game", "105", 0, "", R"({"target":"105")" + tail + R"(,"op":"enter-game")" + device},
        {"play-game", "105", 85, "", R"({"resultScore":85,"target":"105")" + tail + R"(,"op":"play-game")" + device},
        {"sign-in", "", 7, "", "{" + tail.substr(1) + R"(,"op":"sign-in")" + device},
        {"check-package", "May.zip", 0, "9e107d9d372bb6826bd81d3542a419d6",
         R"({"result":0,"resultCode":"9e107d9d372bb6826bd81d3542a419d6","target":"May.zip")" + tail +
             R"(,"op":"check-package")" + device},
        {"check-unzip-package", "May.zip", 1, "",
         R"({"result":1,"target":"May.zip")" + tail + R"(,"op":"check-unzip-package")" + device},
        {"check-delete-package", "May.zip", 1, "",
         R"({"result":1,"target":"May.zip")" + tail + R"(,"op":"check-delete-package")" + device},
        {"unzip-package", "May.zip", 1, "", R"({"target":"May.zip")" + tail + R"(,"op":"unzip-package")" + device},
        {"something-new", "x", 3, "code", R"({"resultCode":"code","target":"x")" + tail + R"(,"op":"something-new")" +
                                              device},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        global()->saveUserDataForJson(c.op, c.target, c.value, c.resultCode);
        EXPECT_EQ(lastEvent(), c.json);
    }
    EXPECT_EQ(events().Size(), cases.size());
}

TEST_F(PendingEventsTest, EveryEventIsInTheFileAtOnce) {
    Global::saveString("77", "userid");
    manager()->initDataForJson("");
    global()->saveUserDataForJson("sign-out", "", 0, "");
    global()->saveUserDataForJson("sign-in", "", 0, "");
    std::string file = testsupport::readFile(dataFile("77"));
    EXPECT_EQ(file, text(events()));
    EXPECT_EQ(parsedFile(dataFile("77")).Size(), 2u);
    EXPECT_TRUE(logContains("用户日志数据保存本地4 = " + file));
}

TEST_F(PendingEventsTest, WithoutTheHostsDeviceMethodsTheirKeysAreLeftOut) {
    engine::HostBridge::reset();
    global()->saveUserDataForJson("sign-in", "", 0, "");
    EXPECT_EQ(lastEvent(), std::string("{\"time\":") + kNow + ",\"op\":\"sign-in\"}");
}

TEST_F(PendingEventsTest, APlayedRoundCarriesItsScreenshotsOnlyAfterASucceededRequest) {
    testsupport::writeFile(tempDir() + "ScreenShot1.png", "abc");
    testsupport::writeFile(tempDir() + "ScreenShot3.png", "hello");

    global()->lastRequestSucceeded = false;
    global()->saveUserDataForJson("play-game", "105", 60, "");
    EXPECT_EQ(lastEvent().find("resultSnapshot"), std::string::npos);
    EXPECT_TRUE(logContains("score = 60"));

    global()->lastRequestSucceeded = true;
    global()->saveUserDataForJson("play-game", "105", 100, "");
    EXPECT_EQ(lastEvent(), std::string(R"({"resultScore":100,"resultSnapshot":["YWJj","aGVsbG8="],"target":"105",)") +
                               "\"time\":" + kNow + R"(,"op":"play-game","devm":"PixelTest","devs":"11"})");
}

TEST_F(PendingEventsTest, APlayedRoundWithoutScreenshotsHasNoSnapshotKey) {
    global()->lastRequestSucceeded = true;
    global()->saveUserDataForJson("play-game", "7", 20, "");
    EXPECT_EQ(lastEvent().find("resultSnapshot"), std::string::npos);
}

TEST_F(PendingEventsTest, EventsRecordedBeforeTheDocumentsAreLoadedStillReachAFile) {
    Global::destroyInstance();
    global()->saveUserDataForJson("sign-in", "", 0, "");
    EXPECT_EQ(parsedFile(dataFile()).Size(), 1u);
}

}  // namespace
