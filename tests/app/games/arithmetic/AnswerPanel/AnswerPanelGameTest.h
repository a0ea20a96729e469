#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "games/arithmetic/AnswerPanel/AnswerPanelDamage.h"
#include "StarLayer1.h"
#include "Utilities/Global.h"
#include "engine/LabelAtlas.h"
#include "engine/ui/Button.h"

/// An answer-panel game (one answer a round) on a plain scene, started with a stage map.
template <class Game>
class AnswerPanelGameTest : public AnswerPanelDamageTest {
protected:
    void SetUp() override {
        AnswerPanelDamageTest::SetUp();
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

    /// Runs frames until the answers unlock or the play ends.
    bool waitForPanel(double seconds = 60.0) {
        return runUntil([this] { return !game->isInputLocked() || game->isFinished(); }, seconds);
    }

    engine::ui::Button* button(bool right) {
        for (engine::ui::Button* b : game->getAnswerButtons())
            if ((b->getName() == "right") == right) return b;
        return nullptr;
    }

    void answer(bool right) {
        ASSERT_TRUE(waitForPanel());
        tap(testsupport::worldPointOf(button(right)));
    }

    static int labelValue(engine::Node* button) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(button->getChildByName("answerLabel"));
        return label ? std::atoi(label->getString().c_str()) : -1;
    }

    std::multiset<int> panelNumbers() {
        std::multiset<int> numbers;
        for (engine::ui::Button* b : game->getAnswerButtons()) numbers.insert(labelValue(b));
        return numbers;
    }

    /// Waits for the panel: it shows `panel`, the button named "right" shows `rightValue` and no
    /// other does; `logged` (when not empty) was logged.
    void expectPanel(int rightValue, const std::multiset<int>& panel, const std::string& logged) {
        ASSERT_TRUE(waitForPanel());
        EXPECT_EQ(panelNumbers(), panel);
        EXPECT_EQ(labelValue(button(true)), rightValue);
        for (engine::ui::Button* b : game->getAnswerButtons()) {
            if (b->getName() == "wrong") {
                EXPECT_NE(labelValue(b), rightValue);
            }
        }
        if (!logged.empty()) {
            EXPECT_TRUE(logContains(logged)) << logged;
        }
    }

    /// Plays `rounds` counted rounds, the first `rights` of them right, to the end of the play:
    /// 40 + 20 a right answer, a star each, the win or fail sound, a screenshot a wrong round.
    void playAndExpectScore(int rounds, int rights, double closing) {
        for (int round = 0; round < rounds; ++round) answer(round < rights);
        ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, closing + 1.0));
        EXPECT_EQ(game->getScore(), 40 + 20 * rights);
        EXPECT_EQ(Global::getInstance()->gameScore, 40 + 20 * rights);
        EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), rights);
        EXPECT_EQ(effectCount("sound_win.mp3"), rights >= 1 ? 1 : 0);
        EXPECT_EQ(effectCount("sound_fail.mp3"), rights == 0 ? 1 : 0);
        advance(1.0);
        for (int n = 1; n <= rounds; ++n)
            EXPECT_EQ(std::filesystem::exists(Global::screenShotPath(n)), n > rights) << "round " << n;
    }

    int effectCount(const std::string& tail) {
        int count = 0;
        for (const std::string& path : testsupport::soundsPlayed(*recorder))
            if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) ++count;
        return count;
    }

    Game* game = nullptr;
    StageDataDic data;
};
