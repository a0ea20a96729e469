/*
 * These tests play the story puzzle through simulated touches on a running scene and read back the
 * layer's pieces, spots, sounds, stars and score. The fixture starts a game from a small data map,
 * and its helpers turn list places, spots and picture pixels into scene points for the touches.
 * Glides, list moves and endings take scene time, so each test advances the clock by amounts
 * chosen to land just before or just after a known moment. Stages come from May's content, from
 * property lists a test writes itself, or from a damaged copy of the package.
 */
#include <string>

#include "../../DemoGameTest.h"
#include "../DamagedContent.h"
#include "../PuzzleSpots/SpotPictures.h"
#include "StarLayer1.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "games/puzzles/Puzzle/PuzzleLayer.h"
#include "support/TestFiles.h"

namespace {

// May's story puzzle content: stage1 has five pieces of the types 1 to 5 (three spots in the
// upper row of the picture, two in the lower) and ends with the companion; stage2 has two
// pieces and ends with the story figure walking (10,20) -> (50,60) in 0.5 s -> (90,20) in 1.0 s.
class PuzzleTest : public DemoGameTest<PuzzleLayer> {
protected:
    PuzzleTest() : DemoGameTest("May") {}

    // Puts a new layer into the running scene before giving it its data, then runs one frame so
    // that the first stage stands. Stage ids are joined by underscores, as in "1_2", and the count
    // is passed separately, so a test can make the two disagree. The member game is overwritten,
    // so a test that begins several games removes each one from its parent first.
    PuzzleLayer* begin(const std::string& ids, const std::string& count, const std::string& teach = "0") {
        game = PuzzleLayer::create();
        runningScene()->addChild(game, 10);
        data = {{"GQuestIdx", ids}, {"StageNum", count}, {"RId", "1"}, {"Teach", teach},
                {"GTpIdx", "1"},    {"hadG", "0"}};
        game->loadInfoStartGame(data);
        step(1);
        return game;
    }

    // Returns a shared pointer, so a test can go on reading a piece after the list has dropped it.
    // The index is the current position in the list and shifts once a placed piece is taken out.
    std::shared_ptr<PuzSpr> piece(size_t i) { return game->getPieces().at(i); }
    engine::Vec2 pieceAt(size_t i) { return testsupport::worldPointOf(piece(i)->sprite); }
    engine::Vec2 spotCentre(size_t i) { return game->getSpots().at(i)->getCenterPos(); }
    // List places are given in the board's own coordinates, while touches and worldPointOf work in
    // scene points, hence the conversion.
    engine::Vec2 placeInWorld(int place) { return game->getBoard()->convertToWorldSpace(game->listPlace(place)); }

    /// Drags list piece `i` and lifts the finger at `to`.
    void drop(size_t i, const engine::Vec2& to) {
        // The start point is read at the moment of the call, so the list must have finished moving
        // or the touch may miss the piece. The stop halfway gives the layer two moves, as a real
        // drag would.
        const engine::Vec2 from = pieceAt(i);
        touchBegin(0, from);
        touchMove(0, (from + to) / 2);
        touchMove(0, to);
        touchEnd(0, to);
    }

    /// Places every piece of the stage shown on its spot, the list's first piece each time.
    void fillStage() {
        // The finished check keeps piece(0) from being read on an ended game, where the spots
        // might never fill.
        while (filled() < static_cast<int>(game->getSpots().size()) && !game->isFinished()) {
            const int type = piece(0)->type;
            for (PuzzleObject* spot : game->getSpots()) {
                // Several spots may share a type, so a filled one is passed over and the first
                // free match is taken.
                if (spot->isSuc() || spot->getType() != type) continue;
                drop(0, spot->getCenterPos());
                break;
            }
            // 1.2 s covers the glide of about 0.5 s and the list moving up after it, so piece(0)
            // is the next piece on the next round. It is also shorter than glide plus ending, so
            // after the last piece the stage is still the same one and its spots still count as
            // filled.
            advance(1.2);
        }
    }

    // A spot counts only from the end of the glide, not from the release of the finger.
    int filled() {
        int n = 0;
        for (PuzzleObject* spot : game->getSpots()) n += spot->isSuc() ? 1 : 0;
        return n;
    }
    StarLayer1* stars() { return testsupport::findByType<StarLayer1>(game); }

    /// A stage file beside the demo one (the temporary folder comes first in the search paths).
    void writeStage(const std::string& id, const std::string& sucImage, const std::string& pieces) {
        // Only the ending, the pieces and the file name vary; the pictures are fixed. A sucImage
        // of "1" asks for the ending with the walking figure, which also needs a path that this
        // body never contains.
        const std::string body =
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>stageBgImage</key><string>g19_p1_bg_01.png</string>"
            "<key>stagePuzListImage</key><string>g19_p1_stage4_uiback.png</string>"
            "<key>stageImage</key><string>g39_stage2.png</string>"
            "<key>puzBoxImage</key><string>g19_p1_stage4_uiback.png</string>"
            "<key>sucImage</key><string>" + sucImage + "</string><key>puzzleList</key><array>" + pieces +
            "</array></dict></plist>";
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(testsupport::writeFile(tempDir() + "May/Puzzle/stage" + id + ".plist", body));
    }
    /// A piece of type `type` whose spot is the square [x0, x1] x [y0, y1] of the picture.
    static std::string pieceEntry(int type, int x0, int y0, int x1, int y1) {
        auto point = [](int x, int y) { return "<string>" + std::to_string(x) + "," + std::to_string(y) + "</string>"; };
        // The corners run round the square in order, so they form a closed outline. The centre is
        // the integer middle: 100 to 500 gives 300, and 0 to 9 gives 4.
        return "<dict><key>puzType</key><string>" + std::to_string(type) +
               "</string><key>scaleVal</key><string>0.4</string><key>puzImage</key><string>g39_piece_2_1.png</string>"
               "<key>posList</key><dict><key>centerPos</key>" + point((x0 + x1) / 2, (y0 + y1) / 2) +
               "<key>spotPos</key><array>" + point(x0, y0) + point(x1, y0) + point(x1, y1) + point(x0, y1) +
               "</array></dict></dict>";
    }
    /// A picture pixel of the stage picture as a scene point.
    engine::Vec2 picturePixel(float x, float y) {
        engine::Node* pic = testsupport::findByName(game, "stagePic");
        // The bounding box already includes the picture's scale, so half of it leads from the
        // middle to the lower left corner. The pixel offset is scaled separately, and y counts
        // upwards from that corner.
        const engine::Vec2 corner = testsupport::worldPointOf(pic) -
                                    engine::Vec2(pic->getBoundingBox().size.width, pic->getBoundingBox().size.height) / 2;
        return corner + engine::Vec2(x, y) * pic->getScale();
    }
};

// One release of the list's first piece, which has type 1, and whether the stage should take it.
struct DropCase {
    const char* name;
    int toSpot;  // -1: beside every spot
    bool accepted;
};

class PuzzleDrop : public PuzzleTest, public ::testing::WithParamInterface<DropCase> {};
TEST_P(PuzzleDrop, OnlyAFreeSpotOfThePiecesTypeTakesIt) {
    const DropCase& c = GetParam();
    begin("1", "1");
    ASSERT_EQ(game->getPieces().size(), 5u);
    ASSERT_EQ(piece(0)->type, 1);
    std::shared_ptr<PuzSpr> held = piece(0);
    // The negative case must be caught before the cast to size_t, which would turn -1 into a huge
    // index.
    const engine::Vec2 release = c.toSpot < 0 ? picturePixel(500, 520) : spotCentre(static_cast<size_t>(c.toSpot));
    drop(0, release);
    // No time has passed since the release, so this sees the state at the very start of the glide;
    // the sound, too, is chosen at the release and not on arrival.
    EXPECT_FALSE(game->isTouchOn()) << "touch is off during the glide";
    EXPECT_EQ(effectCount("Puzzle/music/sound_game_click.mp3"), c.accepted ? 1 : 0);
    EXPECT_EQ(effectCount("Puzzle/music/sound_game_answerwrong.mp3"), c.accepted ? 0 : 1);
    // Just over the 0.5 s glide: the piece has arrived, but the list has not necessarily moved up
    // yet.
    advance(0.55);
    EXPECT_EQ(filled(), c.accepted ? 1 : 0);
    if (c.accepted) {
        EXPECT_EQ(held->placedSpot, game->getSpots().at(0));
        EXPECT_FALSE(held->sprite->isVisible()) << "the piece vanishes into the picture";
        EXPECT_FALSE(game->getSpots().at(0)->getBackSprite()->isVisible());
        // The piece is hidden first and leaves the list later, so the count is read only about
        // 1.25 s after the release.
        advance(0.7);
        EXPECT_EQ(game->getPieces().size(), 4u);
    } else {
        EXPECT_NEAR(testsupport::worldPointOf(held->sprite).x, placeInWorld(0).x, 0.5f) << "back on its place";
        EXPECT_NEAR(testsupport::worldPointOf(held->sprite).y, placeInWorld(0).y, 0.5f);
        EXPECT_FLOAT_EQ(held->sprite->getScale(), 0.4f);
        EXPECT_EQ(game->getPieces().size(), 5u);
    }
    EXPECT_TRUE(game->isTouchOn());
}
INSTANTIATE_TEST_SUITE_P(Drops, PuzzleDrop,
                         ::testing::Values(DropCase{"OnItsOwnSpot", 0, true},
                                           DropCase{"OnASpotOfAnotherType", 1, false},
                                           DropCase{"BesideEverySpot", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each spot shows, through its pale back, the part of the picture that its piece is.
TEST_F(PuzzleTest, EverySpotShowsThroughItsBackWhatGoesThere) {
    for (const std::string id : {"1", "2"})
        EXPECT_EQ(spotpictures::unclearSpots("May/Puzzle/stage" + id + ".plist", true), std::vector<std::string>{});
    engine::Image back;
    ASSERT_TRUE(back.initWithImageFile("May/Puzzle/p1_game2_back.png"));
    // Four bytes a pixel, with alpha as the fourth: for a 100 x 100 picture the middle starts at
    // (50 * 100 + 50) * 4 = 20200 and its alpha is byte 20203.
    const size_t middle = (static_cast<size_t>(back.getHeight() / 2) * back.getWidth() + back.getWidth() / 2) * 4;
    EXPECT_GT(back.getData()[middle + 3], 40) << "the back shows";
    EXPECT_LT(back.getData()[middle + 3], 200) << "the picture shows through the back";
}

TEST_F(PuzzleTest, ThreePiecesAreInViewAndTheListMovesUp) {
    begin("1", "1");
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(piece(i)->sprite->isVisible(), i < 3) << i;
    std::shared_ptr<PuzSpr> third = piece(2), fourth = piece(3), fifth = piece(4);
    drop(1, spotCentre(1));  // the second piece onto its spot
    // 0.5 s for the glide, then 0.55 s for the list to close the gap. Pieces behind the placed one
    // each step down one index, so the old third takes place 1 and the old fourth enters view at
    // place 2.
    advance(0.5 + 0.55);
    ASSERT_EQ(game->getPieces().size(), 4u);
    EXPECT_EQ(third->listIndex, 1);
    EXPECT_EQ(fourth->listIndex, 2);
    EXPECT_EQ(fifth->listIndex, 3);
    EXPECT_TRUE(fourth->sprite->isVisible()) << "the fourth comes into view";
    EXPECT_FALSE(fifth->sprite->isVisible());
    EXPECT_NEAR(testsupport::worldPointOf(third->sprite).y, placeInWorld(1).y, 0.5f);
    EXPECT_NEAR(testsupport::worldPointOf(fourth->sprite).y, placeInWorld(2).y, 0.5f);
    EXPECT_LT(testsupport::worldPointOf(fifth->sprite).y, 0.f) << "the fifth waits below the screen";
}

TEST_F(PuzzleTest, ATapBesideThePiecesOnlyPlaysTheWrongSound) {
    begin("1", "1");
    tap(picturePixel(500, 500));                                   // on the picture
    tap(placeInWorld(0) + engine::Vec2(0, 0.12f * 640));           // on the list panel between pieces
    EXPECT_EQ(effectCount("Puzzle/music/sound_game_answerwrong.mp3"), 2);
    EXPECT_EQ(game->getPieces().size(), 5u);
    EXPECT_TRUE(game->isTouchOn());
}

TEST_F(PuzzleTest, SpotsOfOneTypeFillInFileOrderAndAFilledSpotRefuses) {
    // Two type-1 spots that overlap in [300, 500] x [300, 500].
    writeStage("8", "0", pieceEntry(1, 100, 100, 500, 500) + pieceEntry(1, 300, 300, 700, 700));
    begin("8", "1");
    ASSERT_EQ(game->getSpots().size(), 2u);
    // (400, 400) lies in both squares, so only the order in the file decides which spot takes the
    // piece.
    drop(0, picturePixel(400, 400));
    advance(1.2);
    EXPECT_TRUE(game->getSpots().at(0)->isSuc()) << "the first in file order";
    EXPECT_FALSE(game->getSpots().at(1)->isSuc());
    drop(0, picturePixel(200, 200));  // inside the filled spot alone
    advance(0.6);
    EXPECT_EQ(effectCount("Puzzle/music/sound_game_answerwrong.mp3"), 1);
    EXPECT_FALSE(game->getSpots().at(1)->isSuc());
    drop(0, picturePixel(400, 400));  // the overlap again: the free one takes it
    advance(0.6);
    EXPECT_TRUE(game->getSpots().at(1)->isSuc());
}

TEST_F(PuzzleTest, TheStoryFigureWalksItsPathThenTheStarAndTheEnd) {
    begin("2", "1");
    ASSERT_EQ(game->getPieces().size(), 2u);
    drop(0, spotCentre(0));
    advance(1.2);
    drop(0, spotCentre(1));
    // The second placement is the last, so the figure is awaited from the release itself; waiting
    // a fixed time would lose the exact start of the walk that the positions below are measured
    // from.
    ASSERT_TRUE(runUntil([this] { return testsupport::findByName(game, "storyFigure") != nullptr; }, 1.0))
        << "the figure comes when the last glide ends";
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 1);
    engine::Node* figure = testsupport::findByName(game, "storyFigure");
    EXPECT_FLOAT_EQ(figure->getScale(), 0.2f);
    // One unit of the path is ten picture pixels here: (10,20) is pixel (100, 200), (50,60) is
    // (500, 600) and (90,20) is (900, 200).
    EXPECT_NEAR(testsupport::worldPointOf(figure).x, picturePixel(100, 200).x, 1.f);
    EXPECT_NEAR(testsupport::worldPointOf(figure).y, picturePixel(100, 200).y, 1.f);
    advance(0.5);
    EXPECT_NEAR(testsupport::worldPointOf(figure).x, picturePixel(500, 600).x, 1.f);
    EXPECT_NEAR(testsupport::worldPointOf(figure).y, picturePixel(500, 600).y, 1.f);
    // The two extra frames absorb rounding of the walk's 1.0 s leg to whole frames.
    advance(1.0 + 2.0 / 60);
    EXPECT_NEAR(testsupport::worldPointOf(figure).x, picturePixel(900, 200).x, 1.f);
    EXPECT_EQ(stars()->getCurrentStar(), 0);
    advance(1.3);  // the star flies in from the end of the walk
    EXPECT_EQ(stars()->getCurrentStar(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "maskLayer")->isVisible()) << "the mask stays hidden";
    // 1.3 + 1.6 = 2.9 s after the walk the game still runs, and 0.2 s later it has ended, which
    // brackets an end about 3 s after the walk.
    advance(1.6);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(effectCount("Puzzle/music/sound_game_answercorrect.mp3"), 1);
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
}

TEST_F(PuzzleTest, TheCompanionCheersOverTheDimmedScreen) {
    begin("1", "1");
    fillStage();
    engine::Node* companion = testsupport::findByName(game, "companion");
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(companion->getParent()->isVisible()) << "the mask is shown";
    // fillStage has already spent 1.2 s since the last release, so this is 1.8 s and the next
    // check 2.1 s. With a glide of 0.5 s, an end 1.5 s after placement falls at 2.0 s, between the
    // two.
    advance(0.6);  // the star has landed
    EXPECT_EQ(stars()->getCurrentStar(), 1);
    EXPECT_FALSE(game->isFinished());
    advance(0.3);
    EXPECT_TRUE(game->isFinished()) << "1.5 s after the last placement";
}

TEST_F(PuzzleTest, EveryStageOfTheShuffledListIsPlayed) {
    begin("1_2", "2");
    // The order is shuffled, so the second id is read from the game and the expected piece count
    // follows from it.
    const std::string second = game->getStageIds().at(1);
    fillStage();
    // The longer ending is the walk: 1.5 s of path and about 3 s after it, 4.5 s in all, counted
    // from a glide that ended before this wait.
    advance(5.0);  // either ending
    EXPECT_EQ(game->getStageIndex(), 1);
    EXPECT_EQ(game->getPieces().size(), second == "1" ? 5u : 2u);
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(testsupport::findByName(game, "storyFigure"), nullptr) << "taken off with its stage";
    fillStage();
    advance(5.0);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 2);
    EXPECT_EQ(stars()->getCurrentStar(), 2);
}

TEST_F(PuzzleTest, TeachingIsNotPlayedAndTheStoryVoicesComeFiveSecondsApart) {
    begin("1", "1", "1");
    EXPECT_EQ(game->getStageIndex(), 0);
    EXPECT_EQ(game->getPieces().size(), 5u);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_EQ(effectCount("g39_voice_story_1_1.mp3"), 1);
    EXPECT_EQ(effectCount("g39_voice_story_1_2.mp3"), 0);
    advance(5.1);
    EXPECT_EQ(effectCount("g39_voice_story_1_2.mp3"), 1);
}

TEST_F(PuzzleTest, AResumeDuringAGlideLeavesTheNewDragAlone) {
    begin("1", "1");
    drop(0, spotCentre(0));  // accepted: gliding with touch off
    advance(0.2);
    game->pauseCallBack();
    // Resuming switches touch back on although the first piece is still gliding, which is how a
    // second drag can overlap the glide.
    game->resumeCallBack();
    ASSERT_TRUE(game->isTouchOn());
    // The placed piece is still in the list at this point, so the next one is at index 1, and its
    // type belongs to spot 1.
    std::shared_ptr<PuzSpr> next = piece(1);
    const engine::Vec2 grab = pieceAt(1);
    touchBegin(0, grab);
    touchMove(0, grab + engine::Vec2(-100, 0));
    // 0.2 + 0.4 = 0.6 s passes the end of the glide, when the list moves its pieces up; the held
    // one must be left out of that move.
    advance(0.4);  // the first glide ends and the list moves on
    EXPECT_NEAR(testsupport::worldPointOf(next->sprite).x, grab.x - 100, 0.5f) << "the held piece stays under the finger";
    touchMove(0, spotCentre(1));
    touchEnd(0, spotCentre(1));
    advance(1.2);
    EXPECT_TRUE(game->getSpots().at(1)->isSuc()) << "the drag begun in the glide fills its spot";
    EXPECT_EQ(game->getPieces().size(), 3u);
    EXPECT_TRUE(game->isTouchOn());
}

TEST_F(PuzzleTest, ACancelledTouchReturnsThePiece) {
    begin("1", "1");
    std::shared_ptr<PuzSpr> held = piece(0);
    touchBegin(0, pieceAt(0));
    touchMove(0, spotCentre(0));
    // The cancel comes over the right spot, so a cancel handled like a lifted finger would fill
    // it.
    touchCancel(0, spotCentre(0));
    advance(0.6);
    EXPECT_NEAR(testsupport::worldPointOf(held->sprite).y, placeInWorld(0).y, 0.5f);
    EXPECT_FLOAT_EQ(held->sprite->getScale(), 0.4f);
    EXPECT_EQ(filled(), 0);
    drop(0, spotCentre(0));
    advance(0.6);
    EXPECT_EQ(filled(), 1) << "the next touch takes a piece again";
}

TEST_F(PuzzleTest, ContentThatCannotBePlayedEndsThePlayWithALogLine) {
    std::string many;
    for (int k = 0; k < 25; ++k) many += pieceEntry(1, 10 * k, 0, 10 * k + 9, 9);
    writeStage("7", "0", many);
    writeStage("6", "1", pieceEntry(1, 0, 0, 100, 100));  // the walking ending without a path
    struct Case { const char* ids; const char* count; };
    // In turn: fewer ids than the count, an id this test writes no stage for, 25 pieces, a walking
    // ending without a path, and a count of zero.
    for (Case c : {Case{"1", "2"}, Case{"9", "1"}, Case{"7", "1"}, Case{"6", "1"}, Case{"1", "0"}}) {
        // Each case must write its own log line; a line left by the case before would otherwise
        // satisfy the check.
        clearLog();
        begin(c.ids, c.count);
        step(2);
        EXPECT_TRUE(game->isFinished()) << c.ids << " " << c.count;
        EXPECT_FALSE(game->isTouchOn());
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.ids;
        game->removeFromParent();
    }
}

// A month package with one file removed or one picture shrunk to 1 x 1: every piece a finger
// drags, the back picture that shows each spot and the picture they lie on are needed.
using PuzzleDamaged = WithDamagedContent<PuzzleTest>;

// The fault must already be known after the single frame that begin runs, before any piece can be
// dragged. The log text is checked too, so that each case ends for its own reason and not for
// another fault.
TEST_F(PuzzleDamaged, APictureTheStageNeedsEndsThePlay) {
    for (const DamageCase& c : {DamageCase{Damage::Removed, "May/Puzzle/g39_piece_1_3.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/Puzzle/g39_piece_1_1.png", "smaller than the 40 x 40"},
                                DamageCase{Damage::Removed, "May/Puzzle/p1_game2_back.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/Puzzle/p1_game2_back.png", "smaller than the 40 x 40"},
                                DamageCase{Damage::Shrunk, "May/Puzzle/g39_stage1.png", "lies off the 1 x 1 stage picture"}}) {
        SCOPED_TRACE(describe(c));
        damage(c);
        begin("1", "1");
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(game->isFinished());
        EXPECT_TRUE(logContains(c.says));
        step(2);
        game->removeFromParent();
    }
}

}  // namespace
