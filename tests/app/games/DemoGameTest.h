#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HubFixture.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

/// A game on a plain scene over the demo content (build/res), with a month package's folder as
/// the month: the game reads the pictures, plists and sounds a child's device holds.
template <class Game>
class DemoGameTest : public HubTest {
protected:
    explicit DemoGameTest(std::string month) : month(std::move(month)) {}

    void setUpPlatform() override {
        HubTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths(
            {tempDir(), KIDS_BINARY_DIR "/res/packages/src/", KIDS_BINARY_DIR "/res/"});
    }

    void SetUp() override {
        HubTest::SetUp();
        Global::getInstance()->setCurMonthStr(month.c_str());
        runEmptyScene();
    }

    Game* start(const std::string& questions, const std::string& rounds = "3", const std::string& teach = "0",
                const std::string& playType = "1") {
        game = Game::create();
        EXPECT_NE(game, nullptr);
        runningScene()->addChild(game, 10);
        data = {{"GTpIdx", playType}, {"GQuestIdx", questions}, {"StageNum", rounds}, {"RId", "1"},
                {"Teach", teach},     {"hadG", "0"},            {"WEnd", "0"}};
        game->loadInfoStartGame(data);
        return game;
    }

    /// The logic area the month scene gives its games: 1024 x 640 in the visible area.
    void useMonthSceneLogicArea() {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        Global::getInstance()->setLogicSize(engine::Size(1024.f, 640.f));
        Global::getInstance()->setLogicAndVisibleDifference(engine::Size(visible.width - 1024.f, visible.height - 640.f));
    }

    /// How many effects whose path ends in `tail` were played.
    int effectCount(const std::string& tail) {
        int count = 0;
        for (const std::string& path : testsupport::soundsPlayed(*recorder))
            if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) ++count;
        return count;
    }

    /// The number after `prefix` on the last log line that starts with it; -1 without one.
    int lastLogged(const std::string& prefix) const {
        int value = -1;
        for (const std::string& line : logLines())
            if (line.compare(0, prefix.size(), prefix) == 0) value = std::atoi(line.c_str() + prefix.size());
        return value;
    }

    std::string month;
    Game* game = nullptr;
    StageDataDic data;
};
