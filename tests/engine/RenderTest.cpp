/*
 * Draws small scenes with the software renderer and checks single pixels, whole frames, saved PNG
 * files and log messages against values worked out by hand. A typical test builds a scene on an
 * opaque white backdrop, adds sprites from painted textures, calls drawFrame and reads colours
 * back through worldPixel, where y goes up. Nothing reaches the frame until drawFrame runs, or
 * until the director steps with the renderer attached, so changes to nodes must come before it.
 * The renderer keeps a single frame, so tests that compare two drawings copy the pixels out before
 * drawing again. Textures, renderer and caches belong to one test and are dropped when it ends.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "RenderFixture.h"
#include "engine/ActionCamera.h"
#include "engine/ActionGrid.h"
#include "engine/ActionTween.h"
#include "engine/Capture.h"
#include "engine/Layer.h"
#include "engine/NodeGrid.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/RenderContext.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

using namespace engine;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::writePng;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

::testing::AssertionResult samePixel(const Color4B& actual, const Color4B& expected) {
    // The default tolerance of 2 absorbs rounding in blending: half-opaque red over white has a
    // green channel of 255 * 127 / 255 = 127, and a result of 126 or 128 passes as well.
    if (near(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is " << str(actual) << ", expected " << str(expected);
}
// Being a macro, it reports a failure at the line of the calling test, and more text can be
// streamed behind it, as the bar test does with its probe point.
#define EXPECT_PIXEL(actual, expected) EXPECT_TRUE(samePixel((actual), (expected)))

// Texture keys need to differ only within one test, because the cache is destroyed between tests:
// "red" is 20 x 20 in one test and 40 x 40 in another.
class RenderTest : public RenderFixture {
protected:
    Scene* sceneOnWhite() {
        Scene* scene = runEmptyScene();
        // At z -100 the backdrop lies under everything the tests add, the lowest of which is at
        // -2. Being opaque white, it makes a colour c drawn with alpha a come out as c * a / 255 +
        // 255 - a, with a final alpha of 255.
        scene->addChild(LayerColor::create(kWhite), -100);
        return scene;
    }
    Sprite* spriteAt(Texture2D* texture, float x, float y, Node* parent, int z = 0) {
        // The anchor stays at the centre, so a 40-wide sprite at x = 300 covers 280..320. The
        // position is in the parent's space, which starts at the parent's lower-left corner: a
        // child at (60, 10) of a 20 x 20 sprite centred on (100, 100) lands at (150, 100).
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x, y);
        parent->addChild(sprite, z);
        return sprite;
    }
    // Left half red, right half blue: shows turns and flips.
    Texture2D* halves(int w, int h) {
        // One key serves whatever size is asked for, so a test should call this for a single size
        // only.
        return paintedTexture(w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; }, "halves");
    }
    // Quadrants of an upright picture: red top-left, green top-right, blue bottom-left, yellow
    // bottom-right (y from the top).
    static Color4B quadrant(int x, int y, int w, int h) {
        // The middle column and row belong to the right and bottom parts: for w = 40, x = 19 is
        // left and x = 20 is right.
        bool right = x >= w / 2, bottom = y >= h / 2;
        return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
    }
    // PNG colour type from the IHDR chunk (2 = RGB, 6 = RGBA).
    static int pngColourType(const std::string& bytes) { return bytes.size() > 25 ? uint8_t(bytes[25]) : -1; }
};

// The 40 x 20 picture covers x 290..310 and y 280..320 once turned, so 312 and 288 fall in
// different halves, while x = 314 and y = 322 lie just outside. Unturned, the picture would cover
// (314, 300) and fail that probe.
TEST_F(RenderTest, SpriteAtARotationAndOpacity) {
    Scene* scene = sceneOnWhite();
    Sprite* sprite = spriteAt(halves(40, 20), 300, 300, scene);
    sprite->setRotation(90);  // clockwise: the left (red) half goes up
    sprite->setOpacity(128);
    drawFrame();
    const Color4B halfRed(255, 127, 127, 255), halfBlue(127, 127, 255, 255);
    EXPECT_PIXEL(worldPixel(300, 312), halfRed);
    EXPECT_PIXEL(worldPixel(300, 288), halfBlue);
    EXPECT_PIXEL(worldPixel(314, 300), kWhite);  // 20 wide after the turn
    EXPECT_PIXEL(worldPixel(300, 322), kWhite);

    // The same sprite is changed and drawn again, so the second frame has to follow the new angle
    // and opacity and not something kept from the first.
    sprite->setRotation(-90);
    sprite->setOpacity(255);
    drawFrame();
    EXPECT_PIXEL(worldPixel(300, 312), kBlue);
    EXPECT_PIXEL(worldPixel(300, 288), kRed);
}

TEST_F(RenderTest, TintMultipliesThePicture) {
    Scene* scene = sceneOnWhite();
    Texture2D* orange = solidTexture(20, 20, Color4B(200, 100, 50, 255), "orange");
    Texture2D* white = solidTexture(20, 20, kWhite, "white");
    // Each channel is picture * tint / 255: for the first case 200 * 128 / 255 = 100, 100 * 255 /
    // 255 = 100 and 50 * 0 = 0. The orange texture appears both tinted and untinted, so a tint
    // that leaked into the shared picture would spoil the third case.
    const struct {
        Texture2D* texture;
        Color3B tint;
        Color4B expected;
    } cases[] = {
        {orange, Color3B(128, 255, 0), Color4B(100, 100, 0, 255)},
        {white, Color3B(255, 0, 128), Color4B(255, 0, 128, 255)},
        {orange, Color3B::WHITE, Color4B(200, 100, 50, 255)},
    };
    float x = 100;
    for (const auto& c : cases) {
        spriteAt(c.texture, x, 100, scene)->setColor(c.tint);
        x += 50;
    }
    // All three sprites share one frame; at 50 apart and 20 wide they do not overlap, and the
    // second loop walks the same x positions as the first.
    drawFrame();
    x = 100;
    for (const auto& c : cases) {
        EXPECT_PIXEL(worldPixel(x, 100), c.expected);
        x += 50;
    }
}

TEST_F(RenderTest, ColourLayerBlendsAtItsOpacity) {
    Scene* scene = sceneOnWhite();
    // A layer is placed by its lower-left corner, unlike a sprite, so this one covers x 50..250
    // and y 50..150. Black at alpha 127 leaves 255 - 127 = 128 of the white.
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 127), 200, 100);
    veil->setPosition(50, 50);
    scene->addChild(veil);
    drawFrame();
    EXPECT_PIXEL(worldPixel(60, 60), Color4B(128, 128, 128, 255));
    EXPECT_PIXEL(worldPixel(260, 60), kWhite);
    EXPECT_PIXEL(worldPixel(60, 160), kWhite);
}

TEST_F(RenderTest, LaterAndHigherSiblingsCoverEarlierOnes) {
    Texture2D* red = solidTexture(40, 40, kRed, "red");
    Texture2D* blue = solidTexture(40, 40, kBlue, "blue");
    // The red square covers 180..220 and the blue one 190..230 on both axes, so the probe at (205,
    // 205) lies in both and shows whichever was drawn last.
    const struct {
        const char* name;
        int redZ, blueZ;  // red is added first
        Color4B top;
    } cases[] = {
        {"same z: later on top", 0, 0, kBlue},
        {"higher z on top", 1, 0, kRed},
        {"negative z under the parent's own picture", -1, -2, kRed},
    };
    // A new scene is run for each case, so squares of an earlier case cannot cover those of the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = sceneOnWhite();
        spriteAt(red, 200, 200, scene, c.redZ);
        spriteAt(blue, 210, 210, scene, c.blueZ);
        drawFrame();
        EXPECT_PIXEL(worldPixel(205, 205), c.top);
    }

    // A parent draws over its negative-z children and under the others.
    Scene* scene = sceneOnWhite();
    // The parent covers 180..220, and its children are placed from (180, 180). `under` is
    // therefore centred on (200, 200) and, at half scale, covers 190..210; `over` is centred on
    // (210, 210) and covers 205..215. The first probe lies in `under` but outside `over`, the
    // second in `over`.
    Sprite* parent = spriteAt(red, 200, 200, scene);
    Sprite* under = spriteAt(blue, 20, 20, parent, -1);
    Sprite* over = spriteAt(blue, 30, 30, parent, 1);
    under->setScale(0.5f);
    over->setScale(0.25f);
    drawFrame();
    EXPECT_PIXEL(worldPixel(190, 190), kRed);   // parent over `under`
    EXPECT_PIXEL(worldPixel(210, 210), kBlue);  // `over` over parent
}

TEST_F(RenderTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    Scene* scene = sceneOnWhite();
    Texture2D* red = solidTexture(20, 20, kRed, "red");
    Sprite* hidden = spriteAt(red, 100, 100, scene);
    // The child reaches outside its parent, to about (150, 100), so it has a spot of its own to
    // probe: white there means that the child was skipped too, not merely the parent's picture.
    Sprite* child = spriteAt(red, 60, 10, hidden);  // visible itself, under a hidden parent
    hidden->setVisible(false);
    // A plain node has no picture or size, yet its children must still be drawn. It sits at the
    // origin, so the child's position is also its world position.
    Node* emptyParent = Node::create();
    scene->addChild(emptyParent);
    Sprite* shown = spriteAt(red, 300, 100, emptyParent);
    drawFrame();
    EXPECT_PIXEL(worldPixel(100, 100), kWhite);
    EXPECT_PIXEL(worldPixel(150, 100), kWhite);
    EXPECT_PIXEL(worldPixel(300, 100), kRed);
    // Visibility is a flag of the node itself. Hiding the parent stops the drawing of the child
    // but must not rewrite the child's flag.
    EXPECT_TRUE(child->isVisible());
    shown->setVisible(false);
    drawFrame();
    EXPECT_PIXEL(worldPixel(300, 100), kWhite);
}

TEST_F(RenderTest, ScaleZeroDrawsNothingAndSpoilsNothing) {
    Scene* scene = sceneOnWhite();
    Texture2D* red = solidTexture(20, 20, kRed, "red");
    // A zero scale gives a matrix that has no inverse, and a cairo context handed such a matrix
    // goes into an error state in which later drawing is ignored. The plain sprite comes last at
    // the same z, so it shows red only if the first two left the context usable. The second sprite
    // covers the case where just one axis is zero.
    spriteAt(red, 100, 100, scene)->setScale(0.f);
    spriteAt(red, 150, 100, scene)->setScale(0.f, 1.f);
    spriteAt(red, 200, 100, scene);
    drawFrame();
    EXPECT_PIXEL(worldPixel(100, 100), kWhite);
    EXPECT_PIXEL(worldPixel(150, 100), kWhite);
    EXPECT_PIXEL(worldPixel(200, 100), kRed);
}

TEST_F(RenderTest, OpacityCascadesOnlyWhereSwitchedOn) {
    Scene* scene = sceneOnWhite();
    Texture2D* blue = solidTexture(20, 20, kBlue, "blue");
    const Color4B halfBlue(127, 127, 255, 255);
    // Both parents get opacity 128 and differ only in the cascade switch, which `plain` leaves at
    // its default. Each child is centred 50 right of its parent's left edge, so at x = 140 and x =
    // 340, clear of the parent's own picture.
    Sprite* cascading = spriteAt(blue, 100, 100, scene);
    cascading->setCascadeOpacityEnabled(true);
    Sprite* plain = spriteAt(blue, 300, 100, scene);
    spriteAt(blue, 50, 10, cascading);
    spriteAt(blue, 50, 10, plain);
    cascading->setOpacity(128);
    plain->setOpacity(128);
    drawFrame();
    EXPECT_PIXEL(worldPixel(140, 100), halfBlue);
    EXPECT_PIXEL(worldPixel(340, 100), kBlue);
}

TEST_F(RenderTest, FlipMirrorsThePicture) {
    Texture2D* picture = paintedTexture(40, 40, [](int x, int y) { return quadrant(x, y, 40, 40); }, "quads");
    // The sprite covers 180..220, so the probe (190, 210) looks at its upper-left quarter. With
    // flipX the upper-right colour, green, moves there; with both flips the lower-right one,
    // yellow, does.
    const struct {
        bool flipX, flipY;
        Color4B topLeft;
    } cases[] = {{false, false, kRed}, {true, false, kGreen}, {false, true, kBlue}, {true, true, kYellow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipX) + std::to_string(c.flipY));
        Scene* scene = sceneOnWhite();
        Sprite* sprite = spriteAt(picture, 200, 200, scene);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame();
        EXPECT_PIXEL(worldPixel(190, 210), c.topLeft);
        // Flipping has to stay apart from the scale: a flip done by negating the scale would be
        // visible to code that reads or animates it.
        EXPECT_EQ(sprite->getScaleX(), 1.f);
    }
}

TEST_F(RenderTest, RotatedSheetFrameIsDrawnUpright) {
    // The upright picture is 30 x 20; the sheet holds it turned 90 degrees clockwise (20 x 30),
    // next to a black column that must not show.
    const int w = 30, h = 20;
    // A clockwise quarter turn takes the upright top-left corner to the top-right of the frame's
    // area. The formula agrees: sheet pixel (19, 0) holds upright pixel (0, 20 - 1 - 19) = (0, 0),
    // which is red.
    Texture2D* sheet = paintedTexture(
        h + 4, w,
        [&](int sx, int sy) {
            if (sx >= h) return kBlack;
            // Sheet pixel (sx, sy) holds upright pixel (x, y) = (sy, h - 1 - sx).
            return quadrant(sy, h - 1 - sx, w, h);
        },
        "sheet");
    // The rectangle takes the upright size, 30 x 20, although the frame fills 20 x 30 on the
    // sheet; the `true` says that it is stored turned. The sprite's content size must be the
    // upright one as well.
    SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, Rect(0, 0, w, h), true, Vec2::ZERO, Size(w, h));
    Scene* scene = sceneOnWhite();
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(w, h));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    drawFrame();
    // World y up: the top of the picture is at y = 119.
    EXPECT_PIXEL(worldPixel(102, 117), kRed);
    EXPECT_PIXEL(worldPixel(127, 117), kGreen);
    EXPECT_PIXEL(worldPixel(102, 102), kBlue);
    EXPECT_PIXEL(worldPixel(127, 102), kYellow);
    // The picture ends at x = 130 and y = 120. A column read from beyond the frame could show at x
    // = 131, and a frame drawn without turning it back would be 30 high and reach the probe at y =
    // 121.
    EXPECT_PIXEL(worldPixel(131, 110), kWhite);
    EXPECT_PIXEL(worldPixel(110, 121), kWhite);
}

TEST_F(RenderTest, TrimmedFrameSitsAtItsOffset) {
    // 10 x 10 of picture in an original 30 x 30, moved 5 right and 5 up from the centre.
    Texture2D* red = solidTexture(10, 10, kRed, "red");
    // The rectangle is what the texture holds, the last size is what the sprite claims to be. The
    // anchor and position work on the 30 x 30 size, so trimming empty borders does not move the
    // visible part.
    SpriteFrame* frame = SpriteFrame::createWithTexture(red, Rect(0, 0, 10, 10), false, Vec2(5, 5), Size(30, 30));
    Scene* scene = sceneOnWhite();
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    drawFrame();
    // Picture centre at the original's centre (15, 15) plus the offset: x and y 115..125.
    EXPECT_PIXEL(worldPixel(116, 116), kRed);
    // This probe tells whether the offset is applied: centred without it, the picture would cover
    // 110..120 and leave (124, 124) white.
    EXPECT_PIXEL(worldPixel(124, 124), kRed);
    EXPECT_PIXEL(worldPixel(113, 120), kWhite);
    EXPECT_PIXEL(worldPixel(120, 126), kWhite);
}

// The rate picks the axis along which the bar grows, with the other axis staying at full size, and
// the midpoint picks the edge it grows from. With rate (1, 0) and midpoint x = 1, a quarter fills
// x 75..100 of the bar: 80 is filled and 70 is empty. With rate (0, 1), 30 percent of the height
// 40 is 12, so y = 10 is filled and y = 14 is not.
struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    std::vector<Vec2> filled, empty;  // content points of the 100 x 40 bar
};

TEST_F(RenderTest, BarProgressShowsItsPart) {
    Texture2D* green = solidTexture(100, 40, kGreen, "green");
    const BarCase cases[] = {
        {"from the left, half", Vec2(0, 0.5f), Vec2(1, 0), 50, {{5, 20}, {45, 5}}, {{55, 20}, {95, 35}}},
        {"from the right, a quarter", Vec2(1, 0.5f), Vec2(1, 0), 25, {{80, 20}}, {{70, 20}, {5, 20}}},
        {"from the bottom, 30", Vec2(0.5f, 0), Vec2(0, 1), 30, {{50, 5}, {5, 10}}, {{50, 14}, {50, 35}}},
        {"over 100 is full", Vec2(0, 0.5f), Vec2(1, 0), 250, {{2, 20}, {98, 20}}, {}},
        {"below 0 is empty", Vec2(0, 0.5f), Vec2(1, 0), -5, {}, {{2, 20}, {50, 20}}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = sceneOnWhite();
        ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(green));
        ASSERT_NE(bar, nullptr);
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        // The setter limits the value it stores, not just what is drawn: 250 reads back as 100 and
        // -5 as 0.
        EXPECT_EQ(bar->getPercentage(), std::clamp(c.percentage, 0.f, 100.f));
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(400, 400);
        scene->addChild(bar);
        drawFrame();
        // Adding 400 turns a content point into a world point, because the anchor is at the
        // lower-left corner. An empty list adds no probes, as for the full bar, which has no empty
        // part.
        for (Vec2 p : c.filled) EXPECT_PIXEL(worldPixel(400 + p.x, 400 + p.y), kGreen) << p.x << "," << p.y;
        for (Vec2 p : c.empty) EXPECT_PIXEL(worldPixel(400 + p.x, 400 + p.y), kWhite) << p.x << "," << p.y;
    }
}

TEST_F(RenderTest, ProgressToDrivesTheBar) {
    Scene* scene = sceneOnWhite();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 10, kGreen, "g")));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(300, 300);  // anchor at the centre: x 250..350
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 50));
    // The time advanced equals the action's duration, so the bar must stand at the target itself.
    // Half of x 250..350 ends at 300, with the probes 5 to either side.
    advance(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.f);
    drawFrame();
    EXPECT_PIXEL(worldPixel(295, 300), kGreen);
    EXPECT_PIXEL(worldPixel(305, 300), kWhite);
    EXPECT_FALSE(logContains("shows no percentage"));

    // Emptying the log first ties the message checked below to this call of create.
    clearLog();
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_TRUE(logContains("ProgressTimer: no sprite given"));
}

TEST_F(RenderTest, NineSliceStretchKeepsTheCorners) {
    // 30 x 30: nine 10 x 10 cells, each its own colour (row-major from the top).
    const Color4B cells[9] = {kRed,   kGreen, kBlue,  Color4B(0, 255, 255, 255), Color4B(255, 0, 255, 255),
                              kYellow, kBlack, Color4B(128, 128, 128, 255), Color4B(255, 128, 0, 255)};
    std::vector<uint8_t> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Integer division finds the cell: pixel (25, 12) is in row 1, column 2, so index 1 *
            // 3 + 2 = 5, yellow.
            Color4B c = cells[(y / 10) * 3 + x / 10];
            uint8_t* p = &rgba[(y * 30 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    std::vector<uint8_t> png;
    ASSERT_TRUE(Image::encodePNG(rgba.data(), 30, 30, true, png));
    // The file goes under the pictures folder because the sprite is created by bare name, which is
    // looked up along the search path "res".
    ASSERT_TRUE(writeFile(res("panel.png"), std::string(png.begin(), png.end())));

    Scene* scene = sceneOnWhite();
    Scale9Sprite* panel = Scale9Sprite::create("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    // No insets were given, so the middle third of the picture is taken as the part that
    // stretches.
    EXPECT_EQ(panel->getCapInsets(), Rect(10, 10, 10, 10));
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(100, 100);
    // With corners kept at 10, the middle column widens from 10 to 70 and the middle row grows
    // from 10 to 40. The right corners then start at x = 180 and the top ones at y = 150; cell 0,
    // the top-left, is at (100, 150) because world y goes up.
    panel->setContentSize(Size(90, 60));
    scene->addChild(panel);
    drawFrame();
    // Every pixel of each 10 x 10 corner keeps its colour.
    const struct {
        float x0, y0;
        Color4B colour;
    } corners[] = {{100, 150, cells[0]}, {180, 150, cells[2]}, {100, 100, cells[6]}, {180, 100, cells[8]}};
    // Neighbouring cells have strongly different colours, so blending across a cell border would
    // show in the outermost pixels of a corner. The ASSERT stops at the first bad pixel instead of
    // reporting up to 400.
    for (const auto& corner : corners)
        for (int dy = 0; dy < 10; ++dy)
            for (int dx = 0; dx < 10; ++dx) {
                Color4B got = worldPixel(corner.x0 + dx, corner.y0 + dy);
                ASSERT_TRUE(near(got, corner.colour)) << "corner at " << corner.x0 << "," << corner.y0 << " +" << dx
                                                      << "," << dy << ": " << str(got);
            }
    EXPECT_PIXEL(worldPixel(145, 155), cells[1]);  // top edge, stretched across
    EXPECT_PIXEL(worldPixel(105, 130), cells[3]);  // left edge, stretched up
    EXPECT_PIXEL(worldPixel(145, 130), cells[4]);  // centre
    EXPECT_PIXEL(worldPixel(185, 115), cells[5]);
    EXPECT_PIXEL(worldPixel(145, 105), cells[7]);
    EXPECT_PIXEL(worldPixel(191, 130), kWhite);

    // Smaller than its corners: they shrink to fit.
    panel->setContentSize(Size(12, 12));
    // Two corners of 10 need 20 but have only 12; shared equally, each gets 6. Content point (2,
    // 9) is then in the top-left corner and (9, 2) in the bottom-right one, and x = 113 lies past
    // the panel's edge at 112.
    drawFrame();
    EXPECT_PIXEL(worldPixel(102, 109), cells[0]);
    EXPECT_PIXEL(worldPixel(109, 102), cells[8]);
    EXPECT_PIXEL(worldPixel(113, 106), kWhite);
}

TEST_F(RenderTest, RenderTextureKeepsEveryStampAndSavesWithAlpha) {
    RenderTexture* canvas = RenderTexture::create(64, 64);
    ASSERT_NE(canvas, nullptr);
    // No node owns the canvas until it joins the tree near the end, so the test holds its own
    // reference over the scene change and gives it back with the release in the last line.
    canvas->retain();
    EXPECT_EQ(canvas->getPixel(10, 10), Color4B(0, 0, 0, 0));
    Texture2D* brush = solidTexture(8, 8, kWhite, "brush");

    // Between begin and end, visit draws into the canvas without any scene. The second pair must
    // not wipe the canvas, since the first stamp is checked only after both.
    canvas->begin();
    Sprite* stamp = Sprite::createWithTexture(brush);
    stamp->setColor(Color3B::RED);
    stamp->setPosition(10, 10);  // canvas space: y up from the lower-left corner
    stamp->visit();
    canvas->end();

    canvas->begin();
    stamp = Sprite::createWithTexture(brush);
    stamp->setColor(Color3B::BLUE);
    stamp->setOpacity(128);
    stamp->setPosition(40, 40);
    stamp->visit();
    canvas->end();

    // getPixel reads from the top-left.
    EXPECT_PIXEL(canvas->getPixel(10, 63 - 10), kRed);
    // Colours come back with straight alpha: half-opaque blue reads as 255 with alpha 128, not as
    // 128 already multiplied by its alpha. The saved file has to hold the same form.
    EXPECT_PIXEL(canvas->getPixel(40, 63 - 40), Color4B(0, 0, 255, 128));
    EXPECT_PIXEL(canvas->getPixel(30, 30), Color4B(0, 0, 0, 0));

    ASSERT_TRUE(canvas->saveToFile("canvas.png", true));
    const std::string path = tempDir() + "out/canvas.png";
    EXPECT_EQ(pngColourType(readFile(path)), 6);
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    ASSERT_EQ(saved.getWidth(), 64);
    // Row 63 - 40 = 23 counted from the top, column 40, four bytes a pixel. Bytes 2 and 3 are blue
    // and alpha.
    const uint8_t* blue = &saved.getData()[(23 * 64 + 40) * 4];
    EXPECT_NEAR(blue[2], 255, 2);
    EXPECT_NEAR(blue[3], 128, 2);
    EXPECT_EQ(saved.getData()[(30 * 64 + 30) * 4 + 3], 0);

    // In the tree, as the child of a sprite, it shows what was painted.
    Scene* scene = sceneOnWhite();
    // The board covers 268..332, and the canvas is centred on it at the same size, so canvas point
    // (x, y) lies at world (268 + x, 268 + y). The half-opaque stamp now blends with the white
    // board, and untouched canvas lets the board show.
    Sprite* board = spriteAt(solidTexture(64, 64, kWhite, "board"), 300, 300, scene);
    canvas->setPosition(32, 32);
    board->addChild(canvas);
    drawFrame();
    EXPECT_PIXEL(worldPixel(268 + 10, 268 + 10), kRed);
    EXPECT_PIXEL(worldPixel(268 + 40, 268 + 40), Color4B(127, 127, 255, 255));
    EXPECT_PIXEL(worldPixel(268 + 25, 268 + 25), kWhite);
    canvas->release();
}

TEST_F(RenderTest, RenderTextureMisuseIsHarmless) {
    clearLog();
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_TRUE(logContains("RenderTexture: cannot make a canvas of 0 x 10"));
    RenderTexture* canvas = RenderTexture::create(4, 4);
    canvas->end();
    EXPECT_TRUE(logContains("end without begin"));
    // The second begin is refused with a message and does not nest: a single end closes the
    // drawing, which isDrawing confirms.
    canvas->begin();
    canvas->begin();
    EXPECT_TRUE(logContains("begin while already drawing"));
    canvas->end();
    EXPECT_FALSE(canvas->isDrawing());
    Sprite::create()->visit();  // outside begin/end
    EXPECT_TRUE(logContains("outside a render texture"));
    // Clearing works without begin, and its arguments are red, green, blue and alpha from 0 to 1,
    // so this is opaque green.
    canvas->clear(0, 1, 0, 1);
    EXPECT_PIXEL(canvas->getPixel(3, 3), kGreen);
}

TEST_F(RenderTest, CaptureAtFortyPercentSavesRgbPng) {
    Scene* scene = sceneOnWhite();
    Sprite* red = spriteAt(solidTexture(100, 100, kRed, "red"), 200, 200, scene);
    (void)red;
    std::unique_ptr<Image> image = utils::captureNode(scene, 0.4f);
    ASSERT_NE(image, nullptr);
    // 1136 * 0.4 = 454.4 and 768 * 0.4 = 307.2 become whole pixels, 454 x 307.
    EXPECT_EQ(image->getWidth(), 454);
    EXPECT_EQ(image->getHeight(), 307);

    const std::string path = tempDir() + "out/ScreenShot1.png";
    // The `false` asks for a file without alpha, hence colour type 2. The size check on the bytes
    // guards the substr, which would throw on an empty file.
    ASSERT_TRUE(utils::saveImageToPNG(*image, path, false));
    const std::string bytes = readFile(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(pngColourType(bytes), 2);
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), 454);
    EXPECT_EQ(saved.getHeight(), 307);
    // Image rows run from the top, so the last row, 306, is height 0 here. The loaded picture has
    // four bytes a pixel even though the file stores three.
    auto at = [&](int x, int yUp) {
        const uint8_t* p = &saved.getData()[(std::size_t(306 - yUp) * 454 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_PIXEL(at(80, 80), kRed);  // (200, 200) * 0.4
    EXPECT_PIXEL(at(20, 20), kWhite);
    // The red square covers 150..250 in the scene and so 60..100 in the picture; x = 102 lies just
    // past its right edge.
    EXPECT_PIXEL(at(80 + 22, 80), kWhite);

    clearLog();
    EXPECT_EQ(utils::captureNode(nullptr, 0.4f), nullptr);
    EXPECT_EQ(utils::captureNode(Node::create(), 0.4f), nullptr);  // no content size
    EXPECT_TRUE(logContains("captureNode: nothing to capture"));
}

TEST_F(RenderTest, WithoutAlphaLaysThePictureOverBlack) {
    Image image;
    // The first pixel is white but fully transparent, so over black it must turn black instead of
    // showing its hidden white. The second gives 200 * 128 / 255 = 100, then 50 and 25. Alpha is
    // 255 afterwards in both.
    const uint8_t rgba[] = {255, 255, 255, 0, 200, 100, 50, 128};
    ASSERT_TRUE(image.initWithRGBAData(rgba, 2, 1));
    const std::string path = tempDir() + "out/two.png";
    ASSERT_TRUE(utils::saveImageToPNG(image, path, false));
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    const std::vector<uint8_t>& d = saved.getData();
    EXPECT_EQ(Color4B(d[0], d[1], d[2], d[3]), Color4B(0, 0, 0, 255));
    EXPECT_PIXEL(Color4B(d[4], d[5], d[6], d[7]), Color4B(100, 50, 25, 255));
}

// The screenshot path in one step (drawn in bands, encoded once) gives the picture the two-step
// path gives: the same size, RGB, laid over black.
TEST_F(RenderTest, NodeSavedToPngInOneStepMatchesCaptureThenSave) {
    // There is no white backdrop here, so large parts stay transparent and both ways must agree on
    // how those end up over black.
    Scene* scene = runEmptyScene();
    Texture2D* red = solidTexture(60, 60, kRed, "red");
    Texture2D* blue = solidTexture(40, 80, Color4B(0, 0, 255, 128), "half-blue");
    // The sprites climb diagonally from (40, 60) to (1093, 723), which spreads them over the
    // frame's height. Their opacity falls from 255 to 99, so overlaps depend on the drawing order
    // being the same in both ways.
    for (int i = 0; i < 40; ++i) {  // enough pictures for the bands to share the work
        Sprite* sprite = spriteAt(i % 2 ? red : blue, 40.f + 27.f * i, 60.f + 17.f * i, scene);
        sprite->setRotation(9.f * i);
        sprite->setOpacity(uint8_t(255 - 4 * i));
    }
    const std::string oneStep = tempDir() + "one.png", twoSteps = tempDir() + "two.png";
    ASSERT_TRUE(utils::saveNodeToPNG(scene, 0.4f, oneStep));
    std::unique_ptr<Image> captured = utils::captureNode(scene, 0.4f);
    ASSERT_NE(captured, nullptr);
    ASSERT_TRUE(utils::saveImageToPNG(*captured, twoSteps, false));

    EXPECT_EQ(pngColourType(readFile(oneStep)), 2);
    Image a, b;
    ASSERT_TRUE(a.initWithImageFile(oneStep));
    ASSERT_TRUE(b.initWithImageFile(twoSteps));
    ASSERT_EQ(a.getWidth(), 454);
    ASSERT_EQ(a.getHeight(), 307);
    ASSERT_EQ(a.getData().size(), b.getData().size());
    int differing = 0;
    for (std::size_t i = 0; i < a.getData().size(); i += 4) {
        const Color4B pa(a.getData()[i], a.getData()[i + 1], a.getData()[i + 2], a.getData()[i + 3]);
        const Color4B pb(b.getData()[i], b.getData()[i + 1], b.getData()[i + 2], b.getData()[i + 3]);
        // This counts pixels, not channels, and allows a difference of 1, tighter than the usual
        // 2.
        differing += !near(pa, pb, 1);
    }
    EXPECT_EQ(differing, 0);

    clearLog();
    // A null node and a node without a size both make the call return false, with the reason in
    // the log.
    EXPECT_FALSE(utils::saveNodeToPNG(nullptr, 0.4f, oneStep));
    EXPECT_FALSE(utils::saveNodeToPNG(Node::create(), 0.4f, oneStep));
    EXPECT_TRUE(logContains("saveNodeToPNG: nothing to capture"));
}

// Pictures of any height split into bands (or not) and join into one valid file.
TEST_F(RenderTest, OneStepPngOfAnySizeMatchesTheCapture) {
    Texture2D* halvesPicture = halves(64, 64);
    // A 1 x 1 picture leaves nothing to split, and odd heights such as 31, 33 and 129 cannot be
    // halved into equal bands, so rows lost or doubled where bands meet would show here.
    for (Size size : {Size(1, 1), Size(7, 31), Size(50, 33), Size(61, 64), Size(33, 129), Size(454, 307)}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        // This tree belongs to no scene, so saving and capturing have to work from the node's own
        // content size alone.
        Node* root = Node::create();
        root->setContentSize(size);
        Sprite* sprite = spriteAt(halvesPicture, size.width / 2, size.height / 2, root);
        sprite->setRotation(30.f);
        sprite->setOpacity(200);
        // The layer covers the left third at alpha 60, behind the sprite. With the sprite at
        // opacity 200 the picture has several alpha levels, and parts of it are left transparent.
        root->addChild(LayerColor::create(Color4B(0, 255, 0, 60), size.width / 3, size.height), -1);
        const std::string path = tempDir() + "sized.png";
        ASSERT_TRUE(utils::saveNodeToPNG(root, 1.f, path));
        std::unique_ptr<Image> captured = utils::captureNode(root, 1.f);
        ASSERT_NE(captured, nullptr);
        Image saved;
        ASSERT_TRUE(saved.initWithImageFile(path));
        ASSERT_EQ(saved.getWidth(), int(size.width));
        ASSERT_EQ(saved.getHeight(), int(size.height));
        // The capture keeps alpha while the file is laid over black, so the same step is done here
        // by hand. Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128
        // gives (25600 + 127) / 255 = 100.
        const std::vector<uint8_t> expected = [&] {
            std::vector<uint8_t> rgba = captured->getData();
            for (std::size_t i = 0; i < rgba.size(); i += 4) {
                for (int k = 0; k < 3; ++k) rgba[i + k] = uint8_t((rgba[i + k] * rgba[i + 3] + 127) / 255);
                rgba[i + 3] = 255;
            }
            return rgba;
        }();
        int differing = 0;
        // Bytes are compared one by one, each allowed to be off by 1, since the two ways may round
        // at different moments.
        for (std::size_t i = 0; i < expected.size(); ++i) differing += std::abs(int(saved.getData()[i]) - int(expected[i])) > 1;
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(RenderTest, PngEncodingGivesTheExactPixelsBack) {
    const int w = 37, h = 23;  // odd sizes: no row padding to hide behind
    std::vector<uint8_t> rgba(std::size_t(w) * h * 4);
    // The pattern gives neighbouring bytes, alpha included, different values, so swapped channels
    // or shifted rows cannot go unnoticed.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t((i * 7919) >> 3);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "RGBA" : "RGB");
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Image::encodePNG(rgba.data(), w, h, alpha, bytes));
        // Byte 25 follows the 8-byte signature, 4 bytes of chunk length, 4 of chunk type, 8 of
        // width and height and 1 of bit depth.
        EXPECT_EQ(int(bytes[25]), alpha ? 6 : 2);
        Image back;
        ASSERT_TRUE(back.initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(back.getWidth(), w);
        ASSERT_EQ(back.getHeight(), h);
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Without alpha the encoder just drops that channel and loading fills in 255. The
            // colours stay as given: laying them over black is the work of saveImageToPNG, not of
            // encodePNG.
            const uint8_t expected = (i % 4 == 3 && !alpha) ? 255 : rgba[i];
            ASSERT_EQ(back.getData()[i], expected) << "byte " << i;
        }
    }
    std::vector<uint8_t> none;
    EXPECT_FALSE(Image::encodePNG(rgba.data(), 0, h, true, none));
}

TEST_F(RenderTest, DesignPointsAreScaledToTheFrame) {
    // The frame is half the design size, so one design point is 568 / 1136 = 0.5 pixels.
    // worldPixel assumes scale 1 and would look in the wrong place, so this test reads frame
    // pixels itself.
    Director::getInstance()->setFrameSize(Size(568, 384));
    Scene* scene = sceneOnWhite();
    spriteAt(solidTexture(40, 40, kRed, "red"), 100, 100, scene);
    drawFrame();
    ASSERT_EQ(renderer->getWidth(), 568);
    ASSERT_EQ(renderer->getHeight(), 384);
    // The sprite covers design x 80..120, y 80..120: frame x 40..60, rows from 384 - 60.
    EXPECT_PIXEL(renderer->getPixel(50, 384 - 50), kRed);
    EXPECT_PIXEL(renderer->getPixel(62, 384 - 50), kWhite);
    // The last column of the top row checks that the backdrop still fills the whole frame after
    // scaling.
    EXPECT_PIXEL(renderer->getPixel(567, 0), kWhite);
}

TEST_F(RenderTest, DirectorDrawsEachFrameThroughTheRenderer) {
    // From here the director draws on its own: each of the three steps must add one frame, with no
    // call to drawFrame. The fixture takes the renderer off the director again when the test ends.
    Director::getInstance()->setFrameRenderer(renderer);
    Scene* scene = sceneOnWhite();
    spriteAt(solidTexture(10, 10, kBlue, "blue"), 50, 50, scene);
    const unsigned before = renderer->getFramesRendered();
    step(3);
    EXPECT_EQ(renderer->getFramesRendered(), before + 3);
    EXPECT_PIXEL(worldPixel(50, 50), kBlue);
    std::unique_ptr<Image> frame = renderer->toImage();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), 1136);
}

TEST_F(RenderTest, CardTurnSqueezesTheWidthOnly) {
    Scene* scene = sceneOnWhite();
    Sprite* card = spriteAt(solidTexture(40, 40, kRed, "card"), 300, 300, scene);
    card->setOrbitAngle(60);  // |cos 60| = 0.5: 20 wide about the centre
    drawFrame();
    // The turned card covers x 290..310 but keeps its full height, y 280..320, which the probe at
    // y = 318 confirms. The turn must not show up in the scale that other code reads.
    EXPECT_PIXEL(worldPixel(292, 300), kRed);
    EXPECT_PIXEL(worldPixel(307, 300), kRed);
    EXPECT_PIXEL(worldPixel(288, 300), kWhite);
    EXPECT_PIXEL(worldPixel(311, 300), kWhite);
    EXPECT_PIXEL(worldPixel(300, 318), kRed);
    EXPECT_EQ(card->getScaleX(), 1.f);

    card->setOrbitAngle(0);
    // The orbit goes from 0 by 90 degrees in half a second. At the end the cosine is 0, so the
    // card has no width left and the backdrop shows at its centre.
    card->runAction(OrbitCamera::create(0.5f, 1, 0, 0, 90, 0, 0));
    advance(0.5);
    EXPECT_FLOAT_EQ(card->getOrbitAngle(), 90.f);
    drawFrame();
    EXPECT_PIXEL(worldPixel(300, 300), kWhite);  // edge-on
    EXPECT_EQ(card->getScaleX(), 1.f);
}

TEST_F(RenderTest, ShakyGridJittersCellsAndStoppingRestores) {
    Scene* scene = sceneOnWhite();
    NodeGrid* grid = NodeGrid::create();
    scene->addChild(grid);
    // A 20 x 20 square in the middle of cell (2, 3) of a 10 x 10 grid over 1136 x 768.
    spriteAt(solidTexture(20, 20, kRed, "red"), 284, 269, grid);
    RandomSource untouched;
    // A fresh generator with this seed stands beside the app-wide one. The comparison further down
    // takes the next draw of each, and they agree only if the shake used no draws of the app's
    // generator.
    untouched.seedInt(20210906u);

    Action* shake = grid->runAction(Shaky3D::create(10, Size(10, 10), 5, false));
    // The offsets exist only once the action has been stepped, so a step comes before they are
    // read.
    step();
    ASSERT_TRUE(grid->isShaking());
    ASSERT_EQ(grid->getGridColumns(), 10);
    bool moved = false;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            Vec2 d = grid->getCellOffset(col, row);
            EXPECT_LE(std::fabs(d.x), 5.f);
            EXPECT_LE(std::fabs(d.y), 5.f);
            // A single cell may draw a zero offset by chance, so it is enough that at least one of
            // the hundred moved.
            moved = moved || d != Vec2::ZERO;
        }
    EXPECT_TRUE(moved);
    // The offset is read after the step and before drawing, and the frame must be drawn with that
    // same offset. Cell (2, 3) covers x 227.2..340.8 and y 230.4..307.2, at least 28 away from the
    // square, so a neighbour moved by up to 5 cannot cover it.
    const Vec2 d = grid->getCellOffset(2, 3);
    drawFrame();
    EXPECT_PIXEL(worldPixel(275 + d.x, 260 + d.y), kRed);
    EXPECT_PIXEL(worldPixel(292 + d.x, 277 + d.y), kRed);
    EXPECT_PIXEL(worldPixel(272 + d.x, 269 + d.y), kWhite);
    EXPECT_PIXEL(worldPixel(296 + d.x, 269 + d.y), kWhite);
    // The jitter belongs to the cells: the node itself stays in place, so code that reads its
    // position sees no shake.
    EXPECT_EQ(grid->getPosition(), Vec2::ZERO);
    // The app's draws are not touched by the shake.
    EXPECT_EQ(random::uniformInt(0, 1000000), untouched.uniformInt(0, 1000000));

    // Stopping the action halfway must clear the offsets at once; no further step is run before
    // the square is checked at its resting place.
    grid->stopAction(shake);
    EXPECT_FALSE(grid->isShaking());
    drawFrame();
    EXPECT_PIXEL(worldPixel(275, 260), kRed);
    EXPECT_PIXEL(worldPixel(292, 277), kRed);
    EXPECT_PIXEL(worldPixel(272, 269), kWhite);
    EXPECT_PIXEL(worldPixel(296, 269), kWhite);
}

TEST_F(RenderTest, ShakyGridUnderAScaledMovedParentKeepsWhatLiesOutsideItsGridInPlace) {
    // The clock of a time bar: a grid in a scaled, moved frame, one picture inside its grid and
    // one outside. A shake of range 0 moves no cell, so the frame must be the still one, on one
    // thread and in bands.
    Scene* scene = sceneOnWhite();
    Node* frame = Node::create();
    frame->setPosition(300, 200);
    frame->setScale(2.f, 1.5f);
    scene->addChild(frame);
    NodeGrid* grid = NodeGrid::create(Rect(0, 0, 100, 100));
    // Grid point (50, 50) lands at (300 + 50 * 2, 200 + 50 * 1.5) = (400, 275), and the outside
    // picture at (160, 150) lands at (620, 425).
    frame->addChild(grid);
    spriteAt(solidTexture(40, 40, kRed, "red"), 50, 50, grid);
    spriteAt(solidTexture(40, 40, kBlue, "blue"), 160, 150, grid);
    for (int threads : {0, 3}) {
        renderer->setThreadCount(threads);
        drawFrame();
        // The pixels are copied because the next drawFrame overwrites the renderer's buffer.
        const std::vector<uint32_t> still(renderer->getPixels(), renderer->getPixels() + 1136 * 768);
        EXPECT_PIXEL(worldPixel(400, 275), kRed);
        EXPECT_PIXEL(worldPixel(620, 425), kBlue);

        Action* shake = grid->runAction(Shaky3D::create(10, Size(10, 10), 0, false));
        step();
        ASSERT_TRUE(grid->isShaking());
        drawFrame();
        EXPECT_PIXEL(worldPixel(400, 275), kRed);
        EXPECT_PIXEL(worldPixel(620, 425), kBlue);
        int differing = 0;
        for (std::size_t i = 0; i < still.size(); ++i) {
            const uint32_t a = still[i], b = renderer->getPixels()[i];
            // The shifts step through the four 8-bit channels of a pixel. The break counts a pixel
            // once however many of its channels differ.
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) {
                    ++differing;
                    break;
                }
        }
        EXPECT_EQ(differing, 0) << threads << " threads";
        // The loop runs again with another thread count and takes its still frame first, so the
        // shake has to be over by then.
        grid->stopAction(shake);
    }
}

TEST_F(RenderTest, BandsPaintTheSameFrameAsOneThread) {
    Scene* scene = sceneOnWhite();
    Texture2D* sheet = paintedTexture(64, 64, [](int x, int y) { return quadrant(x, y, 64, 64); }, "sheet");
    // The fixed seed gives the same numbers in every run, so a difference between the two frames
    // can be reproduced.
    std::mt19937 random(3);
    for (int i = 0; i < 60; ++i) {
        // Each sprite shows one 32 x 32 quarter of the sheet: i % 2 picks the column and i / 2 % 2
        // the row, so i = 3 takes the bottom-right one. The mix of angles, scales from 0.5 to
        // 2.49, tints and opacities overlaps across band borders, and five z levels put sprites
        // both under and over the veil at z 2.
        Sprite* sprite = Sprite::createWithTexture(sheet, Rect(float(i % 2 * 32), float(i / 2 % 2 * 32), 32, 32));
        sprite->setPosition(float(random() % 1136), float(random() % 768));
        sprite->setRotation(float(random() % 360));
        sprite->setScale(0.5f + float(random() % 200) / 100.f);
        sprite->setOpacity(uint8_t(100 + random() % 156));
        if (i % 3 == 0) sprite->setColor(Color3B(200, 120, 40));
        scene->addChild(sprite, int(random() % 5));
    }
    LayerColor* veil = LayerColor::create(Color4B(0, 0, 80, 90), 600, 400);
    veil->setPosition(200, 200);
    scene->addChild(veil, 2);

    renderer->setThreadCount(3);
    drawFrame();
    const std::vector<uint32_t> banded(renderer->getPixels(), renderer->getPixels() + 1136 * 768);
    renderer->setThreadCount(0);
    drawFrame();
    // Bands sample pictures from their own row offsets: rounding may move a channel by a step
    // or two, never more.
    int worst = 0;
    for (int i = 0; i < 1136 * 768; ++i) {
        const uint32_t a = banded[i], b = renderer->getPixels()[i];
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    EXPECT_LE(worst, 3);
}

// Clips with cairo directly around its children, as clipping containers do.
class ClippingNode : public Node {
public:
    ENGINE_CREATE_FUNC(ClippingNode)
    using Node::visit;
    void visit(RenderContext& context) override {
        cairo_t* cr = context.getCairo();
        // Save and restore enclose the children: without the restore, the clip would stay on the
        // context and cut off siblings drawn later.
        cairo_save(cr);
        // With the identity matrix the rectangle is given in frame pixels, whatever transform the
        // context carried: the leftmost 100 columns over the full height.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, 100, 768);
        cairo_clip(cr);
        // The clip must be in place before the children are visited here, since it affects only
        // what is drawn after it.
        Node::visit(context);
        cairo_restore(cr);
    }
    ClippingNode() = default;
};

TEST_F(RenderTest, PicturesInsideADirectCairoClipStayInsideIt) {
    renderer->setThreadCount(3);
    Scene* scene = sceneOnWhite();
    ClippingNode* clip = ClippingNode::create();
    scene->addChild(clip);
    Texture2D* red = solidTexture(30, 30, kRed, "red");
    // The squares are 30 wide and move right by 25 and up by 40 each time. The one at x = 95
    // straddles the clip edge at 100 and shows its left part; the next, at 120, starts at 105 and
    // must vanish.
    for (int i = 0; i < 12; ++i) spriteAt(red, 20.f + i * 25.f, 100.f + i * 40.f, clip);
    spriteAt(red, 600, 600, scene);  // a later sibling, outside the clip
    drawFrame();
    EXPECT_PIXEL(worldPixel(20, 100), kRed);
    EXPECT_PIXEL(worldPixel(95, 220), kRed);
    EXPECT_PIXEL(worldPixel(120, 260), kWhite);
    EXPECT_PIXEL(worldPixel(295, 540), kWhite);
    EXPECT_PIXEL(worldPixel(600, 600), kRed);
}

}  // namespace

namespace {

// Pictures made for twice the design size are drawn at half size: each screen pixel is the mean
// of the four picture pixels under it, flipped or not.
TEST_F(RenderTest, APictureAtHalfItsSizeShowsTheMeanOfEachFourPixels) {
    // Red grows to the right and green downwards two steps a pixel; blue alternates.
    Texture2D* picture = paintedTexture(
        64, 64, [](int x, int y) { return Color4B(uint8_t(x * 4), uint8_t(y * 4), (x + y) % 2 ? 255 : 0, 255); },
        "gradient");
    const struct {
        bool flipX, flipY;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipX) + std::to_string(c.flipY));
        Scene* scene = sceneOnWhite();
        Sprite* sprite = spriteAt(picture, 200, 200, scene);
        sprite->setScale(0.5f);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        drawFrame();
        for (int column : {0, 7, 31})
            for (int row : {0, 20, 31}) {
                // A flipped picture shows its columns in reverse, so screen column 0 holds the
                // mean of the picture's last pair, number 31.
                const int bx = c.flipX ? 31 - column : column, by = c.flipY ? 31 - row : row;
                // Screen column 7 covers picture columns 14 and 15 with red 56 and 60, whose mean
                // is 58 = 8 * 7 + 2. Blue is 255 in two pixels of every four, which gives 127.5,
                // rounded to 128. Reading a single pixel instead of four would give a blue of 0 or
                // 255.
                const Color4B mean(uint8_t(8 * bx + 2), uint8_t(8 * by + 2), 128, 255);
                // The half-size sprite covers 184..216, so the added 0.5 aims at pixel centres.
                // Rows count down from the top edge, hence the minus.
                EXPECT_PIXEL(worldPixel(184.5f + column, 215.5f - row), mean) << column << "," << row;
            }
    }
}

}  // namespace

namespace {

// A picture of one colour (a shade, a frame) covers just its rectangle in that colour, at any
// magnification and opacity, as the picture itself would.
TEST_F(RenderTest, APictureOfOneColourCoversItsRectangleInThatColour) {
    Texture2D* shade = solidTexture(4, 4, Color4B(0, 0, 255, 255), "shade");
    const struct {
        float scale;
        uint8_t opacity;
        Color4B inside;
    } cases[] = {
        {1.f, 255, kBlue},
        {50.f, 255, kBlue},
        {50.f, 128, Color4B(127, 127, 255, 255)},  // half over white
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + "/" + std::to_string(c.opacity));
        Scene* scene = sceneOnWhite();
        Sprite* sprite = spriteAt(shade, 300, 300, scene);
        sprite->setScale(c.scale);
        sprite->setOpacity(c.opacity);
        drawFrame();
        // Half the drawn width is 2 at scale 1 and 100 at scale 50. The second probe reads the
        // very last pixel inside the corner, where smoothing at magnification would let white seep
        // in. The outer probes leave one pixel between themselves and the edge.
        const float half = 2.f * c.scale;
        EXPECT_PIXEL(worldPixel(300, 300), c.inside);
        EXPECT_PIXEL(worldPixel(300 - half + 0.5f, 300 + half - 0.5f), c.inside);
        EXPECT_PIXEL(worldPixel(300 - half - 1.5f, 300), kWhite);
        EXPECT_PIXEL(worldPixel(300, 300 + half + 1.5f), kWhite);
    }
}

}  // namespace

namespace {

// A picture loaded ahead for a window comes with its half-size copy made on the loading thread;
// drawn at half size it shows exactly what the copy the renderer makes itself would.
TEST_F(RenderTest, AHalfSizeCopyMadeAheadDrawsAsTheRenderersOwn) {
    std::vector<uint8_t> rgba(std::size_t(1024) * 512 * 4);
    // A row is 1024 * 4 = 4096 bytes, so i / 4096 is the row number and shifts each row's pattern
    // by one; rows would otherwise all be alike and a vertical mistake could hide.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + i / 4096);
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(rgba.data(), 1024, 512));
    engine::FileUtils::getInstance()->createDirectory(tempDir() + "res/");
    // Identical pixels go into two files, so the cache holds two separate textures: one loaded in
    // the background with its copy, the other loaded directly.
    ASSERT_TRUE(image.saveToPNG(res("ahead.png")));
    ASSERT_TRUE(image.saveToPNG(res("here.png")));
    // The switch has to be on before the load is requested, since the copy is made as part of
    // loading.
    TextureCache::getInstance()->setHalfSizeCopiesAhead(true);
    Texture2D* ahead = nullptr;
    TextureCache::getInstance()->addImageAsync("ahead.png", [&](Texture2D* t) { ahead = t; });
    runner().setHoldWhileWorkInFlight(std::chrono::seconds(10));
    ASSERT_TRUE(runUntil([&] { return ahead != nullptr; }, 1.0));
    // Taking the copy removes it from the texture, so it is handed back after its size is checked;
    // otherwise the drawing below would not use the copy made ahead. Half of 1024 x 512 is 512 x
    // 256, one 32-bit value a pixel.
    std::vector<uint32_t> made = ahead->takeHalfSizeCopy();
    EXPECT_EQ(made.size(), std::size_t(512) * 256);
    ahead->setHalfSizeCopy(std::move(made));
    Texture2D* here = TextureCache::getInstance()->addImage("here.png");
    ASSERT_NE(here, nullptr);
    std::vector<Color4B> frames[2];
    for (int i = 0; i < 2; ++i) {
        Scene* scene = sceneOnWhite();
        spriteAt(i == 0 ? ahead : here, 400, 300, scene)->setScale(0.5f);
        drawFrame();
        // At half size the picture covers x 144..656 and y 172..428, the exact bounds of these
        // loops; every third pixel each way is enough to compare.
        for (int y = 172; y < 428; y += 3)
            for (int x = 144; x < 656; x += 3) frames[i].push_back(worldPixel(float(x), float(y)));
    }
    // The colours must be equal, with no tolerance, so both copies have to come from the same
    // arithmetic.
    EXPECT_TRUE(frames[0] == frames[1]);
}

}  // namespace

namespace {

// A copy made ahead serves only a picture drawn at exactly half size: drawn at any other size
// it is let go, and a picture not drawn yet keeps it.
TEST_F(RenderTest, AHalfSizeCopyMadeAheadGoesWhenThePictureIsDrawnAtAnotherSize) {
    Texture2D* shown = paintedTexture(64, 64, [](int x, int y) { return Color4B(uint8_t(x * 4), uint8_t(y * 4), 0, 255); }, "shown");
    Texture2D* waiting = paintedTexture(64, 64, [](int x, int y) { return Color4B(0, uint8_t(x * 4), uint8_t(y * 4), 255); }, "waiting");
    // The contents of the copy do not matter here, only whether the texture still holds it. Its
    // size must be that of the halved picture, 32 x 32.
    for (Texture2D* t : {shown, waiting}) t->setHalfSizeCopy(std::vector<uint32_t>(32 * 32, 0xFF000000u));
    Scene* scene = sceneOnWhite();
    // `waiting` is deliberately put in no scene, so that the frame has no reason to touch its
    // copy.
    spriteAt(shown, 300, 300, scene)->setScale(0.42f);
    drawFrame();
    EXPECT_FALSE(shown->hasHalfSizeCopy());
    EXPECT_TRUE(waiting->hasHalfSizeCopy());
}

// Two triangles of an atlas region, as a skeleton's mesh draws them.
class RegionMesh : public Node {
public:
    // A plain pointer that holds no reference: the texture cache keeps the picture alive while the
    // mesh is drawn.
    Texture2D* texture = nullptr;
    Rect region;
    // When false, an empty rectangle is passed and the renderer gets no hint of the part used, so
    // it tints the whole page.
    bool giveRegion = true;
    void draw(RenderContext& context) override {
        const float x0 = region.getMinX(), y0 = region.getMinY(), x1 = region.getMaxX(), y1 = region.getMaxY();
        const float w = region.size.width, h = region.size.height;
        const Rect within = giveRegion ? region : Rect();
        // The first three points are in the picture, with y down, the next three in the node, with
        // y up. For region (40, 36, 16, 20), picture point (40, 36) goes to node point (0, 20),
        // the top-left corner. The two triangles share the diagonal between the top-right and
        // bottom-left corners and together fill the rectangle.
        context.drawTextureTriangle(texture, {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1)},
                                    {Vec2(0, h), Vec2(w, h), Vec2(0, 0)}, getDisplayedColor(), 255, within);
        context.drawTextureTriangle(texture, {Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)},
                                    {Vec2(w, h), Vec2(w, 0), Vec2(0, 0)}, getDisplayedColor(), 255, within);
    }
};

// A tinted mesh copies only its region of the page (with the pixels sampling at its edges
// reads), and draws what a tinted copy of the whole page draws, magnified, turned or made small.
TEST_F(RenderTest, ATintedMeshCopiesOnlyItsRegionAndDrawsTheSame) {
    std::mt19937 noise(7);
    std::vector<Color4B> page(128 * 128);
    // Noise makes neighbouring pixels differ strongly, so sampling the copied region even one
    // pixel off would change the colours far beyond the tolerance below.
    for (Color4B& c : page) c = Color4B(uint8_t(noise()), uint8_t(noise()), uint8_t(noise()), 255);
    Texture2D* texture = paintedTexture(128, 128, [&](int x, int y) { return page[std::size_t(y) * 128 + x]; }, "page");
    Scene* scene = sceneOnWhite();
    std::vector<RegionMesh*> meshes;
    for (auto [x, y, scale, turn] : {std::tuple{100.f, 100.f, 3.f, 20.f}, {400.f, 300.f, 0.45f, 0.f},
                                     {600.f, 200.f, 1.f, -35.f}}) {
        // The class has no create function, so the mesh is handed to the autorelease pool by hand
        // before the scene takes it.
        auto* mesh = new RegionMesh();
        mesh->autorelease();
        mesh->texture = texture;
        mesh->region = Rect(40, 36, 16, 20);
        mesh->setPosition(x, y);
        mesh->setScale(scale);
        mesh->setRotation(turn);
        mesh->setColor(Color3B(200, 120, 60));
        scene->addChild(mesh);
        meshes.push_back(mesh);
    }
    drawFrame();
    // Eight extra pixels in each direction are the margin read when sampling at the edges: 24 * 28
    // * 4 = 2688 bytes, against 65536 for the page. All three meshes use one tint and region, so
    // they must share a single copy.
    EXPECT_EQ(SoftwareRenderer::getTintedCopyBytes(), std::size_t(16 + 8) * (20 + 8) * 4);
    // The stride counts bytes and the pixels are 32-bit values, hence the division by 4.
    const std::vector<uint32_t> regionFrame(renderer->getPixels(),
                                            renderer->getPixels() + renderer->getStride() / 4 * renderer->getHeight());
    for (RegionMesh* mesh : meshes) mesh->giveRegion = false;
    drawFrame();
    const std::vector<uint32_t> pageFrame(renderer->getPixels(),
                                          renderer->getPixels() + renderer->getStride() / 4 * renderer->getHeight());
    // The same pixels but for the rounding of where each is sampled.
    int largest = 0;
    for (std::size_t i = 0; i < pageFrame.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            largest = std::max(largest, std::abs(int((regionFrame[i] >> shift) & 0xFF) - int((pageFrame[i] >> shift) & 0xFF)));
    EXPECT_LE(largest, 2);
    // Two blank frames would also match, so this makes sure that something other than white was
    // drawn.
    EXPECT_GT(std::count_if(pageFrame.begin(), pageFrame.end(), [](uint32_t p) { return p != 0xFFFFFFFFu; }), 100)
        << "the meshes were not drawn";
}

// A tint that changes every frame (a skeleton fading) keeps one copy of its picture, not one a
// frame, and each frame shows its own colour; a second colour drawn every frame stays beside it.
TEST_F(RenderTest, ATintChangingEveryFrameKeepsOneCopyOfItsPicture) {
    Texture2D* white = solidTexture(40, 40, kWhite, "white");
    Scene* scene = sceneOnWhite();
    Sprite* fading = spriteAt(white, 100, 100, scene);
    Sprite* steady = spriteAt(white, 300, 100, scene);
    steady->setColor(Color3B(0, 0, 200));
    for (int frame = 0; frame < 20; ++frame) {
        // The level falls from 250 to 155 over the 20 frames, a new tint each time. The picture is
        // white, so the tint itself is the colour expected on screen.
        const uint8_t level = uint8_t(250 - frame * 5);
        fading->setColor(Color3B(level, level, 0));
        drawFrame();
        ASSERT_TRUE(samePixel(worldPixel(100, 100), Color4B(level, level, 0, 255))) << "frame " << frame;
        ASSERT_TRUE(samePixel(worldPixel(300, 100), Color4B(0, 0, 200, 255))) << "frame " << frame;
    }
    // Two copies of 40 x 40 pixels make 12800 bytes: the latest one of the fading sprite and the
    // one of the steady sprite. Keeping a copy for each tint would have left 21.
    EXPECT_EQ(SoftwareRenderer::getTintedCopyBytes(), std::size_t(2) * 40 * 40 * 4);
}

}  // namespace
