/*
 * Plays the painting game through real touches and simulated time, then reads back canvas pixels,
 * nodes, sounds, score and log lines. Rounds mostly begin with the fixture's paint(), which waits
 * out the intro, because touches before that are ignored. Canvas checks go from a world point to a
 * pixel with pixelUnder() and compare its colour with painted(). The finish button works only
 * after a first canvas touch, so tests that end a round touch the board first.
 */
#include <string>

#include "../../DemoGameTest.h"
#include "../../../ScreenDamage.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "games/fishpaintspot/G09Painting/G09Data.h"
#include "games/fishpaintspot/G09Painting/G09Layer.h"

namespace {

using engine::Vec2;

// Shared helpers for the tests below. They read the game afresh on each call, so they stay valid
// when a test removes one game and starts another.
class G09Test : public DemoGameTest<G09Layer> {
protected:
    G09Test() : DemoGameTest("June") {}

    /// Starts a round of the type and waits out the 3 s intro.
    void paint(const std::string& type, const std::string& shapes = "1") {
        start(shapes, "1", "0", type);
        advance(3.05);
    }

    engine::Node* board() const { return game->getCanvas()->getParent(); }

    /// A world point on the board, `dx`, `dy` from its centre.
    Vec2 onBoard(float dx, float dy) const { return testsupport::worldPointOf(board()) + Vec2(dx, dy); }

    /// The canvas pixel under a world point.
    engine::Color4B pixelUnder(const Vec2& world) const {
        engine::RenderTexture* canvas = game->getCanvas();
        // The point goes from world to play area, and the canvas offset then makes the board's
        // lower left corner pixel (0, 0).
        Vec2 p = game->getPlayArea()->convertToNodeSpace(world) + game->getCanvasOffset();
        // Node y grows upwards while the rows are read from the top, hence the flip: on a canvas
        // 440 pixels high, y 0 is row 439. The point must lie on the board, since nothing here
        // clamps it.
        return canvas->getPixel(static_cast<int>(p.x), canvas->getPixelsHigh() - 1 - static_cast<int>(p.y));
    }

    // The pixel must be fully opaque, and each channel may differ from the pen by at most 2: for a
    // pen value of 253, 251 passes and 250 does not.
    static bool painted(const engine::Color4B& c, const engine::Color3B& pen) {
        auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
        return c.a == 255 && near(c.r, pen.r) && near(c.g, pen.g) && near(c.b, pen.b);
    }

    // Gives null when no node has the name; the sticker test relies on that to show that nothing
    // was created yet.
    engine::Node* named(const std::string& name) { return testsupport::findByName(game, name); }
};

TEST_F(G09Test, AStrokeLandsOnTheCanvasUnderTheFinger) {
    paint("2");
    const Vec2 from = onBoard(-150.f, 60.f), to = onBoard(-139.5f, 60.f);
    EXPECT_EQ(pixelUnder(from).a, 0) << "the canvas starts transparent";
    touchBegin(0, from);
    EXPECT_TRUE(painted(pixelUnder(from), g09::kColors[0]));
    EXPECT_EQ(game->stampCount(), 1u);
    touchMove(0, to);
    // The count is 10 and not 11: the stamp of the first touch is not added to those of the move.
    EXPECT_EQ(game->stampCount(), 10u) << "10.5 points give ten stamps";
    // Samples between the two touches as well as at the start, so a gap in the stroke would show.
    for (float x = 0.f; x <= 10.f; x += 2.5f) EXPECT_TRUE(painted(pixelUnder(from + Vec2(x, 0.f)), g09::kColors[0])) << x;
    EXPECT_EQ(pixelUnder(onBoard(150.f, -100.f)).a, 0) << "nothing painted away from the stroke";
    touchMove(0, to + Vec2(0.5f, 0.5f));
    // The count stays at 10 instead of dropping to 0, so a move that draws nothing leaves it
    // alone.
    EXPECT_EQ(game->stampCount(), 10u) << "a move of less than a point draws nothing";
    touchEnd(0, to);
    EXPECT_TRUE(game->isStarted());
}

TEST_F(G09Test, AStrokeLeavingTheBoardIsCutAtTheCanvasEdge) {
    paint("2");
    const float halfWidth = board()->getContentSize().width / 2;
    // The stroke starts 30 points beyond the right edge and ends 20 points inside it, crossing the
    // edge on the way.
    const Vec2 outside = onBoard(halfWidth + 30.f, 0.f), inside = onBoard(halfWidth - 20.f, 0.f);
    touchBegin(0, outside);
    EXPECT_TRUE(game->isStarted()) << "a touch off the board still counts as a canvas touch";
    touchMove(0, inside);
    touchEnd(0, inside);
    EXPECT_TRUE(painted(pixelUnder(inside), g09::kColors[0]));
    // No touch was ever reported at this point. It is painted only because the stamps fill the way
    // between the two touches.
    EXPECT_TRUE(painted(pixelUnder(onBoard(halfWidth - 1.f, 0.f)), g09::kColors[0])) << "up to the edge";
}

TEST_F(G09Test, NothingIsPaintedDuringTheIntro) {
    start("1", "1", "0", "2");
    // Half a second of the intro is still left, so both the board and the finish button must
    // refuse the touch.
    advance(2.5);
    const Vec2 at = onBoard(0.f, 0.f);
    tap(at);
    EXPECT_FALSE(game->isStarted());
    EXPECT_EQ(pixelUnder(at).a, 0);
    tapWidget("finishBtn");
    EXPECT_FALSE(game->isFinished());
}

TEST_F(G09Test, TheEraserRisesAndPaintsThePapersColour) {
    paint("2");
    ASSERT_TRUE(tapWidget("pen7"));
    // Gives the chosen pen time to rise before its height is read.
    advance(0.2);
    engine::Node* eraser = named("pen7");
    engine::Node* first = named("pen0");
    // pen0 is not the chosen pen now, so its height is the one the raised eraser is compared with.
    const float y = first->getPositionY();
    EXPECT_FLOAT_EQ(eraser->getPositionX(), 696.f);
    EXPECT_FLOAT_EQ(eraser->getPositionY(), y + 30.f);
    EXPECT_EQ(game->getCurrentPen(), g09::kEraser);
    const Vec2 at = onBoard(40.f, -40.f);
    tap(at);
    // Erasing lays down an opaque paper colour; it does not make the canvas transparent again.
    EXPECT_TRUE(painted(pixelUnder(at), g09::kColors[g09::kEraser]));
    EXPECT_EQ(effectCount("g09_sound_rubber.mp3"), 1);
    EXPECT_EQ(effectCount("g09_sound_pen.mp3"), 0);
}

// The stroke lasts 24 frames, 0.4 s. A pen sounds at about 0, 150 and 300 ms, three times. The
// eraser sounds at the start and again once more than 379 ms have passed, twice.
TEST_F(G09Test, PenSoundsRepeatEvery150MsTheEraserAfterMoreThan379) {
    struct Case {
        const char* pen;
        const char* sound;
        int played;
    } cases[] = {{"pen3", "g09_sound_pen.mp3", 3}, {"pen7", "g09_sound_rubber.mp3", 2}};
    for (const Case& c : cases) {
        paint("2");
        tapWidget(c.pen);
        // Forgets what was played up to here, so that only the stroke's own sounds are counted.
        recorder->clear();
        Vec2 at = onBoard(-200.f, 0.f);
        touchBegin(0, at);
        for (int frame = 0; frame < 24; ++frame) {  // 0.4 s of moving
            step(1);
            at += Vec2(2.f, 0.f);
            touchMove(0, at);
        }
        touchEnd(0, at);
        EXPECT_EQ(effectCount(c.sound), c.played) << c.pen;
        // The next case needs a new game with no sound interval still running from this one.
        game->removeFromParent();
    }
}

TEST_F(G09Test, TheFinishWaitsForTheFirstCanvasTouchAndScoresHundred) {
    paint("2");
    ASSERT_TRUE(tapWidget("finishBtn"));
    EXPECT_FALSE(game->isFinished()) << "nothing painted yet";
    tap(onBoard(0.f, 0.f));
    ASSERT_TRUE(tapWidget("finishBtn"));
    EXPECT_TRUE(game->isFinished());
    // The score does not depend on what was painted: a single touch of the board is enough for
    // 100.
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 1);
    const Vec2 later = onBoard(100.f, 0.f);
    tap(later);
    EXPECT_EQ(pixelUnder(later).a, 0) << "no painting after the finish";
    // A second press must not end the round again, so the count of win sounds stays at 1.
    tapWidget("finishBtn");
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 1);
}

TEST_F(G09Test, AStickerPulledOntoTheBoardIsBakedIntoTheCanvasAtTheFinish) {
    paint("2");
    ASSERT_TRUE(tapWidget("adornBtn"));
    auto choices = testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "stickerChoice"; });
    ASSERT_EQ(choices.size(), 4u);
    // Compares each pair once; the four stickers on offer must all differ.
    for (std::size_t i = 0; i < choices.size(); ++i)
        for (std::size_t j = i + 1; j < choices.size(); ++j) EXPECT_NE(choices[i]->getTag(), choices[j]->getTag());
    std::vector<int> order = game->getStickerIds();

    // A short pull creates nothing; a pull up past y 220 of the panel does.
    const Vec2 from = testsupport::worldPointOf(choices[0]);
    touchBegin(0, from);
    touchMove(0, from + Vec2(0.f, 20.f));
    EXPECT_EQ(named("placedSticker"), nullptr);
    const Vec2 drop = onBoard(120.f, 40.f);
    touchMove(0, drop);
    engine::Node* sticker = named("placedSticker");
    ASSERT_NE(sticker, nullptr);
    // Placed stickers are tagged upwards from the base in the order they are made: this one gets
    // the base, the next one base + 1.
    EXPECT_EQ(sticker->getTag(), g09::kStickerTagBase);
    // The extra move lets the sticker show whether it would fit: opacity 170 over the board, 50
    // where it would be refused, and 255 once dropped in place.
    touchMove(0, drop + Vec2(1.f, 0.f));
    EXPECT_EQ(sticker->getOpacity(), 170);
    touchEnd(0, drop);
    EXPECT_EQ(sticker->getOpacity(), 255);
    EXPECT_EQ(game->getStickerIds(), order) << "the list keeps its order until the panel opens again";

    // A second one dropped half off the board is removed; its tag is not used again.
    ASSERT_TRUE(tapWidget("adornBtn"));
    engine::Node* second = named("stickerChoice");
    ASSERT_NE(second, nullptr);
    touchBegin(0, testsupport::worldPointOf(second));
    // With its centre on the right edge, half of the sticker hangs over, so its right corners are
    // off the board.
    const Vec2 edge = onBoard(board()->getContentSize().width / 2, 0.f);
    touchMove(0, edge);
    engine::Node* off = game->getPlayArea()->getChildByTag(g09::kStickerTagBase + 1);
    ASSERT_NE(off, nullptr);
    touchMove(0, edge + Vec2(1.f, 0.f));
    EXPECT_EQ(off->getOpacity(), 50);
    touchEnd(0, edge);
    EXPECT_EQ(game->getPlayArea()->getChildByTag(g09::kStickerTagBase + 1), nullptr);

    // Until the finish the sticker is a node above the canvas, and the canvas itself is still
    // transparent below it.
    EXPECT_EQ(pixelUnder(drop).a, 0);
    // The finish needs a canvas touch, and pulling stickers is not relied on for that. The spot is
    // well away from the drop, so the pixel checked below can only come from the sticker.
    tap(onBoard(-200.f, -100.f));
    ASSERT_TRUE(tapWidget("finishBtn"));
    EXPECT_FALSE(sticker->isVisible());
    EXPECT_EQ(pixelUnder(drop).a, 255) << "the sticker is part of the painting";
}

TEST_F(G09Test, SealsComeInThreesOfOneGroupAndTheShownSealToggles) {
    paint("2");
    const int group = game->getSealGroup();
    ASSERT_GE(group, 1);
    ASSERT_LE(group, 8);
    auto seals = testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "sealChoice"; });
    ASSERT_EQ(seals.size(), 3u);
    // Group g holds seals 3g - 2 to 3g: group 1 has 1, 2 and 3, group 8 has 22, 23 and 24.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(seals[static_cast<std::size_t>(j)]->getTag(), 3 * group - 2 + j);
    ASSERT_TRUE(tapWidget("sealBtn"));
    engine::Node* shown = named("sealSprite");
    ASSERT_NE(shown, nullptr);
    tap(testsupport::worldPointOf(seals[1]));
    EXPECT_EQ(game->getCurrentSeal(), 3 * group - 1);
    EXPECT_TRUE(shown->isVisible());
    // Tapping the chosen seal again takes it back; 0 stands for no seal.
    tap(testsupport::worldPointOf(seals[1]));
    EXPECT_EQ(game->getCurrentSeal(), 0);
    EXPECT_FALSE(shown->isVisible());
    // The background closes the panel where the panel does not cover it.
    tap(game->getPlayArea()->convertToWorldSpace(Vec2(512.f, 560.f)));
    EXPECT_FALSE(named("sealPanelBackground")->isVisible());
    EXPECT_EQ(game->getCurrentSeal(), 0);
}

TEST_F(G09Test, TheBigBrushPaintsWiderThanTheSmallOne) {
    paint("2");
    const Vec2 small = onBoard(-200.f, 0.f), big = onBoard(100.f, 0.f);
    tap(small);
    ASSERT_TRUE(tapWidget("sizeBig"));
    EXPECT_TRUE(game->isBigBrush());
    tap(big);
    // Both probes lie 8 points beside the tap: out of the small brush's reach, within the big
    // one's.
    EXPECT_EQ(pixelUnder(small + Vec2(8.f, 0.f)).a, 0);
    EXPECT_EQ(pixelUnder(big + Vec2(8.f, 0.f)).a, 255);
}

TEST_F(G09Test, ColouringOffersOnlyThePensOverALinePicture) {
    paint("1", "2_3");
    EXPECT_NE(named("shapeSprite"), nullptr);
    for (const char* hidden : {"adornBtn", "sealBtn", "sizeBig", "sizeSmall"})
        EXPECT_FALSE(named(hidden)->isVisible()) << hidden;
    // The result is not checked, since the button is hidden. What matters is that the brush stays
    // small.
    tapWidget("sizeBig");
    EXPECT_FALSE(game->isBigBrush());
}

TEST_F(G09Test, ALinePictureListWithoutAPictureEndsThePlayWithALogLine) {
    // Three ways to end up without a picture: an empty list, the 0 that is left out on reading,
    // and a number with no picture to show.
    for (const char* shapes : {"", "0", "9"}) {
        clearLog();
        recorder->clear();
        start(shapes, "1", "0", "1");
        step(2);
        EXPECT_TRUE(game->isFinished()) << shapes;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << shapes;
        // The play counts as finished, yet the child has not failed, so no fail sound may be
        // heard.
        EXPECT_EQ(effectCount("UtilitiesMusic/sound_fail.mp3"), 0) << shapes;
        game->removeFromParent();
    }
}

// The finish button is the painting's only end: missing or too small, it was a button of no size
// and the painting could never end. It is damaged content now.
TEST_F(G09Test, AFinishButtonMissingOrTooSmallEndsThePlay) {
    struct Case {
        Damage damage;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "\"June/G09Painting/g09_p1_bt_finish.png\" is missing"},
        {Damage::Shrunk, "\"June/G09Painting/g09_p1_bt_finish.png\" is 1 x 1, smaller than the 48 x 48 it is used at"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        SCOPED_TRACE(damageName(c.damage));
        // The damage must be in place before start(), because the button's picture is checked as
        // the game is set up.
        content.apply(c.damage, {"June/G09Painting/g09_p1_bt_finish.png"});
        clearLog();
        start("1", "1", "0", "1");
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
        game->removeFromParent();
    }
}

}  // namespace
