/*
 * Plays whole rounds of the game in a test scene by passing time and tapping heads, then checks
 * score, stars, sounds, animations and log. A test starts a game from a stage map, waits until the
 * heads can be tapped, and picks from the hide and decoy lists. The fixture's helpers all work on
 * the game started last. The lists are drawn anew for a round, so they must be read after that
 * round has begun.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../PickingFrame/DecemberGameTest.h"
#include "StarLayer1.h"
#include "engine/Director.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SoftwareRenderer.h"
#include "engine/ui/Button.h"
#include "games/picking/G15MemoryAnim/G15Layer.h"

namespace {

using testsupport::worldPointOf;

class G15LayerTest : public DecemberGameTest {
protected:
    // Points the fixture at the new game but leaves an earlier one in the scene. A test that
    // starts several games must remove the old one first.
    G15Layer* start(std::map<std::string, std::string> data) {
        game = G15Layer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game);
        game->loadInfoStartGame(data);
        return game;
    }
    /// The teaching round's skip button (null when the game has none).
    engine::Node* skipButton() const { return testsupport::findByName(game, "skipButton"); }
    /// Runs until every head of the round can be tapped.
    bool untilTappable() {
        return runUntil(
            [this] {
                // An empty list means that no round has been dealt yet. Without this check the
                // loop below would find no head to object to and report success at once.
                if (game->getHideList().empty()) return false;
                for (int n : roundHeads())
                    if (!game->getHitButton(n)->isVisible() || !game->getHead(n)->isVisible()) return false;
                return true;
            },
            20.0);
    }
    // Returns a copy, hiders first and then decoys, so the game's own lists stay untouched.
    std::vector<int> roundHeads() const {
        std::vector<int> all = game->getHideList();
        all.insert(all.end(), game->getDecoyList().begin(), game->getDecoyList().end());
        return all;
    }
    // Taps the button's place whether or not the button is visible, which lets tests check that
    // hidden heads ignore taps.
    void tapHead(int n) { tap(worldPointOf(game->getHitButton(n))); }
    std::string animationOf(int n) const {
        auto entry = game->getHead(n)->getCurrent(0);
        return entry ? entry->animationName() : "";
    }
    /// Plays one scored round from its start: right picks the hiders, wrong swaps one for a decoy.
    void playRound(bool right) {
        ASSERT_TRUE(untilTappable());
        std::vector<int> picks = game->getHideList();
        // One swap keeps the number of picks equal to the number of hiders, so the round is still
        // judged on the last tap. With hiders a and b and decoy d, the taps are d and b.
        if (!right) picks.front() = game->getDecoyList().front();
        for (int n : picks) tapHead(n);
    }

    G15Layer* game = nullptr;
};

TEST_F(G15LayerTest, ARoundHidesDistinctAnimalsAndPopsTheirHeadsWithDecoys) {
    start(stage(1, "2", 3, false));
    advance(6.9);
    EXPECT_EQ(game->getRoundNum(), 0);
    // The first round must begin between 6.9 and 7.1 s after the start, so the round is at most
    // 0.2 s old here.
    advance(0.2);
    ASSERT_EQ(game->getRoundNum(), 1);
    const std::vector<int>& hides = game->getHideList();
    const std::vector<int>& decoys = game->getDecoyList();
    ASSERT_EQ(hides.size(), 3u);
    ASSERT_EQ(decoys.size(), 1u);
    for (int d : decoys) EXPECT_EQ(std::count(hides.begin(), hides.end(), d), 0);
    // Animal k vanishes at 1.5 k + 3.5 s; the heads come only after the last one.
    advance(3.4);
    EXPECT_FALSE(game->getHead(hides[0])->isVisible());
    // The round is now 6.1 to 6.3 s old, which falls between the first animal's vanishing and the
    // last one's.
    advance(2.7);
    EXPECT_FALSE(game->getAnimal(hides[0])->isVisible());
    EXPECT_TRUE(game->getAnimal(hides[2])->isVisible());
    ASSERT_TRUE(untilTappable());
    for (int n : roundHeads()) {
        EXPECT_EQ(animationOf(n), std::to_string(n + 1) + "_std") << "head numbers are the animal's index + 1";
        EXPECT_FLOAT_EQ(game->getHitButton(n)->getScale(), 10.f);
    }
    EXPECT_EQ(game->getHead(hides[0])->getName(), "hiderHead1");
    EXPECT_EQ(game->getHead(decoys[0])->getName(), "decoyHead1");
}

// Every animal's head shows a picture of its own, and a picked head another.
TEST_F(G15LayerTest, EachHeadShowsItsAnimalAndAPickedLook) {
    engine::SkeletonAnimation* head = engine::SkeletonAnimation::createWithJsonFile(
        "December/G15MemoryAnim/spine/g15_animal_0.json", "December/G15MemoryAnim/spine/g15_animal_0.atlas.txt");
    ASSERT_NE(head, nullptr);
    runningScene()->addChild(head);
    auto shown = [&](const std::string& animation) {
        head->setAnimation(0, animation, true);
        step(2);
        // The attachment in the first slot stands for the picture shown, so two animations look
        // alike here when they name the same attachment.
        return head->currentPose().slots().front().attachment;
    };
    std::set<std::string> animals;
    for (int n = 1; n <= 7; ++n) {
        const std::string plain = shown(std::to_string(n) + "_std");
        EXPECT_EQ(shown(std::to_string(n) + "_appear"), plain) << n;
        EXPECT_NE(shown(std::to_string(n) + "_light"), plain) << n << ": picked looks like not picked";
        animals.insert(plain);
    }
    // A set drops duplicates, so two animals sharing a picture would leave fewer than seven
    // entries.
    EXPECT_EQ(animals.size(), 7u) << "heads of different animals look alike";
}

TEST_F(G15LayerTest, AWrongPickIsJudgedAtOnceAndPhotographed) {
    start(stage(1, "1", 3, false));
    ASSERT_TRUE(untilTappable());
    const int hider = game->getHideList()[0], other = game->getHideList()[1], decoy = game->getDecoyList()[0];
    tapHead(decoy);
    // Level 1 hides two animals in round 1, so one selected head, even a decoy, is not judged yet.
    // The second tap below reaches the count.
    EXPECT_FALSE(game->isJudgeLocked());
    tapHead(hider);
    EXPECT_TRUE(game->isJudgeLocked());
    EXPECT_EQ(plays("false2.mp3"), 1);
    EXPECT_EQ(animationOf(hider), std::to_string(hider + 1) + "_smile");
    EXPECT_NE(animationOf(other), std::to_string(other + 1) + "_smile");
    EXPECT_EQ(game->getHead(decoy)->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(game->getScore(), 40);
    // The first count moves on with each scored round, right or wrong; the second counts right
    // answers only.
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 1);
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 0);
    for (int n : roundHeads()) EXPECT_FALSE(game->getHitButton(n)->isVisible());
    // The renderer is set before the steps, and the saved picture is looked for only after them.
    engine::Director::getInstance()->setFrameRenderer(std::make_shared<engine::SoftwareRenderer>());
    step(2);
    EXPECT_TRUE(screenshotSaved(1));
}

TEST_F(G15LayerTest, SelectionCanBeUndoneUntilTheCountIsReached) {
    start(stage(1, "1", 3, false));
    ASSERT_TRUE(untilTappable());
    const int hider = game->getHideList()[0];
    tapHead(hider);
    // A selected head's touch button grows from scale 10 to 11, and deselecting brings it back.
    EXPECT_FLOAT_EQ(game->getHitButton(hider)->getScale(), 11.f);
    EXPECT_EQ(animationOf(hider), std::to_string(hider + 1) + "_light");
    tapHead(hider);
    EXPECT_FLOAT_EQ(game->getHitButton(hider)->getScale(), 10.f);
    // Selecting and deselecting have a sound each, so two taps on one head play both once.
    EXPECT_EQ(plays("click2.mp3"), 1);
    EXPECT_EQ(plays("click3.mp3"), 1);
    EXPECT_FALSE(game->isJudgeLocked());
}

TEST_F(G15LayerTest, ThreeRoundsScoreByTheirRightAnswers) {
    const struct {
        // The score starts at 40 and each right round adds 20: two right rounds give 40 + 2 * 20 =
        // 80, three give 100 and none leaves 40.
        std::vector<bool> rounds;
        int score;
        const char* sound;
    } cases[] = {
        {{true, false, true}, 80, "sound_win.mp3"},
        {{false, false, false}, 40, "sound_fail.mp3"},
        {{true, true, true}, 100, "sound_win.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        if (game) game->removeFromParent();
        // Sounds are counted per case, so those of the previous game must go first.
        recorder->clear();
        start(stage(1, "1", 3, false));
        for (int r = 0; r < 3; ++r) {
            // Round numbers count from 1 while r counts from 0. Waiting for the number makes sure
            // that the picks come from the new round's lists and not from the judged ones.
            ASSERT_TRUE(runUntil([&] { return game->getRoundNum() == r + 1; }, 20.0));
            playRound(c.rounds[r]);
            // Taps in the pause between rounds change nothing.
            const std::size_t sounds = testsupport::soundsPlayed(*recorder).size();
            // The lists still hold the judged round's heads during the pause, so these taps land
            // where the buttons were.
            for (int n : roundHeads()) {
                EXPECT_FALSE(game->getHitButton(n)->isVisible());
                tapHead(n);
            }
            EXPECT_EQ(testsupport::soundsPlayed(*recorder).size(), sounds);
            advance(1.0);
        }
        // One second has passed since the last judgement. The game must still be open here and be
        // finished by 3.1 s.
        EXPECT_FALSE(game->isFinished());
        advance(2.1);
        EXPECT_TRUE(game->isFinished());
        EXPECT_EQ(game->getScore(), c.score);
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_EQ(plays(c.sound), 1);
    }
}

TEST_F(G15LayerTest, TeachingRoundMendsAWrongPickAndHandsOverToRoundOne) {
    start(stage(1, "1", 3, true));
    ASSERT_NE(skipButton(), nullptr);
    EXPECT_FALSE(skipButton()->isVisible());
    ASSERT_TRUE(untilTappable());
    EXPECT_TRUE(skipButton()->isVisible());
    ASSERT_EQ(game->getHideList().size(), 1u);
    ASSERT_EQ(game->getDecoyList().size(), 1u);
    const int hider = game->getHideList()[0], decoy = game->getDecoyList()[0];
    advance(5.1);
    EXPECT_TRUE(game->getTeachingHand()->isVisible()) << "the hand shows 5 s after the head can be tapped";

    // With one hider a single selected head is enough for a judgement, so the decoy is judged
    // wrong at once, yet the round stays open for another try.
    tapHead(decoy);
    EXPECT_EQ(plays("false2.mp3"), 1);
    EXPECT_FALSE(game->isJudgeLocked()) << "the child taps on";
    tapHead(decoy);
    EXPECT_TRUE(game->isSelected(decoy)) << "no deselecting while teaching";
    tapHead(hider);
    EXPECT_TRUE(game->isJudgeLocked()) << "the decoy still selected does not keep the round open";
    EXPECT_EQ(plays("true2.mp3"), 1);
    EXPECT_EQ(game->getHead(decoy)->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
    // The teaching round counts neither as a star nor as points: the score keeps its starting 40.
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 0);
    EXPECT_EQ(game->getScore(), 40);

    advance(2.05);
    EXPECT_EQ(plays("voice_gai_teach.mp3"), 1);
    // Together with the 2.05 s above, round one must have begun by 5.05 s after the right pick.
    advance(3.0);
    EXPECT_EQ(game->getRoundNum(), 1);
    EXPECT_FALSE(game->isTeachMode());
    EXPECT_FALSE(skipButton()->isVisible());
    EXPECT_EQ(game->getHideList().size(), 2u);
}

TEST_F(G15LayerTest, SkipDuringTheHandOverStartsRoundOneOnce) {
    start(stage(1, "1", 3, true));
    ASSERT_TRUE(untilTappable());
    tapHead(game->getHideList()[0]);
    advance(1.0);
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_EQ(game->getRoundNum(), 1);
    EXPECT_FALSE(game->isTeachMode());
    const std::vector<int> first = game->getHideList();
    // Seven seconds after the right pick is well past the time of the normal hand-over. If it
    // still fired, the round number or the drawn animals would change.
    advance(6.0);
    EXPECT_EQ(game->getRoundNum(), 1) << "the pending hand-over was dropped";
    EXPECT_EQ(game->getHideList(), first);
}

TEST_F(G15LayerTest, OneStageTeachingGameSettlesWithoutASkip) {
    start(stage(1, "1", 1, true));
    ASSERT_TRUE(untilTappable());
    tapHead(game->getHideList()[0]);
    EXPECT_FALSE(skipButton()->isVisible()) << "a skip now would start a scored round";
    tap(worldPointOf(skipButton()));
    EXPECT_TRUE(game->isTeachMode());
    // The only stage is the teaching round, so the game settles after it with the starting 40
    // points and the losing sound.
    advance(3.1);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 40);
    EXPECT_EQ(plays("sound_fail.mp3"), 1);
}

TEST_F(G15LayerTest, DataFaultsEndThePlayWithTheScoreSoFar) {
    const struct {
        const char* name;
        std::map<std::string, std::string> stage;
        int rightRounds;  // played before the fault
        const char* logged;
    } cases[] = {
        {"level 3", stage(1, "3", 3, false), 0, "level \"GQuestIdx\" 3"},
        {"four rounds", stage(1, "1", 4, false), 3, "no hiding table for level 1, round 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) game->removeFromParent();
        clearLog();
        start(c.stage);
        // Runs no round for level 3, whose first round already lacks counts. The other case needs
        // three judged rounds to reach round 4, which the table does not have.
        for (int r = 0; r < c.rightRounds; ++r) {
            ASSERT_TRUE(runUntil([&] { return game->getRoundNum() == r + 1; }, 20.0));
            playRound(true);
        }
        ASSERT_TRUE(runUntil([&] { return game->isFinished(); }, 20.0));
        EXPECT_EQ(logCount(c.logged), 1u);
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
    }
}

TEST_F(G15LayerTest, MissingStageKeysReadAsZeroAndAreLoggedOnce) {
    // Level and number of rounds are given, so the game can be played; the missing teaching key
    // reads as 0 and turns teaching off.
    start({{"GQuestIdx", "1"}, {"StageNum", "3"}, {"GTpIdx", "1"}});
    for (const char* key : {"RId", "Teach"})
        EXPECT_EQ(logCount(std::string("the stage has no \"") + key + "\"; read as 0"), 1u) << key;
    EXPECT_FALSE(game->isTeachMode());
    EXPECT_EQ(skipButton(), nullptr) << "without teaching there is no skip button";
    ASSERT_TRUE(untilTappable());
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
}

// The heads are what the child picks: their skeleton or their touch area damaged (1 x 1 at the
// heads' scale is no area a finger can find) ends the play before the first round.
TEST_F(G15LayerTest, DamagedHeadsEndThePlay) {
    const DamagedFile cases[] = {
        {"touch area of 1 x 1", "December/G15MemoryAnim/blank.png", true,
         "\"December/G15MemoryAnim/blank.png\" is 1 x 1, smaller than the 4 x 4 it is used at"},
        {"touch area that is no picture", "December/G15MemoryAnim/blank.png", false,
         "\"December/G15MemoryAnim/blank.png\" does not read as a picture"},
        {"head skeleton that does not read", "December/G15MemoryAnim/spine/g15_animal_0.json", false,
         "\"December/G15MemoryAnim/spine/g15_animal_0.json\" does not read as a skeleton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) game->removeFromParent();
        clearLog();
        recorder->clear();
        // The flag picks the damage: true leaves a picture of one pixel, false a file that cannot
        // be read. It must be done before the start, which already reports the fault.
        damageFile(c.file, c.onePixel);
        start(stage(1, "1", 3, true));
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        advance(10.0);
        EXPECT_EQ(game->getRoundNum(), 0) << "no round after the fault";
        // The checks above do not stop the test when they fail, so the file is mended before the
        // next case in any event.
        mendFile(c.file);
    }
}

}  // namespace
