#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../DemoGameTest.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "games/placing/CakeMania/CakeManiaData.h"

namespace {

class CakeManiaPicturesTest : public DemoGameTest<engine::Node> {
protected:
    CakeManiaPicturesTest() : DemoGameTest("April") {}

    /// The colour of the picture near its lower left corner, clear of its words and its gap.
    std::array<int, 3> colourOf(const std::string& file) {
        engine::Image picture;
        EXPECT_TRUE(picture.initWithImageFile(
            engine::FileUtils::getInstance()->fullPathForFilename("April/CakeMania/" + file)))
            << file;
        if (picture.getWidth() == 0) return {-255, -255, -255};
        const size_t x = static_cast<size_t>(picture.getWidth()) / 10;
        const size_t y = static_cast<size_t>(picture.getHeight()) * 9 / 10;
        const uint8_t* p = &picture.getData()[(y * static_cast<size_t>(picture.getWidth()) + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

int apart(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// A child picks the piece by the cake's colour: the right piece is the cake's colour and every
// other piece of the stage is plainly another one, in each stage and on the teaching page.
TEST_F(CakeManiaPicturesTest, TheRightPieceIsTheCakesColourAndNoOtherIs) {
    struct Board {
        std::string name, cake, right;
        std::vector<std::string> wrong;
    };
    std::vector<Board> boards{{"the teaching page",
                               "study_tips_0.png",
                               "study_item_3.png",
                               {"study_item_0.png", "study_item_1.png", "study_item_2.png"}}};
    for (const char* id : {"1", "2", "3"}) {
        cakemania::Stage stage;
        std::string why;
        const std::string plist = "April/CakeMania/stage" + std::string(id) + ".plist";
        ASSERT_TRUE(
            cakemania::readStage(engine::FileUtils::getInstance()->getValueMapFromFile(plist), stage, why))
            << plist << ": " << why;
        boards.push_back({plist, stage.questionImage, stage.answerImage, stage.wrongImages});
    }
    for (const Board& board : boards) {
        const std::array<int, 3> cake = colourOf(board.cake);
        EXPECT_LE(apart(cake, colourOf(board.right)), 8) << board.name << ": " << board.right;
        for (const std::string& wrong : board.wrong)
            EXPECT_GT(apart(cake, colourOf(wrong)), 60)
                << board.name << ": " << wrong << " looks like the cake";
    }
}

}  // namespace
