/*
 * Tests how a maze file, a dictionary of strings, becomes walls, points and slots, and how a
 * child's way through the maze is judged. The reading tests start from one valid file and change
 * single keys, so that a result can be traced to that change; a refusal must return false and name
 * the reason. The judging tests need no file: they pass lists of slot indices and compare them
 * with the order in which the foods should be eaten.
 */
#include <gtest/gtest.h>

#include "games/physics/G03Maze/G03Data.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

// Builds the valid file that the tests alter. Foods lie at (100, 400) to (400, 400), and the eight
// obstacle slots are empty. An empty slot may hold just "0_0", although a used one needs a third
// field: "500_300" is refused as too short.
ValueMap mazeFile() {
    ValueMap line;
    line["linewidth"] = Value("8");
    line["points"] = Value(ValueVector{Value("100_300"), Value("1036.5_300"), Value("1036_500")});
    ValueMap file;
    file["lines"] = Value(ValueVector{Value(line)});
    file["start2Pt"] = Value("10_20_300_400");
    file["end2Pt"] = Value("100_200_300_400");
    for (int i = 1; i <= 4; ++i) file["FoodPt" + std::to_string(i)] = Value(std::to_string(100 * i) + "_400");
    for (int k = 1; k <= 8; ++k) file["Barrier" + std::to_string(k)] = Value("0_0");
    return file;
}

TEST(G03Maze, AFileIsReadIntoWallsPointsAndSlots) {
    ValueMap file = mazeFile();
    file["FoodPt3"] = Value("0_0");
    // Keys count from 1 and the arrays from 0, so this one is read into barriers[4]. The next line
    // has a y of exactly 90, the highest that still means an empty slot.
    file["Barrier5"] = Value("500_300_2");
    file["Barrier6"] = Value("500_90_2");
    g03::Maze maze;
    std::string why;
    ASSERT_TRUE(g03::readMaze(file, 2, maze, why)) << why;
    ASSERT_EQ(maze.lines.size(), 1u);
    EXPECT_EQ(maze.lines[0].width, 8.f);
    ASSERT_EQ(maze.lines[0].points.size(), 3u);
    EXPECT_EQ(maze.lines[0].points[1], Vec2(1036.5f, 300.f));
    EXPECT_EQ(maze.startPoint, Vec2(300.f, 400.f)) << "the first pair has no use";
    EXPECT_EQ(maze.endPoint, Vec2(300.f, 400.f));
    EXPECT_EQ(maze.castleFoot(), Vec2(200.f, 300.f));
    EXPECT_TRUE(maze.foods[0].used);
    EXPECT_FALSE(maze.foods[2].used) << "a y of 90 or less is an empty slot";
    EXPECT_TRUE(maze.barriers[4].used);
    EXPECT_EQ(maze.barriers[4].at, Vec2(500.f, 300.f));
    EXPECT_EQ(maze.barriers[4].picture, 2);
    EXPECT_FALSE(maze.barriers[5].used);
    EXPECT_FALSE(maze.barriers[0].used);

    // The same maze is read into again on purpose: foods[0] was in use after the first read, so
    // this also shows that nothing of the earlier content stays behind.
    ASSERT_TRUE(g03::readMaze(file, 1, maze, why));
    EXPECT_FALSE(maze.foods[0].used) << "play type 1 reads no food";

    // A long wall is read whole.
    ValueVector points;
    // The points run out to x = 2499, and the file is still accepted; the limits of the screen are
    // applied to the start, the end, the foods and the obstacles, not to the walls.
    for (int i = 0; i < 2500; ++i) points.push_back(Value(std::to_string(i) + "_" + std::to_string(i % 7)));
    ValueMap line;
    line["linewidth"] = Value("4");
    line["points"] = Value(points);
    file["lines"] = Value(ValueVector{Value(line)});
    ASSERT_TRUE(g03::readMaze(file, 1, maze, why));
    EXPECT_EQ(maze.lines[0].points.size(), 2500u);
}

// Each row removes or replaces one key and gives a part of the expected reason. Foods and
// obstacles are numbered from 1 in the messages, as in their keys, but lines from 0. Values such
// as nan, inf and 1e9 can be read as numbers, so they need checks of their own.
TEST(G03Maze, MalformedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* key;
        Value value;
        bool erase;
        const char* why;
    } cases[] = {{"lines", Value(), true, "no \"lines\""},
                 {"start2Pt", Value(), true, "no \"start2Pt\""},
                 {"end2Pt", Value("1_2_3"), false, "\"end2Pt\" holds \"1_2_3\""},
                 {"FoodPt2", Value("400"), false, "\"FoodPt2\" holds \"400\""},
                 {"Barrier3", Value("500_300"), false, "\"Barrier3\" holds \"500_300\", fewer than 3 fields"},
                 {"lines", Value(ValueVector{Value("not a line")}), false, "line 0 is not a dictionary"},
                 // What the child must reach lies on the screen; walls are drawn at a sane width.
                 {"start2Pt", Value("0_0_1e6_300"), false, "the start (1e+06, 300) lies off the screen"},
                 {"end2Pt", Value("0_0_300_-40"), false, "the end (300, -40) lies off the screen"},
                 {"FoodPt2", Value("nan_400"), false, "food 2 (nan, 400) lies off the screen"},
                 {"Barrier3", Value("5000_300_1"), false, "obstacle 3 (5000, 300) lies off the screen"},
                 {"lines", Value(ValueVector{Value(ValueMap{{"linewidth", Value("1e9")},
                                                           {"points", Value(ValueVector{Value("1_1")})}})}),
                  false, "line 0 is 1e+09 wide"},
                 {"lines", Value(ValueVector{Value(ValueMap{{"linewidth", Value("8")},
                                                           {"points", Value(ValueVector{Value("inf_1")})}})}),
                  false, "line 0 has the point \"inf_1\", not a number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh copy for each row keeps the damage of one row out of the next.
        ValueMap file = mazeFile();
        if (c.erase)
            file.erase(c.key);
        else
            file[c.key] = c.value;
        g03::Maze maze;
        std::string why;
        EXPECT_FALSE(g03::readMaze(file, 2, maze, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // Unlike the start or the walls, a food or obstacle key may be absent altogether; the maze is
    // then read with that slot unused.
    ValueMap file = mazeFile();
    file.erase("Barrier8");
    file.erase("FoodPt4");
    g03::Maze maze;
    std::string why;
    EXPECT_TRUE(g03::readMaze(file, 2, maze, why)) << "a missing slot key is an empty slot";
    EXPECT_FALSE(maze.foods[3].used);
}

TEST(G03Maze, GateListsMazeNumbersAndJudging) {
    EXPECT_EQ(g03::readGateList("1_2_3"), (std::vector<int>{1, 2, 3}));
    // A field that is no number and an empty field both become 0, and the list still has three
    // entries.
    EXPECT_EQ(g03::readGateList("41_x_"), (std::vector<int>{41, 0, 0}));
    EXPECT_EQ(g03::mazeNumberFor(1, 2, 3), 13) << "gate 2 draws one of 11..15";
    // With 2 as the first argument the second number is itself the maze and the third has no
    // effect; with 1, as above, the third picks within the gate's group, 10 + 3 = 13.
    EXPECT_EQ(g03::mazeNumberFor(2, 41, 3), 41);

    // The order holds the indices of the slots in use, so the empty slot 2 is skipped and the last
    // food keeps its index 3.
    EXPECT_EQ(g03::foodOrderOf({true, true, false, true}), (std::vector<int>{0, 1, 3}));
    struct Bite {
        std::vector<int> eaten;
        // Only the latest bite is compared, with the food at the same place in the order. After
        // {0, 2} the second should have been 1, so it is wrong, but {0, 2, 1, 3} is right because
        // its fourth is 3. No bites, or more than the order holds, are wrong.
        bool right;
    } bites[] = {{{0}, true}, {{0, 2}, false}, {{0, 2, 1}, false}, {{0, 2, 1, 3}, true}, {{}, false}, {{0, 1, 2, 3, 0}, false}};
    const std::vector<int> order = {0, 1, 2, 3};
    for (const Bite& b : bites) EXPECT_EQ(g03::biteRight(b.eaten, order), b.right) << b.eaten.size();
    EXPECT_TRUE(g03::mazeRight({0, 1, 2, 3}, order));
    EXPECT_FALSE(g03::mazeRight({0, 1, 2}, order)) << "the end reached after three bites";
    // The whole list counts here, so the swapped bites fail the maze even though the last bite
    // alone was judged right above.
    EXPECT_FALSE(g03::mazeRight({0, 2, 1, 3}, order));
    EXPECT_TRUE(g03::mazeRight({0, 1, 3}, g03::foodOrderOf({true, true, false, true})))
        << "a maze with an empty slot is won by the foods it holds";
    // Only one to three stars earn points; numbers outside that range score 0 like no star at all.
    struct Score {
        int stars, score;
    } scores[] = {{3, 100}, {2, 80}, {1, 60}, {0, 0}, {4, 0}, {-1, 0}};
    for (const Score& s : scores) EXPECT_EQ(g03::scoreForStars(s.stars), s.score) << s.stars;
}

}  // namespace
