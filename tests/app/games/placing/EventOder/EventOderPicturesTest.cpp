#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../DemoGameTest.h"
#include "../../puzzles/PuzzleSpots/SpotPictures.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "games/placing/EventOder/EventOderData.h"

namespace {

class EventOderPicturesTest : public DemoGameTest<engine::Node> {
protected:
    EventOderPicturesTest() : DemoGameTest("April") {}
};

// The square middle of the picture's lower part, under a line of words along its top, as the
// patch `spotpictures` measures: rows from the top.
std::vector<int> underTheWords(const engine::Image& picture) {
    const float height = static_cast<float>(picture.getHeight());
    return spotpictures::patchAt(picture,
                                 engine::Vec2(0.5f * static_cast<float>(picture.getWidth()), 0.42f * height),
                                 static_cast<int>(0.64f * height));
}

// The share of the patch's pixels drawn in a colour of their own: unlike the picture's ground and
// lighter than the dark grey of words on a light picture (the soft edges of letters count a
// little).
double drawnShare(const std::vector<int>& patch, const engine::Image& picture) {
    const uint8_t* ground = &picture.getData()[(3 * static_cast<size_t>(picture.getWidth()) + 3) * 4];
    size_t drawn = 0;
    for (size_t i = 0; i + 3 < patch.size(); i += 4) {
        int apart = 0, lightest = 0;
        for (int c = 0; c < 3; ++c) {
            apart = std::max(apart, std::abs(patch[i + c] - ground[c]));
            lightest = std::max(lightest, patch[i + c]);
        }
        drawn += apart > 40 && lightest >= 100 ? 1 : 0;
    }
    return patch.empty() ? 0 : static_cast<double>(drawn) / static_cast<double>(patch.size() / 4);
}

// Each story of April's package shows its steps as drawings a child can order without reading:
// every picture is drawn under its words, and no two steps of one story look alike.
TEST_F(EventOderPicturesTest, EveryStepOfAStoryIsADrawingOfItsOwn) {
    for (const char* id : {"1", "2", "3", "4"}) {
        const std::string plist = "April/EventOder/stage" + std::string(id) + ".plist";
        eventoder::Stage stage;
        std::string why;
        ASSERT_TRUE(
            eventoder::readStage(engine::FileUtils::getInstance()->getValueMapFromFile(plist), stage, why))
            << plist << ": " << why;
        std::vector<std::vector<int>> drawn;
        for (const std::string& file : stage.images) {
            engine::Image picture;
            ASSERT_TRUE(picture.initWithImageFile(
                engine::FileUtils::getInstance()->fullPathForFilename("April/EventOder/" + file)))
                << file;
            drawn.push_back(underTheWords(picture));
            EXPECT_GT(drawnShare(drawn.back(), picture), 0.06) << file << " shows no drawing";
        }
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_GT(spotpictures::difference(drawn[i], drawn[j]), 0.05)
                    << stage.images[i] << " and " << stage.images[j] << " look alike";
    }
}

}  // namespace
