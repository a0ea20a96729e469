/*
 * Plays whole rounds of the wheel as a child would, with touches and passing time, and reads the
 * outcome from named nodes, the layer's getters, the recorded sounds, the log and the global
 * score. A test starts a play with play(), advances until the tray is there, and only then drags.
 * The waits are sums of the animation lengths, so many checks sit just before or just after a
 * moment, and a changed duration in the layer shifts them. Tests that start several plays remove
 * each layer before the next.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "../../DemoGameTest.h"
#include "GameInput.h"
#include "games/placing/FerrisWheel/FerrisWheelLayer2.h"
#include "games/placing/FerrisWheel/SpriteBasket.h"
#include "support/TestFiles.h"

namespace {

// April's wheel: bank 1 of the plain patterns (three rounds, lists 1 to 3) and of the hinted
// ones; the teaching round leaves baskets 6 to 11 empty.
class FerrisWheelTest : public DemoGameTest<FerrisWheelLayer2> {
protected:
    FerrisWheelTest() : DemoGameTest("April") {}

    // The bank comes first and the play type last in the start arguments, all as strings. Without
    // further arguments this is a scored play of bank 1.
    FerrisWheelLayer2* play(int playType, const std::string& teach = "0", const std::string& bank = "1") {
        return start(bank, "3", teach, std::to_string(playType));
    }
    // Null when there is no such node or it is of another class, so a test that reads a basket's
    // fields needs the round built first.
    SpriteBasket* basket(int j) {
        return dynamic_cast<SpriteBasket*>(testsupport::findByName(game, "basket" + std::to_string(j)));
    }
    engine::Node* tray(int k) { return testsupport::findByName(game, "trayItem" + std::to_string(k)); }
    engine::Vec2 at(engine::Node* node) { return testsupport::worldPointOf(node); }
    // Lists the empty baskets in rising order. Baskets that don't exist are passed over, so an
    // empty list can also mean that no round is built.
    std::vector<int> emptyBaskets() {
        std::vector<int> out;
        for (int j = 0; j < 12; ++j)
            if (basket(j) && basket(j)->isEmpty) out.push_back(j);
        return out;
    }
    /// Drags tray item `kind` onto basket j with one finger.
    void dragTo(int kind, int j, int finger = 1) {
        // The positions are looked up at each touch, and the tray index is the kind, so the item
        // and the basket must both exist by now.
        touchBegin(finger, at(tray(kind)));
        touchMove(finger, at(basket(j)));
        touchEnd(finger, at(basket(j)));
    }
    /// Waits for the tray and fills every empty basket, rightly or with one wrong kind.
    void fillRound(bool right) {
        // Comes to 3.9 s, and has to pass before the drags because they start on the tray items.
        advance(3.0 + 0.2 * 4 + 0.1);
        bool wrongDone = false;
        // The list is made once, before the first drag, so baskets filled on the way don't disturb
        // the loop.
        for (int j : emptyBaskets()) {
            int kind = basket(j)->rightIndex;
            if (!right && !wrongDone) {
                // The next kind, wrapping round: with three kinds, 2 becomes 0. It stays within
                // the tray and differs from the right one as long as there are two kinds or more.
                kind = (kind + 1) % game->getRound().kinds;
                wrongDone = true;
            }
            dragTo(kind, j);
        }
    }
};

class FerrisWheelScore : public FerrisWheelTest, public ::testing::WithParamInterface<int> {};
// The first `rights` rounds are filled rightly and the rest with one wrong item each, so the wrong
// rounds are the last ones. With one right round, round 1 leaves no screenshot and rounds 2 and 3
// do.
TEST_P(FerrisWheelScore, ThreeRoundsScoreTheRightOnesAndWrongOnesLeaveTheirScreenshot) {
    const int rights = GetParam();
    play(1);
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(game->getStageNum(), r);
        fillRound(r <= rights);
        EXPECT_FALSE(game->isTouchEnabled()) << "the completed round is judged";
        // A right round takes 7.15 s to reach the next one, a wrong one 8.35 s. Too short a wait
        // would make the stage number checked at the top of the loop fail.
        advance(r <= rights ? 4.0 + 2.0 + 1.15 : 1.2 + 2.0 + 2.0 + 2.0 + 1.15);
    }
    advance(3.0);
    ASSERT_TRUE(game->isFinished());
    // One, two and three right rounds give 60, 80 and 100. No right round gives 0, not the 40 that
    // the sum alone would yield.
    EXPECT_EQ(Global::getInstance()->gameScore, rights == 0 ? 0 : 40 + 20 * rights);
    EXPECT_EQ(effectCount("sound_win.mp3"), rights > 0 ? 1 : 0);
    // One failure sound for each wrong round, and one more at the end when nothing was right: 4,
    // 2, 1 and 0 sounds for 0 to 3 right rounds.
    EXPECT_EQ(effectCount("sound_fail.mp3"), 3 - rights + (rights == 0 ? 1 : 0));
    EXPECT_EQ(effectCount("g16_voice_correct_1.mp3"), rights);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(std::filesystem::exists(Global::screenShotPath(n)), n > rights) << "round " << n;
}
INSTANTIATE_TEST_SUITE_P(Rights, FerrisWheelScore, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

TEST_F(FerrisWheelTest, TheRoundFilesAreTheBanksThreeNumbersEachOnceAndThePatternDecidesTheKinds) {
    play(1);
    advance(0.1);
    std::vector<int> list = game->getQuestList();
    // The order is drawn at random, so the list is sorted before it is compared.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    const ferriswheel::Round& round = game->getRound();
    for (int j = 0; j < 12; ++j) {
        SpriteBasket* content = basket(j);
        ASSERT_NE(content, nullptr) << j;
        if (content->isEmpty) {
            // The law repeats round the baskets by their own number, not by their order among the
            // empty ones: with a law of three, basket 7 wants entry 7 % 3 = 1.
            EXPECT_EQ(content->rightIndex, round.law[static_cast<size_t>(j) % round.law.size()]) << j;
        }
    }
    EXPECT_EQ(static_cast<int>(emptyBaskets().size()), static_cast<int>(round.emptyPositions.size()));
    std::vector<int> numbers = game->getItemNums();
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
}

TEST_F(FerrisWheelTest, ARefusedReleaseChangesNothingAndAWrongItemIsTakenLikeARightOne) {
    play(1);
    advance(4.0);
    const std::vector<int> empty = emptyBaskets();
    // The last drag needs the kind of a second empty basket.
    ASSERT_GE(empty.size(), 2u);
    const int j = empty[0];
    touchBegin(1, at(tray(0)));
    touchEnd(1, engine::Vec2(5, 5));
    EXPECT_EQ(effectCount("error.mp3"), 1);
    EXPECT_EQ(game->getFilledCount(), 0);
    EXPECT_EQ(testsupport::findByName(game, "ferrisDragged"), nullptr) << "the copy vanishes";
    // The wrong kind is chosen on purpose: the basket must take it and count it as filled, since a
    // round is judged only when it is complete.
    const int wrongKind = (basket(j)->rightIndex + 1) % game->getRound().kinds;
    dragTo(wrongKind, j);
    EXPECT_EQ(game->getFilledCount(), 1);
    EXPECT_EQ(effectCount("click3.mp3"), 1);
    EXPECT_EQ(effectCount("right.mp3"), 1) << "a wrong item sounds like a right one";
    dragTo(basket(empty[1])->rightIndex, j);
    EXPECT_EQ(game->getFilledCount(), 1) << "a filled basket refuses";
    EXPECT_EQ(effectCount("error.mp3"), 2);
}

// Follows one basket through wrong item, taken out, released nowhere, right item and cancelled
// drag. The count drops at the press, not at the release.
TEST_F(FerrisWheelTest, AnItemTakenOutOfItsBasketGoesElsewhereOrLeavesTheBasketEmpty) {
    play(1);
    advance(4.0);
    const std::vector<int> empty = emptyBaskets();
    const int j = empty[0];
    dragTo((basket(j)->rightIndex + 1) % game->getRound().kinds, j);
    ASSERT_FALSE(basket(j)->isEmpty);
    engine::Node* area = testsupport::findByName(game, "basketTap" + std::to_string(j));
    ASSERT_NE(area, nullptr);
    touchBegin(1, at(area));
    EXPECT_TRUE(basket(j)->isEmpty) << "taken out";
    EXPECT_EQ(game->getFilledCount(), 0);
    touchMove(1, engine::Vec2(5, 5));
    touchEnd(1, engine::Vec2(5, 5));
    EXPECT_TRUE(basket(j)->isEmpty) << "released nowhere: the basket stays empty";
    // The area is looked up by name again, not reused through the old pointer, because taking the
    // item out may have replaced the node.
    ASSERT_NE(testsupport::findByName(game, "basketTap" + std::to_string(j)), nullptr) << "a fresh tap area";
    dragTo(basket(j)->rightIndex, j);
    EXPECT_FALSE(basket(j)->isEmpty);
    EXPECT_TRUE(basket(j)->isRight);
    // A cancelled drag out of a basket puts the item back.
    touchBegin(1, at(testsupport::findByName(game, "basketTap" + std::to_string(j))));
    // Cancelling differs from releasing at the same point: the release above left the basket
    // empty, while here the item returns and the count is 1 again.
    touchCancel(1, engine::Vec2(5, 5));
    EXPECT_FALSE(basket(j)->isEmpty);
    EXPECT_EQ(game->getFilledCount(), 1);
}

// The box reaches 0.5 from its centre to each side, so 0.45 is just inside and 0.6 outside. On a
// basket 100 wide these are 45 and 60 from the centre.
TEST_F(FerrisWheelTest, ADropAnywhereOnTheEmptyBasketShownTakesItAndOneBesideItDoesNot) {
    // Points as fractions of the basket's shown box from its centre.
    struct Case {
        float x, y;
        bool taken;
    } cases[] = {{0.3f, 0.3f, true},   {-0.3f, -0.3f, true}, {0.45f, -0.45f, true}, {-0.45f, 0.45f, true},
                 {0.3f, -0.2f, true},  {0.6f, 0.f, false},   {0.f, -0.6f, false}};
    for (int playType : {1, 3}) {
        for (const Case& c : cases) {
            play(playType);
            // The carriages need the longer wait because their story is shown before the round.
            advance(playType == 1 ? 4.0 : 7.0);
            const int j = emptyBaskets()[0];
            const engine::Rect shown = gameinput::worldBox(basket(j));
            const engine::Vec2 drop = at(basket(j)) + engine::Vec2(c.x * shown.size.width, c.y * shown.size.height);
            // The right kind is dragged, so a refusal can only come from the place of the drop.
            touchBegin(1, at(tray(basket(j)->rightIndex)));
            touchMove(1, drop);
            touchEnd(1, drop);
            EXPECT_EQ(!basket(j)->isEmpty, c.taken) << playType << " at " << c.x << ", " << c.y;
            // A taken drop fills the basket, so each point gets a play of its own.
            game->removeFromParent();
        }
    }
}

TEST_F(FerrisWheelTest, ASecondFingerNeitherPicksNorDrops) {
    play(1);
    advance(4.0);
    const int j = emptyBaskets()[0];
    const int kind = basket(j)->rightIndex;
    touchBegin(1, at(tray(kind)));
    // The second finger presses another item while the first still holds its own, then goes
    // through a full drop on the basket. Nothing may be filled by it, and the first drag must
    // survive.
    touchBegin(2, at(tray((kind + 1) % game->getRound().kinds)));
    touchMove(2, at(basket(j)));
    touchEnd(2, at(basket(j)));
    EXPECT_EQ(game->getFilledCount(), 0);
    touchMove(1, at(basket(j)));
    touchEnd(1, at(basket(j)));
    EXPECT_EQ(game->getFilledCount(), 1);
    // Shows that the basket holds the first finger's item and not the one the second finger
    // touched.
    EXPECT_EQ(basket(j)->putIndex, kind);
}

TEST_F(FerrisWheelTest, AWrongRoundShakesFallsAndTheNextRoundReplacesEveryNodeOfTheOld) {
    play(1);
    fillRound(false);
    advance(1.15);
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0) << "the walk takes 1.2 s";
    // Now 3.35 s after the last drop, past the 1.2 s walk and the 2 s that follow it. The last
    // wait brings the total to 8.35 s, when round 2 stands.
    advance(2.2);
    EXPECT_EQ(effectCount("sound_fail.mp3"), 1);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
    advance(2.0 + 2.0 + 1.0);
    EXPECT_EQ(game->getStageNum(), 2);
    for (const char* name : {"ferrisWheel", "basket0", "basketTap0", "trayItem0"}) {
        size_t count =
            testsupport::findAll(game, [name](engine::Node* n) { return n->getName() == name; }).size();
        // At most one, since a tap area need not exist for each basket. The wheel itself must be
        // there exactly once, as checked next.
        EXPECT_LE(count, 1u) << name;
    }
    EXPECT_EQ(
        testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "ferrisWheel"; }).size(), 1u);
    EXPECT_TRUE(game->isTouchEnabled());
}

TEST_F(FerrisWheelTest, TheCarriagesWithTheirHintEndWithTheCharacterWalkingIn) {
    play(4);
    advance(3.05);
    ASSERT_NE(testsupport::findByName(game, "ferrisStory"), nullptr) << "the story first";
    EXPECT_NEAR(at(basket(0)).y - at(basket(11)).y, 0.f, 0.01f) << "a row";
    EXPECT_NE(testsupport::findByName(game, "ferrisHint"), nullptr);
    for (int r = 1; r <= 3; ++r) {
        fillRound(true);
        // The third round has no successor to wait for: the closing scene follows it and is timed
        // below.
        if (r < 3) advance(4.0 + 2.0 + 1.15);
        EXPECT_EQ(
            testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "ferrisHint"; }).size(),
            1u)
            << "one hint, the old one removed";
    }
    advance(2.05);
    EXPECT_NE(testsupport::findByName(game, "ferrisNpc"), nullptr);
    EXPECT_FALSE(game->isFinished());
    advance(7.0);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
}

// The hand allows one item and one basket at a time. The refused drags break one condition each:
// the wrong item, a closed basket that wants the right kind, and the right item on another basket.
TEST_F(FerrisWheelTest, TheTeachingRoundTakesOnlyTheDropTheHandShowsAndScoresNothing) {
    play(1, "1");
    advance(42.0);
    EXPECT_FALSE(game->isTouchEnabled()) << "no pick before the hand";
    EXPECT_FALSE(game->isFormalRound());
    advance(1.0);
    ASSERT_TRUE(game->isTouchEnabled());
    ASSERT_NE(testsupport::findByName(game, "ferrisHand"), nullptr);
    // baskets 6..11 empty with kinds 0,1,2,0,1,2; 9..11 closed until three drops.
    dragTo(1, 6);
    EXPECT_EQ(game->getFilledCount(), 0) << "only the item the hand shows can be picked";
    dragTo(0, 9);
    EXPECT_EQ(game->getFilledCount(), 0) << "a closed basket";
    dragTo(0, 6);
    EXPECT_EQ(game->getTeachStep(), 1);
    dragTo(1, 8);
    EXPECT_EQ(game->getFilledCount(), 1) << "another basket than the hand's is refused";
    EXPECT_TRUE(basket(8)->isEmpty);
    dragTo(1, 7);
    dragTo(2, 8);
    EXPECT_EQ(game->getTeachStep(), 3);
    EXPECT_TRUE(basket(9)->isEmpty) << "opened after three drops";
    // Baskets 9, 10 and 11 want kinds 0, 1 and 2, the same order as the first three.
    for (int j = 9; j < 12; ++j) dragTo((j - 6) % 3, j);
    EXPECT_EQ(game->getFilledCount(), 6);
    EXPECT_EQ(effectCount("g16_voice_correct_1.mp3"), 1);
    advance(3.6);
    EXPECT_EQ(effectCount("voice_gai_teach.mp3"), 1);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    advance(2.5 + 1.15);
    EXPECT_TRUE(game->isFormalRound());
    EXPECT_EQ(game->getStageNum(), 1);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(testsupport::findByName(game, "ferrisHand"), nullptr) << "the teaching nodes are gone";
}

TEST_F(FerrisWheelTest, TheHintedTeachingExplainsTheHintItemsAndBringsTheHandSooner) {
    play(2, "1");
    advance(9.9);
    // Looks the node up at each call. A missing dimmer counts as not dimmed, so the later check
    // holds whether it was hidden or removed.
    auto dimmed = [this] {
        engine::Node* dimmer = testsupport::findByName(game, "ferrisDimmer");
        return dimmer && dimmer->isVisible();
    };
    EXPECT_TRUE(dimmed()) << "the dimmer while the hint items are named";
    EXPECT_EQ(effectCount("g16_voice_teach1_2.mp3"), 1);
    advance(4.0);
    EXPECT_EQ(effectCount("g16_voice_teach1_4.mp3"), 1);
    advance(2.1);
    EXPECT_FALSE(dimmed()) << "hidden at 15.8 s";
    // The waits add up to 25.5 s here and to 26.0 s after the next one, on either side of the
    // hand's moment.
    advance(9.5);
    EXPECT_FALSE(game->isTouchEnabled());
    advance(0.5);
    EXPECT_TRUE(game->isTouchEnabled()) << "the hand at 25.8 s";
    dragTo(0, 6);
    EXPECT_EQ(game->getTeachStep(), 1);
}

TEST_F(FerrisWheelTest, TheCarriageTeachingWaitsForItsStoryAndItsLongerPause) {
    play(3, "1");
    advance(2.9);
    EXPECT_EQ(effectCount("g16_voice_story_3.mp3"), 0) << "the story animation first";
    advance(0.2);
    EXPECT_EQ(effectCount("g16_voice_story_3.mp3"), 1);
    advance(13.8);
    EXPECT_EQ(effectCount("g16_voice_story_4_1.mp3"), 1);
    EXPECT_EQ(effectCount("g16_voice_story_4_2.mp3"), 0);
    advance(5.0);
    EXPECT_EQ(effectCount("g16_voice_story_4_2.mp3"), 1);
    // Leads to 49.7 s after the start. The build comes at about 3 s, after the story animation, so
    // the hand is due at about 49.8 s and the next 0.3 s pass it.
    advance(46.8 - 13.8 - 5.0 - 0.2);
    EXPECT_FALSE(game->isTouchEnabled());
    advance(0.3);
    EXPECT_TRUE(game->isTouchEnabled()) << "the hand at 46.8 s after the build";
    EXPECT_EQ(effectCount("g16_voice_teach3_1.mp3"), 2) << "baskets 0 and 3 named their items";
}

TEST_F(FerrisWheelTest, SkippingTheTeachingLeadsToTheFirstFormalRoundAtOnce) {
    // One skip falls into the explanations and one after the hand has appeared, which takes up to
    // 43 s in this play type.
    for (double when : {0.5, 44.0}) {
        play(1, "1");
        advance(when);
        // Forgets the sounds played before the skip, so the counts below show only teaching voices
        // that were still to come.
        recorder->clear();
        ASSERT_TRUE(tapWidget("skipButton")) << when;
        advance(1.15);
        EXPECT_TRUE(game->isFormalRound()) << when;
        EXPECT_EQ(game->getStageNum(), 1) << when;
        EXPECT_TRUE(game->isTouchEnabled()) << when;
        advance(40.0);
        EXPECT_EQ(effectCount("g16_voice_teach2_1.mp3") + effectCount("g16_voice_teach1_2.mp3"), 0) << when;
        game->removeFromParent();
    }
}

TEST_F(FerrisWheelTest, DamagedTeachingContentPassesOverToTheScoredRoundAndDamagedRoundContentEndsThePlay) {
    // A teaching file its hand cannot finish, a picture too small for a finger.
    const engine::ValueMap otherLaw{
        {"CategoryOfShape", engine::Value(engine::ValueVector{engine::Value(3)})},
        {"EmptyPosition", engine::Value(engine::ValueVector{engine::Value(6), engine::Value(7)})},
        {"law", engine::Value(engine::ValueVector{engine::Value(1), engine::Value(0), engine::Value(2)})}};
    // The fourth case spoils all six pictures that play type 1 can draw, so the round is damaged
    // whichever it picks. In the second case the teaching is passed over first, then the scored
    // round meets the same blank picture and ends the play.
    struct Case {
        const char* file;
        const char* teach;
        bool passedOver;
        bool ends;
    } cases[] = {{"List/0_1.plist", "1", true, false},
                 {"Picture/blank.png", "1", true, true},
                 {"Picture/blank.png", "0", false, true},
                 {"Picture/g16_p1_item_1.png Picture/g16_p1_item_2.png Picture/g16_p1_item_3.png "
                  "Picture/g16_p1_item_4.png Picture/g16_p1_item_5.png Picture/g16_p1_item_6.png",
                  "0", false, true}};
    const std::string folder = (std::filesystem::path(tempDir()) / "April/FerrisWheel").string() + "/";
    for (const Case& c : cases) {
        // Clears the previous case's files, which would otherwise spoil this one too.
        std::filesystem::remove_all(folder);
        std::istringstream files(c.file);
        for (std::string file; files >> file;) {
            std::filesystem::create_directories(std::filesystem::path(folder + file).parent_path());
            if (file.ends_with(".plist"))
                ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(otherLaw, folder + file));
            else
                ASSERT_TRUE(testsupport::writePng(folder + file, 1, 1, {255, 0, 255, 255}));
        }
        // File lookups remembered from an earlier case could otherwise hide the files just written
        // or removed.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        clearLog();
        play(1, c.teach);
        advance(3.0 + 0.2 * 4 + 1.2);
        EXPECT_EQ(logContains("the teaching round is passed over"), c.passedOver) << c.file << " " << c.teach;
        EXPECT_EQ(game->isEndingForDataFault(), c.ends) << c.file << " " << c.teach;
        if (!c.ends) {
            EXPECT_TRUE(game->isFormalRound()) << c.file;
            EXPECT_TRUE(game->isTouchEnabled()) << c.file;
            EXPECT_FALSE(emptyBaskets().empty()) << c.file << ": the scored round is built";
        }
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.file;
        game->removeFromParent();
    }
    // Leaves no damaged files behind for the tests that follow.
    std::filesystem::remove_all(folder);
}

// The three faults lie outside the play types, outside the banks, and in a valid bank whose files
// are absent. They show within 0.1 s, before any round is judged, so the score is 0.
TEST_F(FerrisWheelTest, DataFaultsEndThePlayWithALogLineAndTheScoreSoFar) {
    struct Case {
        const char* what;
        int playType;
        const char* bank;
    } cases[] = {{"play type 5", 5, "1"}, {"bank 4", 1, "4"}, {"no round files for bank 2", 1, "2"}};
    for (const Case& c : cases) {
        clearLog();
        play(c.playType, "0", c.bank);
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault()) << c.what;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.what;
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.what;
        game->removeFromParent();
    }
}

}  // namespace
