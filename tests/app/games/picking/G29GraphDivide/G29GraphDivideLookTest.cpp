#include <string>

#include "../../DemoGameTest.h"
#include "../PickingFrame/PictureLook.h"
#include "games/picking/G29GraphDivide/G29Layer.h"

namespace {

class G29GraphDivideLookTest : public DemoGameTest<G29Layer> {
protected:
    G29GraphDivideLookTest() : DemoGameTest<G29Layer>("January") {}
};

// The figure shows its pieces in gray, so a piece is matched to its place by its outline alone:
// every two of the twelve pieces differ in outline over more than a twentieth of their area.
TEST_F(G29GraphDivideLookTest, ThePiecesDifferInOutline) {
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            const std::string first = "January/G29GraphDivide/g29_item_" + std::to_string(a) + ".png";
            const std::string second = "January/G29GraphDivide/g29_item_" + std::to_string(b) + ".png";
            EXPECT_GT(picturelook::outlineShare(picturelook::picture(first), picturelook::picture(second)),
                      0.05f)
                << first << " and " << second;
        }
}

}  // namespace
