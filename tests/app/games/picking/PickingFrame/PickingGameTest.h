#pragma once

#include <fstream>
#include <map>
#include <string>

#include "../../../SharedPiecesFixture.h"
#include "Utilities/Global.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/TextureCache.h"
#include "support/Harness.h"
#include "support/TestFiles.h"

/// A running empty scene with the demo content on the search paths: January's package folder
/// (the picking games' content) and the shared pictures, after the test's own folder, where a
/// test writes the files it changes.
class PickingGameTest : public SharedPiecesTest {
protected:
    static constexpr const char* kDemoTree = KIDS_BINARY_DIR "/res/";

    void setUpPlatform() override {
        SharedPiecesTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths(
            {tempDir(), std::string(kDemoTree) + "packages/src/", kDemoTree, kFixtureTree});
    }

    void SetUp() override {
        SharedPiecesTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "January";
    }

    static std::map<std::string, std::string> stageData(int playType, int group, int rounds, bool teach) {
        return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", std::to_string(group)},
                {"StageNum", std::to_string(rounds)}, {"RId", "1"}, {"Teach", teach ? "1" : "0"},
                {"hadG", "0"}, {"WEnd", "0"}};
    }

    /// A new game of type T in place of `game`, handed the stage data after it is added to the
    /// scene, or before when `loadFirst` (as the month scene does for the card flip).
    template <class T>
    T* startGame(T*& game, std::map<std::string, std::string> data, bool loadFirst = false) {
        if (game) game->removeFromParent();
        game = T::create();
        EXPECT_NE(game, nullptr);
        if (loadFirst) game->loadInfoStartGame(data);
        scene->addChild(game, 10);
        if (!loadFirst) game->loadInfoStartGame(data);
        return game;
    }
    void removeScreenshots() {
        for (int n = 1; n <= 3; ++n)
            engine::FileUtils::getInstance()->removeFile(tempDir() + "ScreenShot" + std::to_string(n) + ".png");
    }

    /// Writes a file of the test's own over the demo content ("January/<relative>").
    void writeMonthFile(const std::string& relative, const std::string& text) {
        const std::string path = tempDir() + "January/" + relative;
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/') + 1));
        std::ofstream(path) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    /// A case of a table of damaged content: the file, how it is damaged, the line it logs.
    struct DamagedFile {
        const char* name;
        const char* file;
        bool onePixel;
        const char* logged;
    };
    /// A damaged file of the content ("<month>/<game folder>/<name>") in the test's folder:
    /// a valid 1 x 1 picture, or bytes that read as nothing.
    void damageFile(const std::string& relative, bool onePixel) {
        const std::string path = tempDir() + relative;
        if (onePixel) {
            ASSERT_TRUE(testsupport::writePng(path, 1, 1, engine::Color4B(0, 0, 0, 0)));
        } else {
            engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/') + 1));
            std::ofstream(path) << "damaged";
        }
        forgetContent();
    }
    /// The content's own file again in place of the test's.
    void mendFile(const std::string& relative) {
        engine::FileUtils::getInstance()->removeFile(tempDir() + relative);
        forgetContent();
    }
    static void forgetContent() {
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    bool played(const std::string& path) const {
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) return true;
        return false;
    }
    std::size_t timesPlayed(const std::string& path) const {
        std::size_t n = 0;
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) ++n;
        return n;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }
    /// Finger 1 down on `from`, moved to `to` in a few steps, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        touchBegin(1, from);
        step();
        for (int i = 1; i <= 4; ++i) {
            touchMove(1, from + (to - from) * (i / 4.f));
            step();
        }
        touchEnd(1, to);
    }
};
