#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "games/placing/CakeMania2/CakeManiaLayer2.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(CakeMania2LayoutTest, CakeManiaLayer2, "April");

// A stage's pieces on the table: in the window and clear of one another.
TEST_P(CakeMania2LayoutTest, ThePlayIsInSight) {
    start("3_1_2", "3", "0", "0");
    ASSERT_TRUE(waitForShown("cakeRight0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"cakeRight*", "cakeWrong*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"cakeQuestion", "starSlot"}), std::vector<std::string>{});
}

// The teaching page's end: once both right pieces are tapped and fly onto the board, its words of
// praise show beside them, not under them.
TEST_P(CakeMania2LayoutTest, ThePraiseShowsBesideTheLandedPieces) {
    start("1_2_3", "3", "1", "0");
    ASSERT_TRUE(waitForShown("studyHand", 60.0));
    advance(2.5);
    for (const char* name : {"studyPiece1", "studyPiece2"}) {
        const std::vector<engine::Node*> pieces =
            testsupport::findAll(runningScene(), [name](engine::Node* n) { return n->getName() == name; });
        ASSERT_EQ(pieces.size(), 1u) << name;
        tapNode(pieces.front());
        advance(0.1);
    }
    ASSERT_TRUE(waitForShown("studyResult", 5.0));
    advance(0.1);
    const std::vector<engine::Node*> results =
        testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "studyResult"; });
    ASSERT_EQ(results.size(), 1u);
    const engine::Rect words = pictureink::inkBox(results.front());
    ASSERT_GT(words.size.width, 0.f);
    for (engine::Node* piece : testsupport::findAll(runningScene(), [](engine::Node* n) {
             return (n->getName() == "studyPiece1" || n->getName() == "studyPiece2") && testsupport::isShown(n);
         }))
        EXPECT_FALSE(testsupport::drawnBox(piece).intersectsRect(words)) << piece->getName() << " covers the praise";
}

KIDS_ON_EVERY_DEVICE(CakeMania2LayoutTest);

}  // namespace
