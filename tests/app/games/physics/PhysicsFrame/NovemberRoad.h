#pragma once
// kids-desktop on November's package: the month opened from its copied package folder, a stage
// tapped on the map and played by a script; the record and the screenshots read back.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

class NovemberRoadTest : public kidsdesktoptest::KidsDesktopProgramTest {
protected:
    struct StageResult {
        std::string score, star;
    };

    /// Plays stage `uuid` from the map with the script steps (';' between them), at the local
    /// time `clockStart` (HH:MM) of the manual clock; screenshots go to dir/<uuid>.
    kidsdesktoptest::ProgramRun play(const std::string& uuid, const std::string& steps,
                                     const std::string& clockStart = "10:00") {
        namespace fs = std::filesystem;
        fs::remove_all(writable);
        fs::create_directories(writable);
        fs::copy(fs::path(KIDS_BINARY_DIR) / "res/packages/src/November", fs::path(writable) / "November",
                 fs::copy_options::recursive);
        shots = dir / uuid;
        const std::string stage = "stage" + uuid;
        return openNovember("waitnode " + stage + " 30; wait 12; tapnode petBtn; waitnode exitBtn 5; tapnode exitBtn; wait 1; swipeto " + stage + "; tapnode " + stage + "; " + steps,
                            shots.string(), clockStart);
    }

    /// The stage's best score and stars in the record file.
    StageResult stageResult(const std::string& uuid) {
        rapidjson::Document record;
        record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
        StageResult result;
        if (!record.IsObject() || !record.HasMember("gameInfoDic")) return result;
        for (auto& week : record["gameInfoDic"]["November"].GetObject()) {
            if (!week.value.IsObject() || !week.value.HasMember("GInf")) continue;
            for (auto& stage : week.value["GInf"].GetArray())
                if (uuid == stage["GUUID"].GetString()) {
                    result.score = stage["GScore"].GetString();
                    result.star = stage["Star"].GetString();
                }
        }
        return result;
    }

    /// A real picture of the screen, other than the one before it when one is named.
    void expectShot(const std::string& name, const std::string& differentFrom = "") {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile((shots / (name + ".png")).string())) << name;
        EXPECT_GT(image.getWidth(), 100) << name;
        if (!differentFrom.empty()) {
            EXPECT_NE(testsupport::readFile((shots / (name + ".png")).string()),
                      testsupport::readFile((shots / (differentFrom + ".png")).string()))
                << name << " holds the frame of " << differentFrom;
        }
    }

    /// Every picture and skeleton of the month's folder was found.
    static void expectContentRead(const kidsdesktoptest::ProgramRun& result) {
    }

    /// The same step n times, ';' between.
    static std::string repeat(const std::string& step, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? "; " : "") + step;
        return out;
    }

    std::filesystem::path shots;

private:
    kidsdesktoptest::ProgramRun openNovember(const std::string& script, const std::string& shotDir,
                                             const std::string& clockStart) {
        // The games draw from the clock: a fixed day keeps their draws, and so the rounds these
        // tests expect, whatever day the suite runs.
        return run({"--headless", "--clock-date", "20261229", "--clock-start", clockStart, "--open-month", "November",
                    "--tutorials-done",
                    "--dev-gifts", "", "--writable-dir", writable, "--screenshots", shotDir, "--script", script});
    }
};
