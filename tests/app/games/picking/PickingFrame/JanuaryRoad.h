#pragma once

// kids-desktop on January's package content: the month's folder copied into a fresh writable
// folder, the map opened with the tutorials done, stages unlocked by starring the stages before
// them in the record, and the record read back.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

class JanuaryRoadTest : public kidsdesktoptest::KidsDesktopProgramTest {
protected:
    using ProgramRun = kidsdesktoptest::ProgramRun;

    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(writable);
        fs::copy(fs::path(KIDS_BINARY_DIR) / "res/packages/src/January", fs::path(writable) / "January",
                 fs::copy_options::recursive);
    }

    ProgramRun open(const std::string& script, const std::string& shots) {
        return run({"--headless", "--open-month", "January", "--tutorials-done", "--dev-gifts", "", "--writable-dir",
                    writable, "--screenshots", (dir / shots).string(), "--script", script});
    }

    /// The map, then the stage of that GUUID tapped once the map has settled.
    static std::string openStage(const std::string& guuid) {
        const std::string stage = "stage" + guuid;
        return "waitnode " + stage + " 30; wait 12; tapnode petBtn; waitnode exitBtn 5; tapnode exitBtn; wait 1; swipeto " + stage + "; tapnode " + stage + "; ";
    }

    /// Stars every stage before the one of that GUUID (map order), so that it is open.
    void unlockUpTo(const std::string& guuid) {
        if (!std::filesystem::exists(recordFile())) {
            ASSERT_EQ(open("wait 1", "first").status, 0);
        }
        rapidjson::Document record = readRecord();
        for (const char* week : {"W1", "W2", "W3", "W4"})
            for (auto& stage : record["gameInfoDic"]["January"][week]["GInf"].GetArray()) {
                if (guuid == stage["GUUID"].GetString()) return writeRecord(record);
                stage.RemoveMember("Star");
                stage.AddMember("Star", "3", record.GetAllocator());
            }
        writeRecord(record);
    }

    /// The stage's "GScore" and "Star" in the record, "" when it is not there.
    std::pair<std::string, std::string> stageResult(const std::string& guuid) {
        rapidjson::Document record = readRecord();
        for (const char* week : {"W1", "W2", "W3", "W4"})
            for (auto& stage : record["gameInfoDic"]["January"][week]["GInf"].GetArray()) {
                if (guuid == stage["GUUID"].GetString()) return {stage["GScore"].GetString(), stage["Star"].GetString()};
            }
        return {"", ""};
    }

    /// The run went to its end, started the game and found all of its content and data.
    static void expectCleanRun(const ProgramRun& result, int gameId) {
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has("gameId : " + std::to_string(gameId))) << result.output;
        EXPECT_FALSE(result.has("the play ends with the score so far")) << result.output;
    }

    /// Each a real picture of the window's size, and no two of them the same frame.
    void expectShots(const std::string& shots, const std::vector<std::string>& names) {
        std::vector<std::string> seen;
        for (const std::string& name : names) {
            const std::string path = (dir / shots / (name + ".png")).string();
            engine::Image image;
            ASSERT_TRUE(image.initWithImageFile(path)) << name;
            EXPECT_EQ(image.getWidth(), 960) << name;
            const std::string bytes = testsupport::readFile(path);
            for (const std::string& other : seen) EXPECT_NE(bytes, other) << name << " repeats an earlier frame";
            seen.push_back(bytes);
        }
    }

private:
    std::string recordFile() const { return writable + "UserInfolocal.json"; }
    rapidjson::Document readRecord() {
        rapidjson::Document record;
        record.Parse(testsupport::readFile(recordFile()).c_str());
        EXPECT_TRUE(record.IsObject() && record.HasMember("gameInfoDic"));
        return record;
    }
    void writeRecord(const rapidjson::Document& record) {
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        record.Accept(writer);
        std::ofstream(recordFile(), std::ios::trunc) << text.GetString();
    }
};
