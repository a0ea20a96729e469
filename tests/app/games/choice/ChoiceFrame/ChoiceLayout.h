#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../GameLayoutTest.h"

/// A choice game at each device's window size.
template <class Game>
class ChoiceLayoutTest : public GameLayoutTest<Game> {
protected:
    ChoiceLayoutTest() : GameLayoutTest<Game>("September") {}

    /// The first round once its answers are up: the answer boards and the things to tap in the
    /// window and clear of one another, the character and the stars in the window.
    void expectRoundInSight(const std::string& playType, const std::vector<std::string>& things) {
        this->start("1", "3", "0", playType);
        ASSERT_TRUE(this->waitForShown(things.front(), 60.0)) << things.front();
        this->advance(6.0);
        std::vector<std::string> touched = things;
        touched.push_back("answerBoard*");
        EXPECT_EQ(this->problems(touched), std::vector<std::string>{});
        EXPECT_EQ(this->offScreen({"npc", "starSlot"}), std::vector<std::string>{});
    }
};
