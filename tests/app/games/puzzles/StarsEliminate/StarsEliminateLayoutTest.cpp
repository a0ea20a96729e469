/*
 * Runs star elimination on the shared block rows layout fixture to check that its board stays in
 * sight.
 */
#include "../BlockRows/BlockRowsLayout.h"
#include "games/puzzles/StarsEliminate/StarsEliminateLayer.h"

namespace {

using StarsEliminateLayoutTest = BlockRowsLayoutTest<StarsEliminateLayer>;

TEST_P(StarsEliminateLayoutTest, TheAskedKindAndTheBlocksAreInSight) {
    start("1", "1", "0", "1");
    expectBoardInSight();
}

KIDS_ON_EVERY_DEVICE(StarsEliminateLayoutTest);

}  // namespace
