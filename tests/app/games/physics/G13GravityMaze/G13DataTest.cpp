/*
 * Checks the maze's plain data and rules by value, with no layer, ball or physics world set up.
 * The first half follows a map on its way in: text entries become tiles, a tile's type selects its
 * outline and table row, and the entries fill the records. The second half checks the rules that
 * turn a position, velocity or contact normal into a result. Cells convert to positions at 30
 * units each, and tile shapes use coordinates around the tile's centre, reaching 60 units to a
 * side. Most tests walk a table of rows, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/physics/G13GravityMaze/G13Data.h"

namespace {

using engine::Vec2;

// The tolerance is just above 0.005, the largest error from writing an expected value with two
// decimals, so a correctly computed point passes while one off by 0.01 fails.
void expectNear(const Vec2& got, const Vec2& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.006f) << what;
    EXPECT_NEAR(got.y, want.y, 0.006f) << what;
}

// The first field is not interpreted: "x" and "anything" are accepted in its place. Numbers are
// read leniently, so " 7a" gives 7 and "b" gives 0, and a sixth field is ignored. Fewer than five
// fields is what makes an entry fail.
TEST(G13Map, EntriesAreReadFromTheirFiveFieldsAndShortOnesAreLeftOut) {
    struct Case {
        const char* text;
        bool ok;
        int type, variant, cx, cy;
    } cases[] = {{"x_40_1_12_8", true, 40, 1, 12, 8},      {"anything_1_2_-3_4", true, 1, 2, -3, 4},
                 {"0_ 7a_1_2_3", true, 7, 1, 2, 3},        {"0_b_1_2_3", true, 0, 1, 2, 3},
                 {"0_40_1_12_8_extra", true, 40, 1, 12, 8}, {"0_40_1_12", false, 0, 0, 0, 0},
                 {"", false, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        g13::TileEntry e;
        ASSERT_EQ(g13::readTileEntry(c.text, e), c.ok) << c.text;
        // A failed read promises nothing about the contents of e, so the field checks are skipped
        // for those rows.
        if (!c.ok) continue;
        EXPECT_EQ(e.type, c.type) << c.text;
        EXPECT_EQ(e.variant, c.variant) << c.text;
        EXPECT_EQ(e.cx, c.cx) << c.text;
        EXPECT_EQ(e.cy, c.cy) << c.text;
    }
    // The middle entry has three fields, so two tiles remain and the one of type 39 moves up to
    // index 1. The bad entry is reported in faults with its own text, which lets a log line name
    // it.
    engine::ValueMap map;
    map["mapIdx"] = engine::Value(3);
    map["datas"] = engine::Value(engine::ValueVector{engine::Value("0_1_1_2_2"), engine::Value("0_40_1"),
                                                     engine::Value("0_39_1_4_2")});
    const g13::MapFile file = g13::readMap(map);
    EXPECT_TRUE(file.hasMapIdx);
    EXPECT_EQ(file.mapIdx, 3);
    ASSERT_EQ(file.tiles.size(), 2u);
    EXPECT_EQ(file.tiles[1].type, 39);
    ASSERT_EQ(file.faults.size(), 1u);
    EXPECT_NE(file.faults[0].find("0_40_1"), std::string::npos);
    EXPECT_FALSE(g13::readMap(engine::ValueMap{}).hasMapIdx);
}

// The expected points of types 41 to 44 fit half circles of radius 60 in steps of 10 degrees,
// hence 19 points. Type 44, centred on (-60, 0), starts at 90 degrees; its point 11 is 110 degrees
// on, at -20 degrees, which gives (-60 + 56.38, -20.52) = (-3.62, -20.52). Types 49 to 52 fit
// quarter circles of radius 120 closed by their centre: for 49 that is the corner (-60, -60), and
// point 4 lies at 50 degrees.
TEST(G13Map, ShapesFollowTheirRules) {
    struct Case {
        int type;
        std::size_t count;
        Vec2 first, middle, last;
        std::size_t middleIndex;
    } cases[] = {
        {41, 19, Vec2(-60, -60), Vec2(0, 0), Vec2(60, -60), 9},
        {42, 19, Vec2(60, 60), Vec2(0, 0), Vec2(-60, 60), 9},
        {43, 19, Vec2(60, -60), Vec2(0.91f, -10.42f), Vec2(60, 60), 8},
        {44, 19, Vec2(-60, 60), Vec2(-3.62f, -20.52f), Vec2(-60, -60), 11},
        {45, 3, Vec2(-60, -60), Vec2(-60, 60), Vec2(60, -60), 1},
        {49, 11, Vec2(-60, 60), Vec2(17.13f, 31.93f), Vec2(-60, -60), 4},
        {50, 11, Vec2(60, 60), Vec2(0, -43.92f), Vec2(-60, 60), 6},
        {51, 11, Vec2(-60, 60), Vec2(-31.93f, -17.13f), Vec2(60, 60), 4},
        {52, 11, Vec2(-60, -60), Vec2(0, 43.92f), Vec2(60, -60), 6},
        {53, 11, Vec2(-58.18f, 39.16f), Vec2(60, -60), Vec2(-60, 60), 8},
        {54, 11, Vec2(-58.18f, -39.16f), Vec2(60, 60), Vec2(-60, -60), 8},
        {55, 11, Vec2(-39.16f, 58.18f), Vec2(60, -60), Vec2(-60, 60), 8},
        {56, 11, Vec2(58.18f, 39.16f), Vec2(-60, -60), Vec2(60, 60), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<Vec2> points = g13::tileShape(c.type);
        // The count is asserted before any indexing, because front, back and middleIndex would
        // read outside a shorter list.
        ASSERT_EQ(points.size(), c.count);
        expectNear(points.front(), c.first, "first");
        expectNear(points[c.middleIndex], c.middle, "middle");
        expectNear(points.back(), c.last, "last");
    }
    // A type without an outline yields an empty list, not an error, so a caller can ask for any of
    // these types.
    for (int type : {1, 40, 57, 58})
        EXPECT_TRUE(g13::tileShape(type).empty()) << type;

    // Parts 0 and 1 are rails given as chains, parts 2 and 3 are bars given as boxes. For the
    // horizontal bridge the bar centred at x = 58 is 4 wide, so its outer side lies at 60, flush
    // with the tile's edge. The vertical bridge swaps the box's sides to 120 by 4.
    const auto h = g13::bridgeParts(true);
    expectNear(h[0].chain[5], Vec2(0.f, 20.52f), "rail A");
    expectNear(h[1].chain[5], Vec2(0.f, 25.36f), "rail B");
    EXPECT_EQ(h[2].at, Vec2(58.f, 0.f));
    EXPECT_EQ(h[3].box, engine::Size(4.f, 120.f));
    const auto v = g13::bridgeParts(false);
    expectNear(v[0].chain.front(), Vec2(60.f, -120.f), "59 node 1 from");
    expectNear(v[0].chain[5], Vec2(80.52f, -60.f), "59 node 1 over");
    expectNear(v[1].chain[5], Vec2(-34.64f, 60.f), "59 node 2 over");
    EXPECT_EQ(v[2].box, engine::Size(120.f, 4.f));
}

TEST(G13Map, TheTableGivesEachTypeItsBodyLayerAndAnimation) {
    struct Case {
        int type;
        g13::BodyKind body;
        int z;
        const char* animation;
        const char* name;
        int bitmask;
    } cases[] = {{1, g13::BodyKind::kNone, 5, nullptr, nullptr, 0xFFFF},
                 {8, g13::BodyKind::kPictureBox, 0, nullptr, nullptr, 0xFFFF},
                 {14, g13::BodyKind::kPictureBox, 0, "magnet", "attract3", 0xFFFF},
                 {16, g13::BodyKind::kNone, 15, nullptr, nullptr, 0xFFFF},
                 {17, g13::BodyKind::kNone, 5, "blackhole", "rotate", 0xFFFF},
                 {26, g13::BodyKind::kPictureBox, 0, "fan", "rotate4", 0xFFFF},
                 {33, g13::BodyKind::kPictureBox, 0, "spring", "flex3", 0xFFFF},
                 {35, g13::BodyKind::kOffsetBox, 0, nullptr, nullptr, 53},
                 {38, g13::BodyKind::kOffsetBox, 0, nullptr, nullptr, 56},
                 {39, g13::BodyKind::kNone, 5, "end", "rotate", 0xFFFF},
                 {44, g13::BodyKind::kPolygon, 0, nullptr, nullptr, 0xFFFF},
                 {53, g13::BodyKind::kEdgeChain, 0, nullptr, nullptr, 0xFFFF},
                 {57, g13::BodyKind::kNone, 5, nullptr, nullptr, 0xFFFF},
                 {59, g13::BodyKind::kBridge, 0, nullptr, nullptr, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g13::TileKind kind;
        ASSERT_TRUE(g13::tileKind(c.type, kind));
        EXPECT_EQ(kind.body, c.body);
        EXPECT_EQ(kind.z, c.z);
        EXPECT_EQ(kind.contactTestBitmask, c.bitmask);
        // The two pointers are first compared for being null, because the string comparison below
        // is meant for types that do have an animation.
        EXPECT_EQ(kind.animation == nullptr, c.animation == nullptr);
        if (c.animation) {
            EXPECT_STREQ(kind.animation, c.animation);
            EXPECT_STREQ(kind.animationName, c.name);
        }
    }
    // One kind is reused for the successive lookups, so each call has to overwrite what the
    // previous type left. For type 36 the box is 20 high around y = -50 and covers -60 to -40, the
    // lowest strip of the tile. The types 0, 60 and -1 lie just outside the table and are refused.
    g13::TileKind kind;
    EXPECT_TRUE(g13::tileKind(36, kind));
    EXPECT_EQ(kind.boxAt, Vec2(0.f, -50.f));
    EXPECT_EQ(kind.boxSize, engine::Size(120.f, 20.f));
    EXPECT_TRUE(g13::tileKind(17, kind));
    EXPECT_EQ(kind.animationAt, Vec2(60.f, 5.f));
    EXPECT_TRUE(g13::tileKind(34, kind));
    EXPECT_EQ(kind.animationAt, Vec2(60.f, 30.f));
    for (int type : {0, 60, -1}) EXPECT_FALSE(g13::tileKind(type, kind)) << type;
}

// Entries are recorded one at a time, so their order decides the result. The two entries of type
// 20 show the unset rule: the first has column 0, so the second takes end A and end B stays at (0,
// 0).
TEST(G13Map, RecordsFollowTheMapOrder) {
    g13::Records r;
    for (g13::TileEntry e : {g13::TileEntry{19, 1, 4, 6}, g13::TileEntry{19, 1, 20, 6}, g13::TileEntry{19, 1, 8, 8},
                             g13::TileEntry{20, 1, 0, 5}, g13::TileEntry{20, 1, 7, 7}, g13::TileEntry{12, 1, 10, 10},
                             g13::TileEntry{12, 1, 3, 3}, g13::TileEntry{25, 1, 1, 1}, g13::TileEntry{1, 1, 2, 2},
                             g13::TileEntry{1, 1, 5, 5}, g13::TileEntry{9, 1, 2, 2}, g13::TileEntry{30, 1, 6, 6},
                             g13::TileEntry{58, 1, 10, 10}})
        g13::record(r, e);
    // Teleporters: the first fills end A, the second end B, a third replaces end B; an end A in
    // column or row 0 counts as unset.
    EXPECT_EQ(r.teleportEnds[1].a, Vec2(4, 6));
    EXPECT_EQ(r.teleportEnds[1].b, Vec2(8, 8));
    EXPECT_EQ(r.teleportEnds[2].a, Vec2(7, 7));
    EXPECT_EQ(r.teleportEnds[2].b, Vec2(0, 0));
    // Reach cells lie two cells apart, starting two cells from the magnet. The one at (10, 10)
    // gives (10, 12) at distance 0, and the one at (3, 3) gives 3 + 3 * 2 = 9 for its row at
    // distance 2. The fan at (1, 1) counts the same way to the left: 1 - 6 = -5.
    ASSERT_EQ(r.magnetReach[g13::kUp][0].size(), 2u);
    EXPECT_EQ(r.magnetReach[g13::kUp][0][0], Vec2(10, 12));
    EXPECT_EQ(r.magnetReach[g13::kUp][2][1], Vec2(3, 9));
    ASSERT_EQ(r.fanReach[g13::kLeft][2].size(), 1u);
    EXPECT_EQ(r.fanReach[g13::kLeft][2][0], Vec2(-5, 1)) << "reach cells may lie outside the maze";
    EXPECT_EQ(r.startPoint, Vec2(150, 150)) << "the later start wins";
    EXPECT_FALSE(r.hasGoal);
    // The stop zone of type 9 lies two cells below its tile, so the tile at (2, 2) yields (2, 0).
    ASSERT_EQ(r.stopZones.size(), 1u);
    EXPECT_EQ(r.stopZones[0], Vec2(2, 0));
    ASSERT_EQ(r.cannonCells[g13::kRight].size(), 1u);
    ASSERT_EQ(r.bridgeCellsH.size(), 1u);
    // Clearing empties the lists and resets the teleporter ends but leaves the points alone. A map
    // without a start would therefore inherit the earlier one.
    r.clearLists();
    EXPECT_TRUE(r.magnetReach[g13::kUp][0].empty());
    EXPECT_EQ(r.teleportEnds[1].a, Vec2(0, 0));
    EXPECT_EQ(r.startPoint, Vec2(150, 150)) << "points keep the previous maze's values";
}

TEST(G13Rules, CellsAndSquares) {
    EXPECT_EQ(g13::roundedCell(Vec2(45.f, 45.f)), Vec2(2.f, 2.f));
    EXPECT_EQ(g13::roundedCell(Vec2(-45.f, 44.f)), Vec2(-2.f, 1.f));
    const auto near = g13::nearCells(Vec2(45.f, 45.f));
    EXPECT_EQ(near[0], Vec2(1, 1));
    EXPECT_EQ(near[1], Vec2(1, 2));
    EXPECT_EQ(near[2], Vec2(2, 1));
    EXPECT_EQ(near[3], Vec2(2, 2));
    EXPECT_TRUE(g13::squareContains(Vec2(10, 10), Vec2(270.f, 330.f)));
    EXPECT_FALSE(g13::squareContains(Vec2(10, 10), Vec2(269.9f, 300.f)));
}

// The rule sets a minimum speed along one axis and keeps the other component. An up magnet pulls
// down towards itself with 90 at distance 0 and 60 at distance 1, so a y speed of 50 becomes -90
// or -60, while -200 is already faster and stays. An up fan blows the other way, away from itself.
TEST(G13Rules, MagnetsAndFansHoldASpeedAlongTheirAxis) {
    struct Case {
        bool fan;
        int direction, distance;
        Vec2 in, out;
    } cases[] = {
        {false, g13::kUp, 0, Vec2(5, 50), Vec2(5, -90)},     {false, g13::kUp, 1, Vec2(5, 50), Vec2(5, -60)},
        {false, g13::kUp, 0, Vec2(5, -200), Vec2(5, -200)},  {false, g13::kDown, 2, Vec2(5, 0), Vec2(5, 30)},
        {false, g13::kLeft, 0, Vec2(0, 7), Vec2(90, 7)},     {false, g13::kRight, 1, Vec2(0, 7), Vec2(-60, 7)},
        {true, g13::kUp, 0, Vec2(3, 0), Vec2(3, 90)},        {true, g13::kDown, 1, Vec2(3, 0), Vec2(3, -60)},
        {true, g13::kLeft, 0, Vec2(0, 3), Vec2(-30, 3)},     {true, g13::kLeft, 2, Vec2(0, 3), Vec2(-30, 3)},
        {true, g13::kRight, 2, Vec2(0, 3), Vec2(30, 3)},     {true, g13::kRight, 0, Vec2(120, 3), Vec2(120, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g13::reachRule(c.fan, c.direction, c.distance, c.in), c.out)
            << c.fan << " " << c.direction << " " << c.distance;
}

// Type 2 multiplies the velocity by 0.6 and type 3 by 1.4. The push tiles add 300 along their
// direction, as in -1 to -301 for type 6, but leave a ball moving against the push unchanged: type
// 4 keeps a y speed of -100 and still asks for the sound.
TEST(G13Rules, EntryEffectsSpringsAndOneWayWalls) {
    struct Entry {
        int type;
        Vec2 in, out;
        bool sound;
    } entries[] = {{2, Vec2(200, 0), Vec2(120, 0), false}, {3, Vec2(200, 0), Vec2(280, 0), true},
                   {4, Vec2(50, -100), Vec2(50, -100), true}, {4, Vec2(50, 0), Vec2(50, 300), true},
                   {5, Vec2(0, 10), Vec2(0, 10), true},     {6, Vec2(-1, 0), Vec2(-301, 0), true},
                   {7, Vec2(0, 0), Vec2(300, 0), true},     {57, Vec2(5, 5), Vec2(5, 5), false}};
    for (const Entry& e : entries) {
        // The flag starts as the opposite of the expected value, so a call that forgets to write
        // it fails.
        bool sound = !e.sound;
        const Vec2 v = g13::entryVelocity(e.type, e.in, sound);
        EXPECT_NEAR(v.x, e.out.x, 0.01f) << e.type;
        EXPECT_NEAR(v.y, e.out.y, 0.01f) << e.type;
        EXPECT_EQ(sound, e.sound) << e.type;
    }
    // The normals point from the ball towards the tile, so landing from above is down. A spring
    // adds 300 to the speed it finds, -50 + 300 = 250, and does nothing when touched from another
    // side.
    const Vec2 down(0, -1), up(0, 1), left(-1, 0), right(1, 0);
    EXPECT_EQ(g13::springPush(31, down, Vec2(4, -50)), Vec2(4, 250)) << "landing on it from above";
    EXPECT_EQ(g13::springPush(31, right, Vec2(4, -50)), Vec2(4, -50));
    EXPECT_EQ(g13::springPush(32, up, Vec2::ZERO), Vec2(0, -300));
    EXPECT_EQ(g13::springPush(33, right, Vec2::ZERO), Vec2(-300, 0));
    EXPECT_EQ(g13::springPush(34, left, Vec2::ZERO), Vec2(300, 0));
    // An accepted contact is one where the wall is solid. Type 35 accepts the down normal, a ball
    // coming from above, and refuses the one from below; the other three follow the same pattern
    // for their own sides.
    struct Wall {
        int type;
        Vec2 normal;
        bool accepts;
    } walls[] = {{35, down, true}, {35, up, false}, {36, up, true}, {36, down, false},
                 {37, right, true}, {37, left, false}, {38, left, true}, {38, right, false}};
    for (const Wall& w : walls) EXPECT_EQ(g13::oneWayAccepts(w.type, w.normal), w.accepts) << w.type;
}

// The cell's centre is at (300, 300). A ball two cells to the left, at (240, 300), is at an end of
// a horizontal bridge and goes across, but is at the side of a vertical one and goes under. The
// bridge's own square is a separate state, which lets the layer keep whatever was decided on the
// way in.
TEST(G13Rules, ABridgeIsCrossedFromItsEndsAndPassedUnderFromItsSides) {
    const Vec2 cell(10, 10);
    struct Case {
        Vec2 p;
        bool horizontal;
        g13::BridgeState state;
    } cases[] = {{Vec2(240, 300), true, g13::BridgeState::kAcross},  {Vec2(360, 300), true, g13::BridgeState::kAcross},
                 {Vec2(300, 240), true, g13::BridgeState::kUnder},   {Vec2(300, 300), true, g13::BridgeState::kOwn},
                 {Vec2(600, 600), true, g13::BridgeState::kOutside}, {Vec2(240, 300), false, g13::BridgeState::kUnder},
                 {Vec2(300, 360), false, g13::BridgeState::kAcross}};
    for (const Case& c : cases)
        EXPECT_EQ(g13::bridgeState(cell, c.p, c.horizontal), c.state) << c.p.x << "," << c.p.y << " " << c.horizontal;
}

}  // namespace
