/*
 * Checks the painting game's data rules through free functions, without a scene: reading stage
 * keys, placing the canvas under the board, spacing a stroke's stamps, fitting stickers and
 * placing pens. Several tests run a table of cases through one function, so a new rule there needs
 * only a new row. The shuffle test brings its own number source and gives the same order on each
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BaseLayer.h"
#include "games/fishpaintspot/G09Painting/G09Data.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

TEST(G09Data, StageKeysAndTheLinePictureList) {
    struct Case {
        const char* type;
        const char* quest;
        std::vector<int> shapes;
        bool fault;
    } cases[] = {
        {"1", "1_2_3", {1, 2, 3}, false},
        {"1", "2", {2}, false},
        {"1", "0_3", {3}, false},  // no picture 0: left out
        {"1", "", {}, true},       // an empty list would draw modulo zero
        {"1", "x_0", {}, true},
        {"2", "", {}, false},  // free painting needs no line picture
        {"3", "", {}, false},
    };
    for (const Case& c : cases) {
        g09::StageKeys keys = g09::readStageKeys(
            {{"GTpIdx", c.type}, {"GQuestIdx", c.quest}, {"StageNum", "1"}, {"RId", "2"}, {"Teach", "0"}});
        EXPECT_EQ(keys.shapeIds, c.shapes) << c.type << " " << c.quest;
        // A fault is a text, empty when all is well. Only its presence is compared here, so its
        // wording may change freely.
        EXPECT_EQ(!keys.fault.empty(), c.fault) << c.type << " " << c.quest;
        EXPECT_EQ(keys.picSet, 2);
    }
    // Without keys the type falls back to 0, and the empty picture list is no fault, as it is for
    // types 2 and 3.
    g09::StageKeys missing = g09::readStageKeys({});
    EXPECT_EQ(missing.typeIdx, 0);
    EXPECT_TRUE(missing.fault.empty());
}

TEST(G09Data, TheCanvasOffsetPutsTheBoardsLowerLeftCornerAtPixelZero) {
    const Vec2 positions[] = {{514.f, 368.f}, {300.f, 200.f}};
    const Size sizes[] = {{800.f, 440.f}, {1020.f, 544.f}, {333.f, 201.f}};
    for (const Vec2& at : positions)
        for (const Size& size : sizes) {
            // An 800 x 440 board at (514, 368) has its lower left corner at (114, 148). The offset
            // must then be (-114, -148), which brings the upper right corner from (914, 588) to
            // (800, 440).
            Vec2 lowerLeft(at.x - size.width / 2, at.y - size.height / 2);
            Vec2 upperRight(at.x + size.width / 2, at.y + size.height / 2);
            Vec2 offset = g09::canvasOffset(at, size);
            EXPECT_FLOAT_EQ(lowerLeft.x + offset.x, 0.f);
            EXPECT_FLOAT_EQ(lowerLeft.y + offset.y, 0.f);
            EXPECT_FLOAT_EQ(upperRight.x + offset.x, size.width);
            EXPECT_FLOAT_EQ(upperRight.y + offset.y, size.height);
        }
}

TEST(G09Data, StrokeStampsAreOnePointApartFromTheNewPosition) {
    struct Case {
        Vec2 cur, prev;
        std::size_t stamps;
    } cases[] = {
        {{10.f, 10.f}, {10.5f, 10.5f}, 0},  // a slow move draws nothing
        {{10.f, 10.f}, {11.f, 10.f}, 0},    // exactly one point: nothing either
        {{10.f, 10.f}, {20.5f, 10.f}, 10},
        {{0.f, 0.f}, {3.f, 4.f}, 5},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> stamps = g09::strokeStamps(c.cur, c.prev);
        ASSERT_EQ(stamps.size(), c.stamps) << c.prev.x;
        if (stamps.empty()) continue;
        EXPECT_FLOAT_EQ(stamps.front().x, c.cur.x);
        EXPECT_FLOAT_EQ(stamps.front().y, c.cur.y);
        for (std::size_t i = 1; i < stamps.size(); ++i)
            EXPECT_NEAR(stamps[i].distance(stamps[i - 1]), 1.f, 1e-4f);
        // Stamps run from the new position back towards the previous one and stop short of it. For
        // (0, 0) and (3, 4), 5 apart, they lie 0, 1, 2, 3 and 4 points from the new position.
        EXPECT_GT(stamps.back().distance(c.prev), 0.f) << "the previous point is not stamped again";
    }
}

TEST(G09Data, AStickerFitsOnlyWithAllFourCornersOnTheBoard) {
    const Rect board(100.f, 100.f, 400.f, 200.f);
    // The board spans x 100 to 500 and y 100 to 300. At scale 0.5 an 80-point sticker reaches 20
    // from its centre, so x 120 just touches the left edge and fits, while x 119 reaches 99 and
    // does not.
    struct Case {
        Vec2 centre;
        float scale;
        bool fits;
    } cases[] = {
        {{300.f, 200.f}, 0.5f, true},  {{120.f, 200.f}, 0.5f, true},  {{119.f, 200.f}, 0.5f, false},
        {{480.f, 200.f}, 0.5f, true},  {{481.f, 200.f}, 0.5f, false}, {{300.f, 119.f}, 0.5f, false},
        {{300.f, 281.f}, 0.5f, false}, {{140.f, 200.f}, 1.f, true},   {{139.f, 200.f}, 1.f, false},
        {{300.f, 200.f}, 2.6f, false},  // 208 high does not fit in 200
    };
    for (const Case& c : cases)
        EXPECT_EQ(g09::fitsOnBoard(c.centre, Size(80.f, 80.f), c.scale, board), c.fits) << c.centre.x << "," << c.centre.y;
}

TEST(G09Data, TheStickerShuffleKeepsEveryStickerOnce) {
    std::vector<int> ids;
    for (int i = 1; i <= g09::kStickerCount; ++i) ids.push_back(i);
    int draw = 0;
    // The draws follow a fixed sequence and stay within 0 to n - 1, whatever length is asked for.
    BaseLayer::shuffle(ids, [&draw](int n) { return (draw++ * 7) % n; });
    std::vector<int> sorted = ids;
    // A copy is sorted, because the last check still needs the shuffled order. A lost or doubled
    // sticker would break the run 1, 2, 3 and so on.
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < g09::kStickerCount; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    EXPECT_NE(ids.front(), 1);
}

TEST(G09Data, PensStandSixtyPointsApartAndTheEraserAtSixNinetySix) {
    // Pen i stands at 270 + 60 * i, so pen 6 is at 630. The eraser keeps a place of its own
    // outside that row.
    EXPECT_FLOAT_EQ(g09::penX(0), 270.f);
    EXPECT_FLOAT_EQ(g09::penX(6), 630.f);
    EXPECT_FLOAT_EQ(g09::penX(g09::kEraser), 696.f);
    EXPECT_EQ(g09::kColors[g09::kEraser], engine::Color3B(255, 253, 245));
}

}  // namespace
