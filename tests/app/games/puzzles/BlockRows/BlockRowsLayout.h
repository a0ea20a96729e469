#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../GameLayoutTest.h"

/// A falling-rows game on May's content at each device's window size.
template <class Game>
class BlockRowsLayoutTest : public GameLayoutTest<Game> {
protected:
    BlockRowsLayoutTest() : GameLayoutTest<Game>("May") {}

    /// Once the first wave's blocks show: the board with the asked kind, the table and its blocks
    /// in the window, the board clear of the table and of every block.
    void expectBoardInSight() {
        ASSERT_TRUE(this->waitForShown("block*", 15.0));
        this->advance(1.5);
        EXPECT_EQ(this->problems({"board", "table"}), std::vector<std::string>{});
        EXPECT_EQ(this->problems({"board", "block*"}), std::vector<std::string>{});
        EXPECT_EQ(this->offScreen({"table", "block*", "questionPic"}), std::vector<std::string>{});
    }
};
