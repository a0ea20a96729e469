#pragma once

// Roads through kids-desktop on December's demo package: the package folder copied into the
// writable folder, the month's map opened with the tutorials done, a stage played by a script.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

class DecemberRoadTest : public kidsdesktoptest::KidsDesktopProgramTest {
protected:
    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        std::filesystem::create_directories(writable);
        std::filesystem::copy(std::filesystem::path(KIDS_BINARY_DIR) / "res/packages/src/December",
                              std::filesystem::path(writable) / "December", std::filesystem::copy_options::recursive);
    }

    /// Opens December's map and plays the script (steps a line) after a tap on the stage.
    kidsdesktoptest::ProgramRun play(const std::string& stage, const std::string& script, const std::string& shots) {
        const std::string file = (dir / (stage + ".txt")).string();
        // The map takes its opening moves before its stages answer taps.
        std::ofstream(file) << "waitnode stage" << stage << " 30\nwait 12\ntapnode petBtn\nwait 1\ntapnode stage" << stage << "\n"
                            << script;
        return run({"--headless", "--open-month", "December", "--tutorials-done", "--dev-gifts", "", "--writable-dir",
                    writable, "--screenshots", (dir / shots).string(), "--script", file});
    }

    /// The stored record.
    rapidjson::Document record() const {
        rapidjson::Document doc;
        doc.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
        return doc;
    }
    /// The stage of December's record with that GUUID (null when absent).
    static const rapidjson::Value* stageOf(const rapidjson::Document& doc, const std::string& guuid) {
        if (!doc.IsObject() || !doc.HasMember("gameInfoDic") || !doc["gameInfoDic"].HasMember("December")) return nullptr;
        for (const auto& week : doc["gameInfoDic"]["December"].GetObject()) {
            if (!week.value.IsObject() || !week.value.HasMember("GInf")) continue;  // "PlayerPos" and the like
            for (const auto& stage : week.value["GInf"].GetArray())
                if (stage.HasMember("GUUID") && guuid == stage["GUUID"].GetString()) return &stage;
        }
        return nullptr;
    }

    /// Three stars on every stage before `guuid` in map order, so that it is open.
    void openUpTo(const std::string& guuid) {
        ASSERT_EQ(run({"--headless", "--open-month", "December", "--tutorials-done", "--dev-gifts", "", "--writable-dir",
                       writable, "--script", "wait 1"})
                      .status,
                  0);
        rapidjson::Document doc = record();
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("gameInfoDic"));
        for (auto& week : doc["gameInfoDic"]["December"].GetObject()) {
            if (!week.value.IsObject() || !week.value.HasMember("GInf")) continue;
            for (auto& stage : week.value["GInf"].GetArray()) {
                if (std::string(stage["GUUID"].GetString()) >= guuid) continue;
                stage.RemoveMember("Star");
                stage.AddMember("Star", "3", doc.GetAllocator());
            }
        }
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        doc.Accept(writer);
        std::ofstream(writable + "UserInfolocal.json", std::ios::trunc) << text.GetString();
    }

    /// Every screenshot of the folder is a real 960 x 640 PNG, and they are not all one frame.
    void expectScreenshots(const std::string& shots, std::size_t atLeast) {
        std::set<std::string> distinct;
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / shots)) {
            engine::Image image;
            ASSERT_TRUE(image.initWithImageFile(entry.path().string())) << entry.path();
            EXPECT_EQ(image.getWidth(), 960);
            EXPECT_EQ(image.getHeight(), 640);
            distinct.insert(testsupport::readFile(entry.path().string()));
            ++count;
        }
        EXPECT_GE(count, atLeast);
        EXPECT_EQ(distinct.size(), count) << "each screenshot shows its own moment";
    }

    static std::string tail(const kidsdesktoptest::ProgramRun& run) {
        return run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    }
};
