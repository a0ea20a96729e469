#pragma once

// A route game played in kids-desktop on the demo content from the September map; routes are
// drawn from tile to tile by name.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace routeroad {

namespace fs = std::filesystem;

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

inline void expectPicture(const fs::path& path) {
    ASSERT_TRUE(fs::exists(path)) << path;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
}

class RouteRoadTest : public KidsDesktopProgramTest {
protected:
    ProgramRun play(const std::string& script) {
        shots = dir / "shots";
        std::string scriptFile = (dir / "play.txt").string();
        std::ofstream(scriptFile) << script;
        return run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                    shots.string(), "--script", scriptFile});
    }

    /// The stage entry of the saved record.
    std::string stageText(const char* week, rapidjson::SizeType index, const char* key) {
        rapidjson::Document record;
        record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
        if (!record.IsObject()) return "<no record>";
        const rapidjson::Value& stage = record["gameInfoDic"]["September"][week]["GInf"][index];
        return stage[key].GetString();
    }

    fs::path shots;
};

}  // namespace routeroad
