/*
 * Plays the game in a running scene with simulated touches and time, and reads the outcome from
 * the layer's getters, the recorded sounds, the log and the texture cache. Tests start a play with
 * the fixture, wait until the tap areas are active, then tap or let time pass; taps before that
 * point would meet a round still being introduced. Several tests put damaged files or pictures in
 * the temporary directory to see which faults end the play and which only pass over the teaching
 * round.
 */
#include <fstream>
#include <set>
#include <string>

#include "../../DemoGameTest.h"
#include "../../../ScreenDamage.h"
#include "../../puzzles/PuzzleSpots/SpotPictures.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/Magic/MagicData.h"
#include "games/fishpaintspot/Magic/MagicLayer.h"

namespace {

using engine::Vec2;

class MagicTest : public DemoGameTest<MagicLayer> {
protected:
    MagicTest() : DemoGameTest("June") {}

    /// As the month scene starts it: the stage data first, then the layer added.
    MagicLayer* begin(const std::string& type, const std::string& level, const std::string& teach = "0") {
        game = MagicLayer::create();
        data = {{"GTpIdx", type}, {"GQuestIdx", level}, {"StageNum", "3"}, {"RId", "1"},
                {"Teach", teach}, {"hadG", "0"},        {"WEnd", "0"}};
        game->loadInfoStartGame(data);
        runningScene()->addChild(game, 10);
        return game;
    }
    // Returns as soon as the round's introduction is over and its tap areas take touches, or gives
    // up after the limit. The areas of a solved round must not be mistaken for the next one's, so
    // tests that cross rounds first wait or check for the round number.
    bool waitForPlay(double seconds = 20.0) {
        return runUntil([this] { return game->areTargetsActive(); }, seconds);
    }
    // Tapping the left areas is enough, because the left and right areas with the same index stand
    // for one difference.
    void findAll() {
        for (engine::ui::Button* target : game->getLeftTargets()) tap(testsupport::worldPointOf(target));
    }
    /// The round pictures the texture cache holds (the interface pictures, "g05_p<set>_...", aside).
    static std::set<std::string> roundPicturesHeld() {
        std::set<std::string> held;
        for (const std::string& key : engine::TextureCache::getInstance()->getKeys()) {
            // The searched text is 19 characters long, so at + 19 is the first character after
            // "g05_". A 'p' followed by a digit marks an interface picture and is skipped, while
            // "g05_park_a.png" has 'p' followed by 'a' and is kept.
            const std::size_t at = key.find("/Magic/Picture/g05_");
            if (at == std::string::npos) continue;
            const char after = key.size() > at + 20 ? key[at + 20] : '\0';
            if (key[at + 19] == 'p' && after >= '0' && after <= '9') continue;
            held.insert(key.substr(key.rfind('/') + 1));
        }
        return held;
    }
    std::set<std::string> shownRoundPictures() const {
        std::set<std::string> shown;
        // A round with a single picture has no right name, so its right path ends at the folder's
        // slash and is left out. Only file names are kept, to compare directly with the names
        // taken from the cache keys.
        for (const std::string& path : {game->getLeftImagePath(), game->getRightImagePath()})
            if (path.back() != '/') shown.insert(path.substr(path.rfind('/') + 1));
        return shown;
    }
    // Puts a round file into the temporary directory, where the game reads it in place of the
    // demo's file of the same name. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before a play starts.
    void writeRound(const std::string& name, const std::string& body) {
        const std::string dir = tempDir() + "June/Magic/Plist/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        std::ofstream(dir + name + ".plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body << "</dict></plist>";
    }
};

// A child finds a difference by looking: at each place of every round of the demo both pictures
// show a drawing (not a word alone) and the two drawings differ (the mirrored twin of type 2 at the
// mirrored place); the odd ones of a single picture are drawn too.
TEST_F(MagicTest, EveryDifferenceIsADrawingThatDiffersFromItsTwin) {
    const struct {
        int type;
        const char* file;
    } rounds[] = {{1, "0_1"}, {2, "0_2"}, {3, "0_3"}, {1, "1_1"}, {1, "1_2"}, {1, "1_3"}, {1, "1_4"},
                  {2, "2_1"}, {2, "2_2"}, {2, "2_3"}, {2, "2_4"}, {3, "3_1"}, {3, "3_2"}, {3, "3_4"}};
    for (const auto& r : rounds) {
        const magic::RoundFile round = magic::readRoundFile(
            engine::FileUtils::getInstance()->getValueMapFromFile(std::string("June/Magic/Plist/") + r.file + ".plist"),
            r.type);
        // A file that cannot be read stops the whole test here, since the picture names and places
        // below would mean nothing.
        ASSERT_EQ(round.fault, "") << r.file;
        engine::Image left, right;
        ASSERT_TRUE(left.initWithImageFile(magic::picturePath("June", round.leftPicture))) << r.file;
        if (r.type != 3) {
            ASSERT_TRUE(right.initWithImageFile(magic::picturePath("June", round.rightPicture))) << r.file;
        }
        for (const magic::Difference& d : round.differences) {
            const std::string where = std::string(r.file) + " at " + std::to_string(d.x) + "," + std::to_string(d.y);
            const std::vector<int> a = spotpictures::patchAt(left, Vec2(d.x, d.y), 100);
            EXPECT_GT(spotpictures::inked(a, left), 0.2) << where << ": only words on the left";
            // Type 3 has no right picture: none was loaded above, so the comparison of twins must
            // be left before it uses the empty image.
            if (r.type == 3) continue;
            // The right picture of type 2 is a mirror image, so its twin lies as far from the
            // right edge as the left one does from the left edge. In a picture 400 wide, x = 120
            // on the left is compared with x = 280 on the right; y stays the same.
            const float x = r.type == 2 ? right.getWidth() - d.x : d.x;
            const std::vector<int> b = spotpictures::patchAt(right, Vec2(x, d.y), 100);
            EXPECT_GT(spotpictures::inked(b, right), 0.2) << where << ": only words on the right";
            EXPECT_GT(spotpictures::difference(a, b), 0.1) << where << ": the twins look alike";
        }
    }
}

TEST_F(MagicTest, RoundsSolvedAndTimedOutScoreByRoundsSolved) {
    begin("1", "1");
    EXPECT_FALSE(game->areTargetsActive());
    ASSERT_TRUE(waitForPlay());
    EXPECT_EQ(game->getRound(), 1);
    ASSERT_EQ(game->getLeftTargets().size(), 3u);
    EXPECT_EQ(game->getRightTargets().size(), 3u);
    EXPECT_FLOAT_EQ(game->getTimeLeft(), 100.f) << "round 1 loses nothing during its introduction";
    findAll();
    EXPECT_TRUE(game->isSolved());
    // The score depends on the number of rounds solved, not on single finds: one solved round
    // gives 60, and the second one below makes it 80.
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(effectCount("true5.mp3"), 3);
    advance(2.1);
    EXPECT_EQ(game->getRound(), 2);

    // Round 2: the time falls during its introduction, then runs out.
    ASSERT_TRUE(waitForPlay());
    // Unlike round 1, this round's bar already runs while the round is introduced. A loss of 3.4
    // is about 42 ticks of 0.08, and the tolerance allows two or three ticks either way.
    EXPECT_NEAR(game->getTimeLeft(), 100.f - 3.4f, 0.2f);
    ASSERT_TRUE(runUntil([this] { return game->isTimeUp(); }, 260.0));
    EXPECT_FALSE(game->isListenerOn());
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_fail.mp3"), 1);
    EXPECT_EQ(effectCount("g05_voice_time_2.mp3"), 1) << "the low-time voice once";
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() +
                                                              "ScreenShot2.png"));
    // After a time-out the next round does not come by itself; the tap on the overlay starts it.
    ASSERT_TRUE(tapWidget("grayOverlay"));
    EXPECT_EQ(game->getRound(), 3);

    ASSERT_TRUE(waitForPlay());
    findAll();
    // After the last round the end takes longer than the step between rounds, which was over
    // within 2.1 s above. Here 2.5 s is still too early and 2.5 + 0.6 = 3.1 s is just enough.
    advance(2.5);
    EXPECT_FALSE(game->isSettled()) << "the end follows 3 s after the last find";
    advance(0.6);
    ASSERT_TRUE(game->isSettled());
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 1);
}

// A round's pictures are decoded when it starts and let go when the next one comes: a play
// of four rounds holds the two pictures shown, never eight.
TEST_F(MagicTest, OnlyTheRoundShownKeepsItsPicturesDecoded) {
    for (const char* type : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("type ") + type);
        // Pictures left in the cache by an earlier type would be counted as held by this play, so
        // unused ones are dropped first.
        engine::TextureCache::getInstance()->removeUnusedTextures();
        begin(type, "1", "1");
        for (int played = 0; played < 4; ++played) {
            SCOPED_TRACE(played == 0 ? "the teaching round" : "scored round " + std::to_string(played));
            // The teaching round and scored round 1 both report round 1, so the number alone
            // cannot tell them apart and the scored mode is checked as well. Waiting for this
            // change first also keeps the solved round's areas from passing as the new round's.
            ASSERT_TRUE(runUntil(
                [&] { return game->getRound() == std::max(1, played) && game->isScoredMode() == (played > 0); }, 20.0));
            ASSERT_TRUE(waitForPlay());
            EXPECT_EQ(roundPicturesHeld(), shownRoundPictures());
            EXPECT_EQ(shownRoundPictures().size(), *type == '3' ? 1u : 2u);
            findAll();
        }
        game->removeFromParent();
        step(1);
    }
}

TEST_F(MagicTest, WrongTapsOnThePanelCostTimeAndAFoundDifferenceTakesNoSecondTap) {
    begin("1", "1");
    ASSERT_TRUE(waitForPlay());
    advance(1.0);
    const float before = game->getTimeLeft();
    engine::Sprite* panel = game->getPanel();
    // The panel's position is in its parent's space, so the parent converts it. The point 200
    // below that position lies on the panel but on no tap area.
    const Vec2 onPanel = panel->getParent()->convertToWorldSpace(panel->getPosition() + Vec2(0.f, -200.f));
    tap(onPanel);
    EXPECT_EQ(effectCount("false2.mp3"), 1);
    EXPECT_NE(testsupport::findByName(game, "wrongCross"), nullptr);
    // A wrong tap on the panel costs 2 of the 100. The bar goes on running during the tap, and the
    // tolerance of 0.1 leaves room for one tick of 0.08.
    EXPECT_NEAR(game->getTimeLeft(), before - 2.f, 0.1f);
    tap(Vec2(2.f, 2.f));
    EXPECT_EQ(effectCount("false2.mp3"), 2);
    EXPECT_NEAR(game->getTimeLeft(), before - 2.f, 0.1f) << "outside the panel only the sound";
    engine::ui::Button* first = game->getLeftTargets()[0];
    tap(testsupport::worldPointOf(first));
    EXPECT_EQ(game->getRemainingCount(), 2);
    tap(testsupport::worldPointOf(first));
    // The right area belongs to the difference just found on the left, so it must not count as
    // another find, nor as a wrong tap.
    tap(testsupport::worldPointOf(game->getRightTargets()[0]));
    EXPECT_EQ(game->getRemainingCount(), 2);
    EXPECT_EQ(effectCount("true5.mp3"), 1);
    EXPECT_EQ(effectCount("false2.mp3"), 2) << "a found difference takes its taps silently";
}

TEST_F(MagicTest, TwoQuickFindsEachKeepTheirOwnRing) {
    begin("1", "1");
    ASSERT_TRUE(waitForPlay());
    tap(testsupport::worldPointOf(game->getLeftTargets()[0]));
    // Only two frames pass between the finds, so the second one comes while the first ring is
    // still being drawn. If the two shared any state, one ring would stop short of its last
    // picture, ui_circle_5.png.
    step(2);
    tap(testsupport::worldPointOf(game->getRightTargets()[1]));
    advance(0.4);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(game->getLeftTargets()[static_cast<std::size_t>(i)]->getNormalFile().find("ui_circle_5.png"),
                  std::string::npos)
            << i;
        EXPECT_NE(game->getRightTargets()[static_cast<std::size_t>(i)]->getNormalFile().find("ui_circle_5.png"),
                  std::string::npos)
            << i;
    }
    // The difference nobody tapped must show no ring picture at all.
    EXPECT_EQ(game->getLeftTargets()[2]->getNormalFile().find("circle"), std::string::npos);
}

TEST_F(MagicTest, TypeTwoMirrorsTheRightTapAreas) {
    begin("2", "1");
    ASSERT_TRUE(waitForPlay());
    for (std::size_t i = 0; i < game->getLeftTargets().size(); ++i) {
        engine::Node* left = game->getLeftTargets()[i];
        engine::Node* right = game->getRightTargets()[i];
        // Each area's place is measured in its own picture, so the mirrored x is the picture's
        // width minus the left x.
        EXPECT_FLOAT_EQ(right->getPositionX(), right->getParent()->getContentSize().width - left->getPositionX());
        EXPECT_FLOAT_EQ(right->getPositionY(), left->getPositionY());
    }
}

TEST_F(MagicTest, DataFaultsEndThePlayWithALogLine) {
    std::string many = "<key>location</key><array>";
    // The places are all the same because only the count matters: 101 is one more than the limit.
    for (int i = 0; i < 101; ++i) many += "<dict><key>x</key><integer>5</integer><key>y</key><integer>5</integer></dict>";
    many += "</array><key>picture</key><array><dict><key>leftPicture</key><string>g05_park_a.png</string>"
            "<key>rightPicture</key><string>g05_park_b.png</string></dict></array>";
    // The file names carry the play type, so each case with teaching on meets its own damaged
    // file: 0_1 has too many differences, 0_3 has none and 0_2 has no picture entry. The files of
    // the scored rounds stay whole, which lets the play go on after the teaching round is passed
    // over.
    writeRound("0_1", many);
    writeRound("0_3", "<key>location</key><array/><key>picture</key><array><dict><key>leftPicture</key>"
                      "<string>g05_park_a.png</string></dict></array>");
    writeRound("0_2", "<key>location</key><array><dict><key>x</key><integer>5</integer><key>y</key><integer>5"
                      "</integer></dict></array><key>picture</key><array/>");
    struct Case {
        const char* type;
        const char* level;
        const char* teach;
        const char* logged;
    } cases[] = {
        {"4", "1", "0", "is no play type"},
        {"1", "0", "0", "is no level"},
        {"1", "1", "1", "101 differences, more than 100"},
        {"3", "1", "1", "no differences in \"location\""},
        {"2", "1", "1", "no \"picture\" entry"},
    };
    for (const Case& c : cases) {
        // The log and the recorded sounds are emptied for each case, so a line logged by an
        // earlier one cannot satisfy this one.
        clearLog();
        recorder->clear();
        begin(c.type, c.level, c.teach);
        advance(0.2);
        EXPECT_TRUE(logContains(c.logged)) << c.logged;
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.logged;
        if (*c.teach == '1') {
            // A damaged teaching file is passed over: the first scored round plays.
            EXPECT_FALSE(game->isEndingForDataFault()) << c.logged;
            EXPECT_TRUE(logContains("the teaching round is passed over")) << c.logged;
            EXPECT_TRUE(waitForPlay()) << c.logged;
            EXPECT_TRUE(game->getPanel()->isVisible()) << c.logged;
        } else {
            EXPECT_TRUE(game->isEndingForDataFault()) << c.logged;
            EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.logged;
        }
        game->removeFromParent();
    }
}

TEST_F(MagicTest, PauseHoldsTheTimeBar) {
    begin("1", "1");
    ASSERT_TRUE(waitForPlay());
    advance(1.0);
    game->pauseCallBack();
    const float held = game->getTimeLeft();
    // These 2 s would take several ticks off a running bar, so an exactly equal value shows that
    // none was counted during the pause.
    advance(2.0);
    EXPECT_FLOAT_EQ(game->getTimeLeft(), held);
    game->resumeCallBack();
    advance(1.0);
    EXPECT_LT(game->getTimeLeft(), held);
}

// A difference is a clear tap area: missing or shrunk to 1 x 1 it took no finger and the round
// waited for a find that could not come. It is damaged content now.
TEST_F(MagicTest, ADifferenceTapAreaMissingOrTooSmallEndsThePlay) {
    struct Case {
        Damage damage;
        const char* teach;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "0", "\"June/Magic/Picture/blank.png\" is missing"},
        {Damage::Shrunk, "1", "\"June/Magic/Picture/blank.png\" is 1 x 1, smaller than the 48 x 48 it is used at"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    // The tap area picture serves every round, so its damage ends the play even with teaching on,
    // whereas a damaged teaching file is merely passed over.
    for (const Case& c : cases) {
        SCOPED_TRACE(damageName(c.damage));
        content.apply(c.damage, {"June/Magic/Picture/blank.png"});
        clearLog();
        begin("1", "1", c.teach);
        advance(0.2);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_FALSE(game->areTargetsActive());
        game->removeFromParent();
    }
}

// Round pictures shrunk under their differences: the teaching round is passed over, and the
// scored round, shrunk too, ends the play; the pictures of the round that faulted were never put
// on the panel, and the next round must not take them off it (a use after free).
TEST_F(MagicTest, RoundPicturesTooSmallForTheirDifferencesPassTheTeachingOverThenEndThePlay) {
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    // Covers 4 places with 3 sides each, 12 names, so that whichever question is drawn for the
    // scored round, its pictures are shrunk as well.
    std::vector<std::string> pictures;
    for (const char* place : {"farm", "park", "room", "sea"})
        for (const char* side : {"a", "b", "m"})
            pictures.push_back(std::string("June/Magic/Picture/g05_") + place + "_" + side + ".png");
    content.apply(Damage::Shrunk, pictures);
    clearLog();
    // The cache could still hold these pictures at full size from an earlier play, and the shrunk
    // files would then not be read. Dropping the unused ones forces a fresh load.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    begin("1", "1", "1");
    advance(1.0);
    EXPECT_TRUE(logContains("the teaching round is passed over"));
    EXPECT_TRUE(game->isEndingForDataFault());
    EXPECT_FALSE(game->areTargetsActive());
    EXPECT_EQ(roundPicturesHeld(), std::set<std::string>()) << "the pictures of the rounds that faulted are let go";
    game->removeFromParent();
}

}  // namespace
