// kids-desktop on the planet screen: the October package downloaded from the dev back end,
// checked, unpacked and entered; refused packages; a stalled and cut download that resumes.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "support/TestFiles.h"
#include "engine/Image.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;
using kidsdesktoptest::quoted;

// The planet screen's package road on the demo content: the October package from the dev back
// end, behind the parental gate (its code pinned for the script), checked, unpacked, entered.
class KidsDesktopPlanetRoadTest : public KidsDesktopProgramTest {
protected:
    // The home screen's promotion window comes up 5 s after the start, once a day: close it first.
    static constexpr const char* kRoad =
        "waitnode keloClose 30; tapnode keloClose; waitnode 201710 30; screenshot planets; tapnode 201710; waitnode downloadHurry 20; screenshot confirm; "
        "tapnode downloadHurry; waitnode gateDigit4 20; screenshot gate; tapnode gateDigit4; tapnode gateDigit7; "
        "tapnode gateDigit0; waitnode progressLabel 30; screenshot progress; wait 6; screenshot done; "
        "tapnode 201710; wait 0.5";

    // After the road: October's map once the pet's arrival (7 s) is over, the pet button to close
    // the pet tutorial that follows, then the week-1 stage (subtraction, a teaching round with its
    // skip button) tapped and played a while.
    static constexpr const char* kOctoberStage =
        "; waitnode stage1011 30; wait 9; screenshot october-map; tapnode petBtn; waitnode exitBtn 5; tapnode exitBtn; wait 1; swipeto stage1011; tapnode stage1011; "
        "waitnode skipButton 15; wait 3; screenshot october-game";

    ProgramRun road(const std::vector<std::string>& extra = {}, const std::string& then = "") {
        std::vector<std::string> args = {"--headless", "--writable-dir", writable, "--screenshots",
                                         (dir / "shots").string(), "--start", "planets", "--tutorials-done", "--gate-code", "470",
                                         // No demo gifts: their boxes would cover the planets.
                                         "--dev-gifts", "",
                                         "--script", std::string(kRoad) + then};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    fs::path packageOnServer() const { return fs::path(writable) / "devserver/files/file/step/package/October.zip"; }
    void expectShots(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            engine::Image image;
            ASSERT_TRUE(image.initWithImageFile((dir / "shots" / (name + ".png")).string())) << name;
            EXPECT_EQ(image.getWidth(), 960);
        }
    }
};

TEST_F(KidsDesktopPlanetRoadTest, AMonthPackageIsDownloadedCheckedUnpackedAndEntered) {
    ProgramRun result = road({}, kOctoberStage);
    ASSERT_EQ(result.status, 0) << result.output;
    expectShots({"planets", "confirm", "gate", "progress", "done", "october-map", "october-game"});
    // The month's map and the content of its four games, unpacked from the package.
    for (const char* file : {"SceneUI/sys_main_bg_1.png", "SceneUI/sys_main_bg_4.png", "StageLockList.plist",
                             "G32Subtraction/type_2.plist", "DirectionLine/list/1_1.plist",
                             "Carrot/mapList/0_1_1.plist", "G21Arithmetic/type_1.plist"})
        EXPECT_TRUE(fs::exists(fs::path(writable) / "October" / file)) << file;
    EXPECT_FALSE(fs::exists(fs::path(writable) / "October.zip"));
    EXPECT_TRUE(result.has("下载已完成!")) << result.output;
    std::string info = testsupport::readFile((fs::path(writable) / "UserInfo10001.json").string());
    EXPECT_NE(info.find("\"October\":{\"MLock\":\"0\",\"IsDownload\":\"1\""), std::string::npos);
    // The events as they were recorded, in order (the queue may already have been sent).
    const std::string& events = result.output;
    std::size_t at = 0;
    for (const char* op : {"before-download-package", "check-package", "unzip-package", "check-unzip-package",
                           "download-package"}) {
        std::size_t found = events.find(std::string("\"op\":\"") + op + "\"", at);
        ASSERT_NE(found, std::string::npos) << op << " after offset " << at;
        at = found;
    }
    EXPECT_TRUE(result.has("BPDownloadLayer: entering month 1")) << result.output;
    // The October stage starts its game, which finds all of its content.
    EXPECT_TRUE(result.has("gameNameCh: 减一减 gameType: 0 gameId : 32")) << result.output;
    EXPECT_FALSE(result.has("the play ends with score")) << result.output;
}

// Weeks 2 to 4 of October open once the stage before has a star: with the package's October
// folder in place and the first three stages starred, each later stage starts its game, which
// finds all of its content there.
TEST_F(KidsDesktopPlanetRoadTest, TheLaterOctoberStagesPlayFromThePackageContent) {
    fs::create_directories(writable);
    fs::copy(fs::path(KIDS_BINARY_DIR) / "res/packages/src/October", fs::path(writable) / "October",
             fs::copy_options::recursive);
    auto openOctober = [&](const std::string& script, const std::string& shots) {
        return run({"--headless", "--open-month", "October", "--tutorials-done", "--dev-gifts", "", "--writable-dir",
                    writable, "--screenshots", shots, "--script", script});
    };
    ASSERT_EQ(openOctober("wait 1", (dir / "first").string()).status, 0);
    const std::string recordFile = writable + "UserInfolocal.json";
    rapidjson::Document record;
    record.Parse(testsupport::readFile(recordFile).c_str());
    ASSERT_TRUE(record.IsObject() && record.HasMember("gameInfoDic"));
    rapidjson::Value& october = record["gameInfoDic"]["October"];
    for (const char* week : {"W1", "W2", "W3"})
        for (auto& stage : october[week]["GInf"].GetArray()) {
            stage.RemoveMember("Star");
            stage.AddMember("Star", "3", record.GetAllocator());
        }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    record.Accept(writer);
    std::ofstream(recordFile, std::ios::trunc) << text.GetString();

    struct Row {
        const char* stage;
        const char* logged;
    };
    for (Row row : {Row{"1012", "gameNameCh: 方向卡 gameType: 0 gameId : 2"},
                    Row{"1013", "gameNameCh: 小兔回家 gameType: 1 gameId : 1"},
                    Row{"1014", "gameNameCh: 算一算 gameType: 2 gameId : 21"}}) {
        SCOPED_TRACE(row.stage);
        const std::string stage = std::string("stage") + row.stage;
        fs::path shots = dir / row.stage;
        ProgramRun result = openOctober("waitnode " + stage + " 30; wait 12; tapnode petBtn; waitnode exitBtn 5; tapnode exitBtn; wait 1; swipeto " + stage + "; tapnode " + stage +
                                            "; wait 8; screenshot game",
                                        shots.string());
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has(row.logged)) << result.output;
        EXPECT_FALSE(result.has("the round ends with score")) << result.output;
        EXPECT_FALSE(result.has("the play ends with score")) << result.output;
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile((shots / "game.png").string()));
    }
}

TEST_F(KidsDesktopPlanetRoadTest, AWrongDigestOrAnEntryOutsideTheMonthIsRefused) {
    struct Row {
        const char* name;
        bool wrongDigest;
    };
    for (Row row : {Row{"wrong digest", true}, Row{"entry outside the month folder", false}}) {
        SCOPED_TRACE(row.name);
        fs::remove_all(writable);
        fs::create_directories(packageOnServer().parent_path());
        if (row.wrongDigest) {
            fs::copy_file(fs::path(KIDS_BINARY_DIR) / "res/packages/file/step/package/October.zip", packageOnServer());
            std::ofstream(packageOnServer().string() + ".md5") << "0123456789abcdef0123456789abcdef\n";
        } else {
            // A package that would put a key-value store of its own beside the user files.
            fs::path staging = dir / "hostile";
            fs::create_directories(staging / "October/SceneUI");
            fs::copy_file(fs::path(KIDS_BINARY_DIR) / "res/packages/src/October/SceneUI/sys_main_bg_1.png",
                          staging / "October/SceneUI/sys_main_bg_1.png", fs::copy_options::overwrite_existing);
            std::ofstream(staging / "UserDefault.xml") << "<hostile/>";
            std::string command = "cd " + quoted(staging.string()) + " && zip -qr " +
                                  quoted(packageOnServer().string()) + " October UserDefault.xml";
            ASSERT_EQ(std::system(command.c_str()), 0);
        }
        ProgramRun result = road();
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_FALSE(fs::exists(fs::path(writable) / "October"));
        EXPECT_FALSE(fs::exists(fs::path(writable) / "October.zip"));
        EXPECT_TRUE(result.has("网络不稳定，请重新下载")) << result.output;
        EXPECT_FALSE(result.has("BPDownloadLayer: entering month 1"));
        EXPECT_EQ(testsupport::readFile((fs::path(writable) / "UserDefault.xml").string()).find("hostile"), std::string::npos);
        std::string info = testsupport::readFile((fs::path(writable) / "UserInfo10001.json").string());
        EXPECT_NE(info.find("\"October\":{\"MLock\":\"0\",\"IsDownload\":\"0\""), std::string::npos);
    }
}

TEST_F(KidsDesktopPlanetRoadTest, AStalledAndCutDownloadResumesWhereItBroke) {
    // The first transfer stalls, then breaks after 6000 bytes; the second asks for the rest.
    fs::path scripts = dir / "scripts.json";
    std::ofstream(scripts) << R"([{"method":"GET","path":"/file/step/package/October.zip",)"
                           << R"("stallAfterBytes":3000,"stallMs":1500,"cutAfterBytes":6000}])";
    ProgramRun result = road({"--dev-server-scripts", scripts.string()});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("leng:0")) << result.output;
    EXPECT_TRUE(result.has("leng:6000")) << result.output;
    EXPECT_TRUE(fs::exists(fs::path(writable) / "October/SceneUI/sys_main_bg_1.png"));
    EXPECT_TRUE(result.has("下载已完成!"));
}

}  // namespace
