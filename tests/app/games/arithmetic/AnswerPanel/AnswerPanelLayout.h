#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../GameLayoutTest.h"

/// An answer-panel game at each device's window size.
template <class Game>
class AnswerPanelLayoutTest : public GameLayoutTest<Game> {
protected:
    AnswerPanelLayoutTest() : GameLayoutTest<Game>("September") {}

    /// The stage's first answer panel: its four answers in the window and clear of one another,
    /// the figures to count and the stars in the window.
    void expectPanelInSight(const std::string& questions, const std::string& playType) {
        this->start(questions, "3", "0", playType);
        ASSERT_TRUE(this->waitForShown("right", 60.0));
        this->advance(1.0);
        EXPECT_EQ(this->problems({"right", "wrong"}), std::vector<std::string>{});
        EXPECT_EQ(this->offScreen({"AnimState", "std1", "walk0", "walk1", "walk2", "down0", "starSlot"}),
                  std::vector<std::string>{});
    }
};
