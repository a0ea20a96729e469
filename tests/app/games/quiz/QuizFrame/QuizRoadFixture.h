#pragma once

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

/// One stage played on the road: the stage, a name for its screenshots, the script from the
/// game's start, the "GScore" and "Star" the record keeps, and the screenshots to check.
struct RoadRow {
    const char* guuid;
    const char* name;
    std::string script;
    const char* score;
    const char* stars;
    std::vector<std::string> screens;
};

/// Plays February's stages in the real kids-desktop program on the demo content: the month's
/// package folder copied into the writable folder, every other stage of the month given a star
/// so that the played one is open, the stage tapped on the map and played by a script to the
/// results screen.
class QuizRoadTest : public kidsdesktoptest::KidsDesktopProgramTest {
protected:
    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        kidsdesktoptest::fs::create_directories(writable);
        kidsdesktoptest::fs::copy(kidsdesktoptest::fs::path(KIDS_BINARY_DIR) / "res/packages/src/February",
                                  kidsdesktoptest::fs::path(writable) / "February",
                                  kidsdesktoptest::fs::copy_options::recursive);
        ASSERT_EQ(openFebruary("wait 1", (dir / "first").string()).status, 0);
        pristine = testsupport::readFile(recordFile());
        ASSERT_FALSE(pristine.empty());
    }

    std::string recordFile() const { return writable + "UserInfolocal.json"; }

    kidsdesktoptest::ProgramRun openFebruary(const std::string& script, const std::string& shots) {
        return run({"--headless", "--open-month", "February", "--tutorials-done", "--dev-gifts", "",
                    "--writable-dir", writable, "--screenshots", shots, "--script", script});
    }

    /// Plays stage `guuid` with `script` from the map to the results, which it shoots as
    /// "results"; the screenshots go to a folder named after the run.
    kidsdesktoptest::ProgramRun play(const std::string& guuid, const std::string& name,
                                     const std::string& script) {
        rapidjson::Document record;
        record.Parse(pristine.c_str());
        for (rapidjson::Value* stages : weeks(record))
            for (auto& stage : stages->GetArray()) {
                if (std::string(stage["GUUID"].GetString()) == guuid) continue;
                stage.RemoveMember("Star");
                stage.AddMember("Star", "1", record.GetAllocator());
            }
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        record.Accept(writer);
        std::ofstream(recordFile(), std::ios::trunc) << text.GetString();
        const std::string stage = "stage" + guuid;
        shots = dir / name;
        return openFebruary("waitnode " + stage + " 30; wait 12; tapnode petBtn; waitnode exitBtn 5; tapnode exitBtn; wait 1; swipeto " + stage + "; tapnode " + stage +
                                "; " + script + "; waitnode settleAccounts 120; wait 1.5; screenshot results",
                            shots.string());
    }

    /// Plays each row's stage of game `gameId` to its results and checks the run: no data
    /// fault, no missing picture, the record's score and stars, the screenshots.
    void playRows(int gameId, const std::vector<RoadRow>& rows) {
        for (const RoadRow& row : rows) {
            SCOPED_TRACE(row.name);
            kidsdesktoptest::ProgramRun result = play(row.guuid, row.name, row.script);
            ASSERT_EQ(result.status, 0) << result.output;
            EXPECT_TRUE(result.has("gameId : " + std::to_string(gameId))) << result.output;
            EXPECT_FALSE(result.has("the play ends with score")) << result.output;
            EXPECT_EQ(stageResult(row.guuid), std::make_pair(std::string(row.score), std::string(row.stars)));
            expectScreens(row.screens);
        }
    }

    /// The stage's entry of the record after the run: its "GScore" and "Star".
    std::pair<std::string, std::string> stageResult(const std::string& guuid) {
        rapidjson::Document record;
        record.Parse(testsupport::readFile(recordFile()).c_str());
        for (rapidjson::Value* stages : weeks(record))
            for (auto& stage : stages->GetArray())
                if (std::string(stage["GUUID"].GetString()) == guuid)
                    return {stage["GScore"].GetString(), stage["Star"].GetString()};
        return {};
    }

    /// The stage lists of February's weeks in a record.
    static std::vector<rapidjson::Value*> weeks(rapidjson::Document& record) {
        std::vector<rapidjson::Value*> out;
        if (!record.IsObject() || !record.HasMember("gameInfoDic") ||
            !record["gameInfoDic"].HasMember("February"))
            return out;
        for (auto& week : record["gameInfoDic"]["February"].GetObject())
            if (week.value.IsObject() && week.value.HasMember("GInf") && week.value["GInf"].IsArray())
                out.push_back(&week.value["GInf"]);
        return out;
    }

    /// Every named screenshot of the last run is a real picture, and no two are the same frame.
    void expectScreens(const std::vector<std::string>& names) {
        std::vector<std::string> contents;
        for (const std::string& name : names) {
            kidsdesktoptest::fs::path file = shots / (name + ".png");
            engine::Image image;
            EXPECT_TRUE(image.initWithImageFile(file.string())) << file;
            std::string bytes = testsupport::readFile(file.string());
            for (std::size_t i = 0; i < contents.size(); ++i)
                EXPECT_TRUE(bytes != contents[i]) << name << " repeats " << names[i];
            contents.push_back(bytes);
        }
    }

    std::string pristine;
    kidsdesktoptest::fs::path shots;
};
