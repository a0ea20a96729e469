#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../../DemoGameTest.h"
#include "../../PictureInk.h"
#include "../PickingFrame/PictureLook.h"
#include "games/picking/G29GraphDivide/G29Data.h"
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

// The gray figure of every question shows each piece's outline whole: the drawings of its pieces,
// at their spots and at the board's scale, never lie over one another.
TEST_F(G29GraphDivideLookTest, TheFigureOutlinesLieApart) {
    for (int question = 0; question < g29::kQuestions; ++question) {
        const std::vector<int> numbers = g29::pieces(question);
        const std::vector<engine::Vec2> spots = g29::layout(question).spots;
        ASSERT_LE(spots.size(), numbers.size()) << "question " << question;
        std::vector<engine::Rect> drawn;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const engine::Image image =
                picturelook::picture("January/G29GraphDivide/g29_item_" + std::to_string(numbers[i]) + ".png");
            std::array<float, 4> f{};
            ASSERT_TRUE(pictureink::inkFractions(image, 0, 0, image.getWidth(), image.getHeight(), f));
            const float w = 0.5f * static_cast<float>(image.getWidth()), h = 0.5f * static_cast<float>(image.getHeight());
            const engine::Vec2 corner = spots[i] - engine::Vec2(w / 2, h / 2);
            drawn.push_back(pictureink::boxOf({corner, corner + engine::Vec2(w, 0), corner + engine::Vec2(w, h),
                                               corner + engine::Vec2(0, h)},
                                              f));
        }
        for (std::size_t a = 0; a < drawn.size(); ++a)
            for (std::size_t b = a + 1; b < drawn.size(); ++b) {
                const float across = std::min(drawn[a].getMaxX(), drawn[b].getMaxX()) -
                                     std::max(drawn[a].getMinX(), drawn[b].getMinX());
                const float up = std::min(drawn[a].getMaxY(), drawn[b].getMaxY()) -
                                 std::max(drawn[a].getMinY(), drawn[b].getMinY());
                EXPECT_FALSE(across > 1.f && up > 1.f)
                    << "question " << question << ": pieces " << numbers[a] << " and " << numbers[b] << " overlap by "
                    << across << " x " << up;
            }
    }
}

}  // namespace
