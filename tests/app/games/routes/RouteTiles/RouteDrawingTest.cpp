#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/Harness.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "games/routes/RouteTiles/RouteDrawing.h"
#include "games/routes/RouteTiles/SpriteShape.h"

namespace {

class RouteDrawingTest : public testsupport::EngineTest {
protected:
    /// A route over tiles tagged 1..n of a 9-column board, every tile on it; items on `withItem`.
    std::vector<SpriteShape*> route(int n, const std::vector<int>& withItem) {
        std::vector<SpriteShape*> tiles;
        for (int tag = 1; tag <= n; ++tag) {
            SpriteShape* tile = SpriteShape::createBlank();
            tile->setTag(tag);
            tile->isOnRoute = true;
            for (int item : withItem) tile->hasItem = tile->hasItem || item == tag;
            tiles.push_back(tile);
        }
        return tiles;
    }
};

// Only the last two tiles of a route stay open; a route of one tile is left alone.
TEST_F(RouteDrawingTest, RouteTailKeepsTheLastTwoTilesOpen) {
    std::vector<SpriteShape*> tiles = route(4, {}), closed;
    routetiles::closeRouteTail(tiles, closed);
    ASSERT_EQ(closed.size(), 2u);
    std::vector<bool> open;
    for (SpriteShape* tile : tiles) open.push_back(tile->isCanBack);
    EXPECT_EQ(open, (std::vector<bool>{false, false, true, true}));

    std::vector<SpriteShape*> one = route(1, {}), none;
    one.front()->isCanBack = false;
    routetiles::closeRouteTail(one, none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(one.front()->isCanBack);
}

// Taking the route back to a tile drops the tiles after it (and their items and pieces); back to
// the start drops it all. The end moves to the touched tile's cell.
TEST_F(RouteDrawingTest, CutBackDropsTheTilesAfterTheTouchedOne) {
    std::vector<SpriteShape*> tiles = route(5, {2, 4});
    std::vector<SpriteShape*> all = tiles;
    std::vector<engine::Sprite*> items = {engine::Sprite::create(), engine::Sprite::create()};
    std::vector<engine::Scale9Sprite*> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(engine::Scale9Sprite::create());
    int dropped = 0, endRow = -1, endCol = -1;
    auto count = [&] { ++dropped; };

    routetiles::cutRouteBack<SpriteShape>({tiles, pieces, items}, {endRow, endCol, 9}, all[2], false, count);
    EXPECT_EQ(tiles, (std::vector<SpriteShape*>{all[0], all[1], all[2]}));
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(endRow, 0);
    EXPECT_EQ(endCol, 3);
    EXPECT_FALSE(all[3]->isOnRoute);
    EXPECT_FALSE(all[4]->isOnRoute);

    SpriteShape* start = SpriteShape::createBlank();
    start->setTag(10);
    routetiles::cutRouteBack<SpriteShape>({tiles, pieces, items}, {endRow, endCol, 9}, start, true, count);
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(pieces.empty());
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(endRow, 1);
    EXPECT_EQ(endCol, 1);
}

TEST(RouteDrawing, HitTestCountsTheEdgesAndBricksAlternate) {
    engine::Size half(10.f, 5.f);
    for (auto [x, y, hit] : std::vector<std::tuple<float, float, bool>>{
             {0.f, 0.f, true}, {10.f, 5.f, true}, {-10.f, -5.f, true}, {10.5f, 0.f, false}, {0.f, -5.5f, false}})
        EXPECT_EQ(routetiles::onTile(engine::Vec2(0.f, 0.f), half, engine::Vec2(x, y)), hit) << x << "," << y;
    EXPECT_EQ(routetiles::brickPicture(2, 0, 9, 3), "picture/edgeBlank.png");
    EXPECT_EQ(routetiles::brickPicture(2, 8, 9, 3), "picture/edgeBlank.png");
    EXPECT_EQ(routetiles::brickPicture(1, 1, 9, 3), "picture/g01_p3_ui_brock_01.png");
    EXPECT_EQ(routetiles::brickPicture(1, 2, 9, 3), "picture/g01_p3_ui_brock_02.png");
}

}  // namespace
