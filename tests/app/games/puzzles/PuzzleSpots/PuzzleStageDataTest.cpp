/*
 * Checks the readers that turn stage property lists into puzzle data, the geometry that places
 * spots on a picture, and the hit test of a puzzle object. String helpers build plist fragments,
 * which plistDict turns into the map a reader takes. A reader reports trouble through the fault
 * text of its result: empty means the data was accepted, otherwise the text names the key or the
 * reason. The parameterised suites feed one broken body each and look for a fragment of that text,
 * while the plain tests check values read from good input and the limits just inside the refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../PlistFixture.h"
#include "games/puzzles/PuzzleSpots/PuzzleObject.h"
#include "games/puzzles/PuzzleSpots/PuzzleStageData.h"

namespace {

using puzzlespots::StageFile;

// Builds one entry of puzzleList. The vertices are ready-made string elements, and extra is
// inserted as raw key and value pairs between puzType and posList, which is how story pieces add
// their scale and picture. Nothing is escaped, so arguments must already be valid inside XML.
std::string spot(const std::string& type, const std::string& centre, const std::string& vertices,
                 const std::string& extra = "") {
    return "<dict><key>puzType</key><string>" + type + "</string>" + extra +
           "<key>posList</key><dict><key>centerPos</key><string>" + centre + "</string><key>spotPos</key><array>" +
           vertices + "</array></dict></dict>";
}

// A 10 by 10 outline that encloses an area, so a case using it fails for the one thing it breaks
// and not for its outline.
const std::string kSquare = "<string>0,0</string><string>10,0</string><string>10,10</string><string>0,10</string>";

// The body of a shape stage with both pictures named. The box type is passed as text so that a
// case can give a value the reader refuses, such as 3.
std::string shapeStage(const std::string& box, const std::string& spots) {
    return "<key>stageImage</key><string>s.png</string><key>sucImage</key><string>w.png</string>"
           "<key>answerBoxType</key><string>" + box + "</string><key>puzzleList</key><array>" + spots + "</array>";
}

// The type 3 spot comes first in the file and must stay first, so the reader may not sort by type.
// The second centre, "12.5, 7", has a fraction and a space after the comma, and both must be read
// correctly.
TEST(PuzzleStageData, AShapeStageIsReadInFileOrder) {
    StageFile file = puzzlespots::readShapeStage(
        plistDict(shapeStage("2", spot("3", "5,5", kSquare) +
                                      spot("1", "12.5, 7", "<string>1,2</string><string>9,2</string><string>1,8</string>"))));
    ASSERT_TRUE(file.fault.empty()) << file.fault;
    EXPECT_EQ(file.answerBoxType, 2);
    ASSERT_EQ(file.spots.size(), 2u);
    EXPECT_EQ(file.spots[0].type, 3);
    EXPECT_EQ(file.spots[0].outline.size(), 4u);
    EXPECT_EQ(file.spots[1].outline.size(), 3u);
    EXPECT_FLOAT_EQ(file.spots[1].center.x, 12.5f);
    EXPECT_FLOAT_EQ(file.spots[1].center.y, 7.f);
}

// One refusal: name becomes the suffix of the test's name, body is the plist content, and says is
// a fragment the fault must contain.
struct FaultCase {
    const char* name;
    std::string body;
    const char* says;
};

class ShapeStageFault : public ::testing::TestWithParam<FaultCase> {};
TEST_P(ShapeStageFault, IsRefusedWithAReason) {
    StageFile file = puzzlespots::readShapeStage(plistDict(GetParam().body));
    // An empty fault fails here too, because a non-empty fragment is never found in it. The full
    // fault is printed so that a changed wording is easy to spot.
    EXPECT_NE(file.fault.find(GetParam().says), std::string::npos) << file.fault;
}
// Each body departs from a good stage in one respect. An outline with no points, with two points,
// or with three points on one line gives the same "encloses nothing". In VertexNotFinite the nan
// vertex stands before four good ones, so a single bad vertex must refuse the spot even though the
// rest would form a square. The last argument supplies the test names, which googletest requires
// to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, ShapeStageFault,
    ::testing::Values(
        FaultCase{"NoStageImage", "<key>sucImage</key><string>w</string>", "stageImage"},
        FaultCase{"NoSpots", shapeStage("1", ""), "no spots"},
        FaultCase{"CentreWithoutComma", shapeStage("1", spot("1", "55", kSquare)), "centerPos"},
        FaultCase{"VertexWithoutComma", shapeStage("1", spot("1", "5,5", "<string>3;4</string>")), "spotPos"},
        FaultCase{"VertexNotANumber", shapeStage("1", spot("1", "5,5", "<string>a,4</string>")), "spotPos"},
        FaultCase{"TypeOutsideTheTray", shapeStage("1", spot("5", "5,5", kSquare)), "no tray shape"},
        FaultCase{"TypeZero", shapeStage("1", spot("x", "5,5", kSquare)), "no tray shape"},
        FaultCase{"NoTray", shapeStage("3", spot("1", "5,5", kSquare)), "lays no tray"},
        FaultCase{"NoPosList", shapeStage("1", "<dict><key>puzType</key><string>1</string></dict>"), "posList"},
        FaultCase{"EmptyOutline", shapeStage("1", spot("1", "5,5", "")), "encloses nothing"},
        FaultCase{"OutlineOfTwoPoints", shapeStage("1", spot("1", "5,5", "<string>0,0</string><string>9,9</string>")),
                  "encloses nothing"},
        FaultCase{"OutlineOnALine",
                  shapeStage("1", spot("1", "5,5", "<string>0,0</string><string>5,5</string><string>9,9</string>")),
                  "encloses nothing"},
        FaultCase{"VertexNotFinite", shapeStage("1", spot("1", "5,5", "<string>nan,4</string>" + kSquare)), "spotPos"},
        FaultCase{"CentreInfinite", shapeStage("1", spot("1", "inf,5", kSquare)), "centerPos"}),
    [](const auto& info) { return std::string(info.param.name); });

// The body of a story stage. The path is a whole key with its array, inserted as it is, so an
// empty string leaves sucPosArr out altogether instead of giving an empty array.
std::string storyStage(const std::string& suc, const std::string& path, const std::string& spots) {
    return "<key>stageBgImage</key><string>b</string><key>stagePuzListImage</key><string>l.png</string>"
           "<key>stageImage</key><string>s.png</string><key>puzBoxImage</key><string>x</string>"
           "<key>sucImage</key><string>" + suc + "</string>" + path + "<key>puzzleList</key><array>" + spots + "</array>";
}
// A story piece that the reader accepts, with scale 0.4 and a picture, so only its type varies.
std::string piece(const std::string& type) {
    return spot(type, "5,5", kSquare, "<key>scaleVal</key><string>0.4</string><key>puzImage</key><string>p.png</string>");
}
// A walk of the given number of points, each 10 further right at height 50 and 500 later in time.
// Three points give 0,50 at 0, then 10,50 at 500, then 20,50 at 1000. A non-empty lastTime or
// lastPos replaces the value in the final step only, which puts a fault at the end of a walk that
// is good up to there.
std::string pathOf(int points, const std::string& lastTime = "", const std::string& lastPos = "") {
    std::string steps;
    for (int i = 0; i < points; ++i) {
        const bool last = i + 1 == points;
        const std::string pos = last && !lastPos.empty() ? lastPos : std::to_string(10 * i) + ",50";
        const std::string time = last && !lastTime.empty() ? lastTime : std::to_string(500 * i);
        steps += "<dict><key>pos</key><string>" + pos + "</string><key>time</key><string>" + time + "</string></dict>";
    }
    return "<key>sucPosArr</key><array>" + steps + "</array>";
}
// Like piece, but with the scale as free text, so that zero, a word or a huge number can be tried.
std::string pieceScaled(const std::string& scale) {
    return spot("1", "5,5", kSquare,
                "<key>scaleVal</key><string>" + scale + "</string><key>puzImage</key><string>p.png</string>");
}

// The walk's file values change units on reading: position 20,50 becomes 0.2 and 0.5, so positions
// are percentages turned into fractions, and the time 500 becomes 0.5.
TEST(PuzzleStageData, AStoryStageReadsItsPiecesAndTheFiguresWalk) {
    StageFile file = puzzlespots::readStoryStage(plistDict(storyStage("1", pathOf(3), piece("2") + piece("1"))));
    ASSERT_TRUE(file.fault.empty()) << file.fault;
    EXPECT_EQ(file.listImage, "l.png");
    ASSERT_EQ(file.spots.size(), 2u);
    EXPECT_FLOAT_EQ(file.spots[0].scale, 0.4f);
    EXPECT_EQ(file.spots[1].image, "p.png");
    ASSERT_EQ(file.figurePath.size(), 3u);
    EXPECT_FLOAT_EQ(file.figurePath[2].x, 0.2f);
    EXPECT_FLOAT_EQ(file.figurePath[2].y, 0.5f);
    EXPECT_FLOAT_EQ(file.figureTimes[1], 0.5f);
    // The companion ending reads no path at all.
    EXPECT_TRUE(puzzlespots::readStoryStage(plistDict(storyStage("0", "", piece("1")))).fault.empty());
}

class StoryStageFault : public ::testing::TestWithParam<FaultCase> {};
// Works as the shape stage check does, but through readStoryStage, whose stages also need a list
// panel, piece pictures and scales and, for the walking figure, a path.
TEST_P(StoryStageFault, IsRefusedWithAReason) {
    StageFile file = puzzlespots::readStoryStage(plistDict(GetParam().body));
    EXPECT_NE(file.fault.find(GetParam().says), std::string::npos) << file.fault;
}
// Repeats one valid piece, so that the number of pieces is all that can be wrong with the stage.
std::string pieces(int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += piece("1");
    return all;
}
// The walk cases use a sucImage of "1", since with "0" the path is not needed. Times of 1e12 and
// -5 parse as numbers and are refused by range, whereas nan is refused under the key's name. The
// position 150,50 lies beyond 100 percent across. Twenty-five pieces are one more than the list
// has places for.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoryStageFault,
    ::testing::Values(FaultCase{"FigureWithoutPath", storyStage("1", "", piece("1")), "sucPosArr"},
                      FaultCase{"FigurePathOfOnePoint", storyStage("1", pathOf(1), piece("1")), "sucPosArr"},
                      FaultCase{"MorePiecesThanPlaces", storyStage("0", "", pieces(25)), "places for 24"},
                      FaultCase{"PieceWithoutPicture", storyStage("0", "", spot("1", "5,5", kSquare)), "puzImage"},
                      FaultCase{"NoListPanel", "<key>stageBgImage</key><string>b</string>", "stagePuzListImage"},
                      FaultCase{"WalkStepOfTwelveDigits", storyStage("1", pathOf(3, "1e12"), piece("1")), "outside 0..30000"},
                      FaultCase{"WalkStepBackInTime", storyStage("1", pathOf(3, "-5"), piece("1")), "outside 0..30000"},
                      FaultCase{"WalkStepNotANumber", storyStage("1", pathOf(3, "nan"), piece("1")), "sucPosArr"},
                      FaultCase{"WalkOffThePicture", storyStage("1", pathOf(3, "", "150,50"), piece("1")), "off the picture"},
                      FaultCase{"PieceOfScaleZero", storyStage("0", "", pieceScaled("0")), "scaleVal"},
                      FaultCase{"PieceScaleNoNumber", storyStage("0", "", pieceScaled("big")), "scaleVal"},
                      FaultCase{"PieceScaleHuge", storyStage("0", "", pieceScaled("1e9")), "scaleVal"}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted side of the piece limit: 24 pass here and 25 are refused in the suite above.
TEST(PuzzleStageData, TwentyFourPiecesFitTheList) {
    EXPECT_TRUE(puzzlespots::readStoryStage(plistDict(storyStage("0", "", pieces(24)))).fault.empty());
}

TEST(PuzzleStageData, StageKeysNeedEveryKeyAndEnoughIds) {
    struct Case {
        std::map<std::string, std::string> stage;
        bool fault;
    };
    // The quest index "3_1" splits at the underscore into two ids, so stage number 2 is the
    // highest it can serve.
    const std::map<std::string, std::string> good{{"StageNum", "2"}, {"RId", "1"}, {"GQuestIdx", "3_1"}, {"Teach", "1"}};
    // Returns a changed copy, so good stays intact for the next case. A null value removes the
    // key, which is different from setting it to an empty string.
    auto with = [&](const char* key, const char* value) {
        auto stage = good;
        if (value) stage[key] = value; else stage.erase(key);
        return stage;
    };
    // Stage number 3 asks for a third id that "3_1" does not have, and 0 lies below the first
    // stage. The last two cases each drop a required key.
    for (const Case& c : {Case{good, false}, Case{with("StageNum", "3"), true}, Case{with("StageNum", "0"), true},
                          Case{with("Teach", nullptr), true}, Case{with("GQuestIdx", nullptr), true}}) {
        puzzlespots::StageKeys keys = puzzlespots::readStageKeys(c.stage, "test");
        EXPECT_EQ(!keys.fault.empty(), c.fault) << keys.fault;
    }
    puzzlespots::StageKeys keys = puzzlespots::readStageKeys(good, "test");
    EXPECT_EQ(keys.ids, (std::vector<std::string>{"3", "1"}));
    EXPECT_TRUE(keys.teach);
}

TEST(PuzzleStageData, APicturePixelLandsOnTheShownPicture) {
    // A 200 x 100 picture shown at half size centred on (300, 200): its lower-left corner is
    // (250, 175), and a pixel counts half.
    const engine::Size box(100, 50), content(200, 100);
    struct Case { engine::Vec2 pixel, expected; };
    // The two opposite corners fix the offset and the scale. The inner pixel (40, 60) gives 250 +
    // 40 / 2 = 270 and 175 + 60 / 2 = 205, and its unequal coordinates would show swapped axes.
    for (Case c : {Case{{0, 0}, {250, 175}}, Case{{200, 100}, {350, 225}}, Case{{40, 60}, {270, 205}}}) {
        engine::Vec2 at = puzzlespots::picturePoint(c.pixel, {300, 200}, box, content);
        EXPECT_FLOAT_EQ(at.x, c.expected.x);
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
    }
}

TEST(PuzzleStageData, SpotsMustLieOnTheStagePicture) {
    auto spotAt = [](engine::Vec2 centre, std::vector<engine::Vec2> outline) {
        puzzlespots::SpotEntry entry;
        entry.center = centre;
        entry.outline = std::move(outline);
        return entry;
    };
    const std::vector<engine::Vec2> square{{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    const engine::Size picture(1000, 1000);
    struct Case {
        std::vector<puzzlespots::SpotEntry> spots;
        engine::Size picture;
        const char* says;  // "" when the spots lie on it
    };
    // The picture's edges belong to it: a centre at (0, 1000) and corners at 0 and 1000 are
    // accepted, while a vertex at y = -1 is refused. Spots are counted from 1 in the message, so
    // the second entry is reported as spot 2.
    const Case cases[] = {
        {{spotAt({200, 200}, square)}, picture, ""},
        {{spotAt({0, 1000}, {{0, 0}, {1000, 0}, {1000, 1000}})}, picture, ""},
        {{spotAt({200, 200}, square), spotAt({1200, 200}, square)}, picture, "spot 2: \"centerPos\" lies off the 1000 x 1000"},
        {{spotAt({200, 200}, {{100, 100}, {300, -1}, {300, 300}})}, picture, "spot 1: \"spotPos\" lies off"},
        {{spotAt({200, 200}, square)}, engine::Size(1, 1), "lies off the 1 x 1 stage picture"},
    };
    for (const Case& c : cases) {
        const std::string fault = puzzlespots::spotsOffPicture(c.spots, c.picture);
        // The empty case needs its own comparison, because searching any text for an empty string
        // succeeds and would let every fault through.
        if (*c.says == '\0')
            EXPECT_EQ(fault, "");
        else
            EXPECT_NE(fault.find(c.says), std::string::npos) << fault;
    }
}

TEST(PuzzleObject, AnEmptyOutlineHoldsNothingAndClearForgetsAll) {
    PuzzleObject object;
    EXPECT_FALSE(object.holds({0, 0}));
    // The vertices go straight into the object's own outline through getPosVec, and the later
    // holds calls depend on them.
    for (engine::Vec2 v : {engine::Vec2(0, 0), engine::Vec2(10, 0), engine::Vec2(10, 10), engine::Vec2(0, 10)})
        object.getPosVec().push_back(v);
    object.setType(2);
    EXPECT_TRUE(object.holds({5, 5}));
    EXPECT_FALSE(object.holds({15, 5}));
    // After clear the type is back at -1, and the point (5, 5), which was inside the square a
    // moment ago, is no longer held.
    object.clear();
    EXPECT_EQ(object.getType(), -1);
    EXPECT_FALSE(object.holds({5, 5}));
    EXPECT_FALSE(object.isSuc());
}

}  // namespace
