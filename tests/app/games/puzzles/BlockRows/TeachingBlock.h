#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../TeachingHand.h"
#include "games/puzzles/BlockRows/BlockRowsLayer.h"
#include "games/puzzles/BlockRows/RowBlock.h"

/// The falling rows' teaching hand points, all through its click, at the block the game means:
/// the last block of the wave that answers the asked kind.
inline void expectHandOnTheAnsweringBlock(BlockRowsLayer* game, const std::function<void(double)>& advance) {
    ASSERT_NE(game->getTeachHand(), nullptr);
    const std::vector<RowBlock*> blocks(game->getBlocks().begin(), game->getBlocks().end());
    RowBlock* meant = nullptr;
    for (RowBlock* block : game->getNewBlocks())
        if (block->answers(game->getAskedKind())) meant = block;
    ASSERT_NE(meant, nullptr);
    for (double at : {0.0, 0.2, 0.4}) {
        RowBlock* pointed = pointedAt(game->getTeachHand(), blocks);
        ASSERT_NE(pointed, nullptr) << "the fingertip on no block, " << at << " s into the click";
        EXPECT_EQ(pointed, meant) << "another block than the last of the wave that answers, " << at << " s in";
        advance(0.2);
    }
}
