#pragma once

#include <fstream>
#include <map>
#include <string>

#include "SharedPiecesFixture.h"
#include "Utilities/Global.h"
#include "engine/FileUtils.h"

/// A running empty scene with February's demo content on the search paths (the test's folder
/// first, so files a test writes override the demo's), for the picture quiz, the barbecue and
/// the claw game.
class QuizGameTest : public SharedPiecesTest {
protected:
    static constexpr const char* kDemoTree = KIDS_BINARY_DIR "/res/";

    void setUpPlatform() override {
        SharedPiecesTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths(
            {tempDir(), std::string(kDemoTree) + "packages/src/", kDemoTree, kFixtureTree});
    }

    void SetUp() override {
        SharedPiecesTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "February";
    }

    /// Writes "February/<relative>" as a plist dict of integers into the test's folder.
    void writeIntPlist(const std::string& relative, const std::map<std::string, int>& values) {
        std::string path = tempDir() + "February/" + relative;
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/') + 1));
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (const auto& [key, value] : values)
            out << "<key>" << key << "</key><integer>" << value << "</integer>";
        out << "</dict></plist>\n";
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    bool played(const std::string& path) const {
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) return true;
        return false;
    }
    int timesPlayed(const std::string& path) const {
        int n = 0;
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) ++n;
        return n;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }
};
