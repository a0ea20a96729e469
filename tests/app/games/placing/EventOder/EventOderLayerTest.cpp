/*
 * Plays the story order game through touches and a stepped clock, from the drag of a single
 * picture to a whole round. Tests start a round with stage ids and a stage count, find frames and
 * pictures by node name, and judge a drop by whether the picture still hangs in the list or under
 * a frame. Glides, the touch lock and the change of boards take time, so each check follows an
 * advance that fits the step it waits for. Sounds, log lines and the global score show the rest of
 * the outcome.
 */
#include <filesystem>
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "engine/FileUtils.h"
#include "games/placing/EventOder/EventOderLayer.h"

namespace {

// April's story order stages: 1 has four frames (three to fill), 2 five (four to fill, one of
// them below the list), 3 four with none pre-filled.
class EventOderTest : public DemoGameTest<EventOderLayer> {
protected:
    EventOderTest() : DemoGameTest("April") {}

    engine::Node* picture(int order) { return testsupport::findByName(game, "storyPicture" + std::to_string(order)); }
    engine::Node* frame(int index) { return testsupport::findByName(game, "storyFrame" + std::to_string(index)); }
    engine::Vec2 at(engine::Node* node) { return testsupport::worldPointOf(node); }
    /// A picture still in the list: a child of the board, not of a frame.
    bool inList(int order) { return picture(order) && picture(order)->getParent()->getName().rfind("storyFrame", 0) != 0; }

    /// Drags with finger `id` from the picture to a point, in a few moves.
    void dragTo(int order, const engine::Vec2& to, int id = 1) {
        engine::Vec2 from = at(picture(order));
        touchBegin(id, from);
        for (int i = 1; i <= 4; ++i) {
            // Moves by quarters of the way, with a step after each so the game handles them one by
            // one; the fourth lands exactly on the target.
            touchMove(id, from + (to - from) * (i / 4.f));
            step();
        }
        touchEnd(id, to);
    }

    /// Places every picture of the list on its own frame, the ones below the list as they come up.
    void fillBoard() {
        for (int pass = 0; pass < 3; ++pass)
            for (int k = 0; k < 5 && frame(0); ++k) {
                // Passes over frames this stage lacks, pictures already placed and pictures still
                // below the window, where no finger could reach them. Placing the visible ones
                // moves the others up, which is why the board is gone through more than once.
                if (!frame(k) || !inList(k) || at(picture(k)).y < 0) continue;
                dragTo(k, at(frame(k)));
                // Covers the glide (within 0.55 s) and the 0.6 s until touch returns; a shorter
                // wait would start the next drag while touch is off.
                advance(1.2);
            }
    }
};

TEST_F(EventOderTest, APictureOnItsOwnFrameGlidesInAndTheListClosesUp) {
    start("1", "1");
    ASSERT_NE(frame(3), nullptr);
    EXPECT_EQ(frame(4), nullptr);
    int prefilled = 0, listed = -1;
    // Which picture is pre-filled is not assumed: the loop counts those outside the list and
    // remembers the last one in it for the drag.
    for (int k = 0; k < 4; ++k) {
        if (inList(k))
            listed = k;
        else
            ++prefilled;
    }
    EXPECT_EQ(prefilled, 1);
    EXPECT_FLOAT_EQ(picture(listed)->getScale(), 0.3f);
    dragTo(listed, at(frame(listed)));
    EXPECT_FALSE(game->isTouchOn()) << "touch off during the glide";
    EXPECT_EQ(effectCount("sound_right.mp3"), 1) << "the right sound at release";
    for (const std::string& played : recorder->playedEffects())
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(played)) << played << " is not in the content";
    EXPECT_EQ(effectCount("attract.mp3"), 0);
    // Long enough for the glide to end but not for the touch lock, which runs for another 0.6 s
    // from arrival.
    advance(0.55);
    EXPECT_FALSE(inList(listed));
    EXPECT_EQ(effectCount("attract.mp3"), 1) << "the placing sound on arrival";
    EXPECT_FALSE(game->isTouchOn());
    advance(0.6);
    EXPECT_TRUE(game->isTouchOn()) << "touch back 0.6 s after arrival";
}

TEST_F(EventOderTest, RefusedDropsGlideBackSilentlyToTheirListPlace) {
    // Stage 3 has no pre-filled frame, so pictures 0 to 3 all start in the list and can be named
    // directly.
    start("3", "1");
    struct Case {
        const char* what;
        int target;  // a frame, or -1 for empty space
    } cases[] = {{"another frame", 1}, {"empty space", -1}};
    for (const Case& c : cases) {
        // The place is read anew for each case, since a refused drop must leave the list as it
        // was.
        engine::Vec2 home = picture(0)->getPosition();
        engine::Vec2 to = c.target >= 0 ? at(frame(c.target)) : engine::Vec2(700, 40);
        dragTo(0, to);
        advance(0.55);
        EXPECT_EQ(picture(0)->getPosition(), home) << c.what;
        // 0.3 is the scale in the list; a held picture is at 0.5, so this shows that the pick-up
        // was undone.
        EXPECT_FLOAT_EQ(picture(0)->getScale(), 0.3f) << c.what;
        EXPECT_FALSE(picture(0)->getChildByTag(200)->isVisible()) << c.what;
        EXPECT_TRUE(game->isTouchOn()) << c.what;
    }
    EXPECT_EQ(effectCount("sound_right.mp3") + effectCount("attract.mp3"), 0);
}

TEST_F(EventOderTest, TheDropCountsWhereTheFingerIsLifted) {
    start("3", "1");
    engine::Vec2 from = at(picture(2));
    touchBegin(1, from);
    // The picture follows by only 5 points and stays far from its frame, so a test of the
    // picture's position would refuse this drop.
    touchMove(1, from + engine::Vec2(-5, 0));  // the picture hardly moves
    touchEnd(1, at(frame(2)));                 // the finger is lifted on its frame
    advance(0.55);
    EXPECT_FALSE(inList(2));
}

TEST_F(EventOderTest, ASecondFingerNeitherMovesNorDropsTheHeldPicture) {
    start("3", "1");
    engine::Vec2 from = at(picture(1));
    engine::Vec2 home = picture(1)->getPosition();
    touchBegin(1, from);
    touchBegin(2, at(picture(0)));
    touchMove(2, at(frame(1)));
    touchEnd(2, at(frame(1)));
    // Finger 1 has not moved, so the picture is enlarged but still at its list place, even though
    // finger 2 was lifted on its frame.
    EXPECT_FLOAT_EQ(picture(1)->getScale(), 0.5f) << "still held";
    EXPECT_EQ(picture(1)->getPosition(), home);
    // Leaves time for a wrongly started glide to end, so that a late drop would be seen too.
    advance(0.6);
    EXPECT_TRUE(inList(1)) << "the other finger dropped nothing";
    EXPECT_TRUE(inList(0));
    // The first finger's drag is still alive after all this and places the picture as usual.
    touchEnd(1, at(frame(1)));
    advance(0.55);
    EXPECT_FALSE(inList(1));
}

TEST_F(EventOderTest, ACancelledDragReturnsThePictureEvenOverItsFrame) {
    start("3", "1");
    engine::Vec2 home = picture(0)->getPosition();
    touchBegin(1, at(picture(0)));
    touchMove(1, at(frame(0)));
    // The same point would be accepted for a touch that ends normally; only the cancel makes the
    // difference.
    touchCancel(1, at(frame(0)));
    advance(0.55);
    EXPECT_TRUE(inList(0));
    EXPECT_EQ(picture(0)->getPosition(), home);
}

TEST_F(EventOderTest, EveryStageFilledGainsAStarAndTheRoundScoresAHundred) {
    start("1_2", "2");
    // Stage 1 has four frames and stage 2 five, so a fifth frame tells which of them came first.
    const bool firstHasFive = frame(4) != nullptr;  // the ids are played in a shuffled order
    fillBoard();
    // A filled board stays for a while before the next is built, and after the last board the
    // round waits in the same way before it finishes.
    advance(3.1);
    ASSERT_NE(frame(0), nullptr);
    EXPECT_NE(frame(4) != nullptr, firstHasFive) << "the other stage is built";
    EXPECT_FALSE(game->isFinished());
    fillBoard();
    EXPECT_FALSE(game->isFinished());
    advance(3.1);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(std::filesystem::exists(Global::screenShotPath(n)));
}

TEST_F(EventOderTest, APauseMidDragSendsThePictureBackAndResumesTouch) {
    start("3", "1");
    engine::Vec2 home = picture(0)->getPosition();
    touchBegin(1, at(picture(0)));
    touchMove(1, at(frame(0)));
    game->pauseCallBack();
    EXPECT_FALSE(game->isTouchOn());
    // Checked without advancing the clock: the pause puts the picture back at once instead of
    // letting it glide.
    EXPECT_EQ(picture(0)->getPosition(), home);
    game->resumeCallBack();
    EXPECT_TRUE(game->isTouchOn());
    // Finger 1 was never lifted, so a drag with another finger works only if the pause has let go
    // of the old touch.
    dragTo(2, at(frame(2)), 3);  // the lost touch holds nothing any more
    advance(0.55);
    EXPECT_FALSE(inList(2));
}

TEST_F(EventOderTest, DataFaultsEndThePlayWithALogLineAndTheScoreSoFar) {
    struct Case {
        const char* what;
        const char* shrunk;  // a picture shrunk to 1 x 1 ("" for none)
        const char* ids;
        const char* stages;
        int boards;  // boards to fill before the fault
    } cases[] = {
        {"no stage file", "", "9", "1", 0},
        {"fewer ids than stages", "", "3", "2", 1},
        {"a story picture too small to drag", "g23_egg_2.png", "3", "1", 0},
        {"a frame too small to drop onto", "g19_ui_eventback.png", "3", "1", 0},
        {"a picture of the second story", "g23_egg_4.png", "1_3", "2", 1},
    };
    // The fixture works on content that can be damaged, and the damage is applied before start so
    // that the round loads the altered picture.
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        const std::string shrunk = c.shrunk;
        content.apply(shrunk.empty() ? Damage::None : Damage::Shrunk, {"April/EventOder/" + shrunk});
        // The log is emptied for each case, otherwise the line left by an earlier fault would
        // satisfy the checks below.
        clearLog();
        start(c.ids, c.stages);
        // The count is an upper limit. Ids are shuffled, so the faulty stage may come first; the
        // loop then ends as soon as there is no first frame.
        for (int b = 0; b < c.boards && frame(0); ++b) {
            fillBoard();
            advance(3.1);
        }
        step(2);
        EXPECT_TRUE(game->isEndingForDataFault()) << c.what;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.what;
        EXPECT_TRUE(logContains(shrunk)) << c.what;
        // Holds for the cases with a filled board as well: one finished stage before the fault
        // leaves the score at 0.
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.what;
        // Takes the ended game off the scene before the next case starts its own.
        game->removeFromParent();
    }
}

}  // namespace
