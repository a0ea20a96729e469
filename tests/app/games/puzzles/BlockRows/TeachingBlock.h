/*
 * Gives the falling-row tests one shared check of where the teaching hand points. It works out the
 * meant block from the game's newest wave and asked kind, then compares it with the block under
 * the fingertip at three moments, letting the caller's advance move time between them.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../TeachingHand.h"
#include "engine/Director.h"
#include "games/puzzles/BlockRows/BlockRowsLayer.h"
#include "games/puzzles/BlockRows/RowBlock.h"

/// The falling rows' teaching hand points, all through its click, at the block the game means:
/// the last block of the wave that answers the asked kind; the hand lies on the screen and over
/// no other block.
inline void expectHandOnTheAnsweringBlock(BlockRowsLayer* game, const std::function<void(double)>& advance) {
    ASSERT_NE(game->getTeachHand(), nullptr);
    // A copy of the list, taken once; no block may leave the table while the click is watched.
    const std::vector<RowBlock*> blocks(game->getBlocks().begin(), game->getBlocks().end());
    RowBlock* meant = nullptr;
    // There is no break on purpose: a later match replaces an earlier one, which leaves the last
    // answering block.
    for (RowBlock* block : game->getNewBlocks())
        if (block->answers(game->getAskedKind())) meant = block;
    ASSERT_NE(meant, nullptr);
    // One still moment would not do, since the hand moves within its click; the samples lie 0.2 s
    // apart.
    for (double at : {0.0, 0.2, 0.4}) {
        RowBlock* pointed = pointedAt(game->getTeachHand(), blocks);
        ASSERT_NE(pointed, nullptr) << "the fingertip on no block, " << at << " s into the click";
        EXPECT_EQ(pointed, meant) << "another block than the last of the wave that answers, " << at << " s in";
        const engine::Rect hand = testsupport::drawnBox(game->getTeachHand());
        for (RowBlock* block : blocks)
            if (block != meant && testsupport::isShown(block)) {
                const engine::Rect box = testsupport::drawnBox(block);
                EXPECT_FALSE(hand.intersectsRect(box))
                    << "the hand (" << hand.getMinX() << ", " << hand.getMinY() << ")-(" << hand.getMaxX() << ", "
                    << hand.getMaxY() << ") covers a block at (" << box.getMinX() << ", " << box.getMinY() << ")";
            }
        const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(),
                                   engine::Director::getInstance()->getVisibleSize());
        // Two opposite corners inside an upright rectangle put the whole hand inside it.
        EXPECT_TRUE(visible.containsPoint(hand.origin) && visible.containsPoint({hand.getMaxX(), hand.getMaxY()}))
            << "the hand (" << hand.getMinX() << ", " << hand.getMinY() << ")-(" << hand.getMaxX() << ", "
            << hand.getMaxY() << ") is not wholly on the screen";
        advance(0.2);
    }
}
