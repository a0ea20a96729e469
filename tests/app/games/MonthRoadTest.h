#pragma once

#include <rapidjson/document.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

/// kids-desktop on a month of the demo year whose package is already on the device: the
/// package's folder copied into a fresh writable folder, the map opened with its tutorials done.
class MonthRoadTest : public kidsdesktoptest::KidsDesktopProgramTest {
protected:
    explicit MonthRoadTest(std::string month) : month(std::move(month)) {}

    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        kidsdesktoptest::fs::create_directories(writable);
        kidsdesktoptest::fs::copy(kidsdesktoptest::fs::path(KIDS_BINARY_DIR) / "res/packages/src" / month,
                                  kidsdesktoptest::fs::path(writable) / month,
                                  kidsdesktoptest::fs::copy_options::recursive);
    }

    /// Runs the script on the month's map (with more settings), its screenshots into "shots".
    kidsdesktoptest::ProgramRun play(const std::string& script, std::vector<std::string> more = {}) {
        // A fixed day: the games draw from the clock, so their rounds stay those the tests expect.
        std::vector<std::string> args{"--headless", "--clock-date", "20261229", "--open-month", month, "--tutorials-done", "--dev-gifts", "",
                                      "--writable-dir", writable, "--screenshots", (dir / "shots").string(),
                                      "--script", script};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }

    /// The steps from the map's opening (the month's pet arrives first, its button opens the pet
    /// home and its exit comes back) to a tap on a stage.
    static std::string enterStage(const std::string& uuid) {
        return "waitnode stage" + uuid + " 30; wait 12; tapnode petBtn; waitnode exitBtn 5; tapnode exitBtn; wait 1; swipeto stage" + uuid + "; tapnode stage" + uuid;
    }

    rapidjson::Document record() {
        rapidjson::Document doc;
        doc.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
        return doc;
    }

    /// The month's stage entry (week "W1".."W4", index in its list) of the stored record.
    std::string stageText(const char* week, rapidjson::SizeType index, const char* key) {
        rapidjson::Document doc = record();
        if (!doc.IsObject() || !doc.HasMember("gameInfoDic")) return "<no record>";
        const rapidjson::Value& stage = doc["gameInfoDic"][month.c_str()][week]["GInf"][index];
        return stage.HasMember(key) ? stage[key].GetString() : "<missing>";
    }

    /// A screenshot the run wrote: a real picture of the window's size.
    void expectShot(const std::string& name) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((dir / "shots" / (name + ".png")).string())) << name;
        EXPECT_EQ(image.getWidth(), 960);
        EXPECT_EQ(image.getHeight(), 640);
    }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::string month;
};
