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
    /// in the window, the board clear of the table and of every block, the asked kind's card on
    /// the board.
    void expectBoardInSight() {
        ASSERT_TRUE(this->waitForShown("block*", 15.0));
        this->advance(1.5);
        EXPECT_EQ(this->problems({"board", "table"}), std::vector<std::string>{});
        EXPECT_EQ(this->problems({"board", "block*"}), std::vector<std::string>{});
        EXPECT_EQ(this->offScreen({"table", "block*", "questionPic"}), std::vector<std::string>{});
        const auto named = [this](const char* name) {
            return testsupport::findAll(this->runningScene(), [name](engine::Node* n) {
                return n->getName() == name && testsupport::isShown(n);
            });
        };
        ASSERT_FALSE(named("board").empty());
        const engine::Rect board = testsupport::drawnBox(named("board").front());
        for (engine::Node* card : named("questionPic")) {
            const engine::Rect box = testsupport::drawnBox(card);
            EXPECT_TRUE(board.containsPoint(box.origin) && board.containsPoint({box.getMaxX(), box.getMaxY()}))
                << "the card (" << box.getMinX() << ", " << box.getMinY() << ")-(" << box.getMaxX() << ", "
                << box.getMaxY() << ") stands out of the board (" << board.getMinX() << ", " << board.getMinY()
                << ")-(" << board.getMaxX() << ", " << board.getMaxY() << ")";
        }
    }
};
