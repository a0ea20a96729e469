#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/placing/CakeMania2/CakeManiaLayer2.h"

namespace {

KIDS_TEACHING_HAND_SUITE(CakeMania2HandTest, CakeManiaLayer2, "April");

// The teaching hand's fingertip, once the hand shows, is on a piece to pick.
TEST_F(CakeMania2HandTest, TheTeachingHandPointsAtItsTarget) {
    start("1_2_3", "3", "1", "0");
    expectTheHandOn({"studyPiece*", "cakeRight*"});
}

// Both hands of the teaching page, once shown, point at the two right pieces, each drawn about
// as large as the piece it points at (a hand inside the piece's own scale would be half that).
TEST_F(CakeMania2HandTest, BothHandsPointAtTheirPiecesAtAHandsSize) {
    start("1_2_3", "3", "1", "0");
    ASSERT_TRUE(runUntil([this] { return shownHands(runningScene()).size() == 2; }, 60.0));
    advance(0.3);
    const std::vector<engine::Node*> pieces = shownNodes(runningScene(), {"studyPiece1", "studyPiece2"});
    ASSERT_EQ(pieces.size(), 2u);
    for (engine::SkeletonAnimation* hand : shownHands(runningScene())) {
        engine::Node* piece = pointedAt(hand, pieces);
        ASSERT_NE(piece, nullptr) << whereItPoints(hand, pieces);
        EXPECT_EQ(hand->getParent(), piece) << "the hand goes with its piece";
        EXPECT_GE(testsupport::drawnBox(hand).size.height, 0.8f * testsupport::drawnBox(piece).size.height)
            << "the hand on " << piece->getName() << " is drawn " << testsupport::drawnBox(hand).size.height
            << " high";
    }
}

}  // namespace
