/*
 * Plays the fishing game by tapping fish and letting time pass, then checks stage progress, score,
 * sounds, screenshots and log lines. Fish are chosen by kind through the fixture, since their
 * order on screen is shuffled. A solved stage gives way to the next after about 2 s and a failed
 * one after about 5 s, so each test must wait that long before it taps again. Faulty stage files
 * are written into the temporary folder before the round starts.
 */
#include <fstream>
#include <string>

#include "../../DemoGameTest.h"
#include "../../../ScreenDamage.h"
#include "../../PictureColours.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "games/fishpaintspot/G36GoFishing/G36Data.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

namespace {

using engine::Vec2;

// Finds and taps fish for the tests and writes stage files of their own. Files 90 to 93 are made
// here, beside the demo stages 1 to 4.
class G36Test : public DemoGameTest<G36Layer> {
protected:
    G36Test() : DemoGameTest("June") {}

    /// Index of the first fish of that kind not tapped yet, -1 without one.
    int fish(bool distractor) const {
        const auto& list = game->getFishes();
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k].isError == distractor && !list[k].isDone) return static_cast<int>(k);
        return -1;
    }
    void tapFish(bool distractor) {
        const int k = fish(distractor);
        // A failed check leaves only this helper and not the calling test, which then goes on
        // without the tap.
        ASSERT_GE(k, 0);
        tap(game->fishWorldPoint(k));
    }
    bool fileExists(const std::string& name) const {
        return engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() + name);
    }
    void writeStage(const std::string& id, const std::string& body) {
        const std::string dir = tempDir() + "June/G36GoFishing/";
        // The folder has to exist first: an output stream does not create one, and its failure to
        // open would pass unnoticed here.
        engine::FileUtils::getInstance()->createDirectory(dir);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when the next start() reads it.
        std::ofstream(dir + "stage" + id + ".plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body << "</dict></plist>";
    }
    // Counts are not derived from the lists, which lets a test write a file whose count and list
    // disagree. Text goes in without escaping, so it must hold no XML signs.
    static std::string keys(const char* combo, int answers, const char* answerArr, int errors, const char* errorArr,
                            int ques) {
        auto kv = [](const char* k, const std::string& v) { return "<key>" + std::string(k) + "</key><string>" + v + "</string>"; };
        return kv("comboType", combo) + kv("answerCount", std::to_string(answers)) + kv("answerArr", answerArr) +
               kv("errorCount", std::to_string(errors)) + kv("errorArr", errorArr) + kv("quesCount", std::to_string(ques));
    }
};

// Only the shapes tell the right fish: every fish of a demo stage, right or not, has one colour.
TEST_F(G36Test, TheRightFishOfAStageAreNotTellableByColour) {
    for (const std::string id : {"1", "2", "3", "4"}) {
        const g36::StageFile file = g36::readStageFile(
            engine::FileUtils::getInstance()->getValueMapFromFile("June/G36GoFishing/stage" + id + ".plist"));
        ASSERT_EQ(file.fault, "") << id;
        std::vector<std::string> pictures;
        for (const auto* list : {&file.answers, &file.errors})
            for (const std::string& name : *list) pictures.push_back("June/G36GoFishing/g36_p1_fish_" + name + ".png");
        // One ground colour over all right and wrong fish together; a second one could give the
        // answer away.
        EXPECT_EQ(picturecolours::groundColours(pictures).size(), 1u) << "stage " << id;
    }
}

TEST_F(G36Test, TwoRightTapsSolveAStageAndOneWrongTapFailsIt) {
    // The same stage three times makes the round independent of the stage order.
    start("1_1_1");
    ASSERT_TRUE(game->isTouchOn()) << "a stage starts at once";
    EXPECT_EQ(game->getFishes().size(), 6u);
    EXPECT_EQ(game->getRemainingCount(), 2);
    tapFish(false);
    tapFish(false);
    // Stage 1 asks for two of its right fish, so two taps are enough and the rest stay untapped.
    EXPECT_FALSE(game->isTouchOn()) << "solved: the third right fish cannot be tapped";
    EXPECT_EQ(game->getSolvedCount(), 1);
    advance(2.1);
    EXPECT_EQ(game->getStageIndex(), 1);
    ASSERT_TRUE(game->isTouchOn());

    // One right tap first: a stage half solved still fails on a single wrong one and adds nothing
    // to the solved count.
    tapFish(false);
    tapFish(true);
    EXPECT_FALSE(game->isTouchOn());
    EXPECT_EQ(effectCount("sound_game_answerwrong.mp3"), 1);
    EXPECT_NE(testsupport::findByName(game, "wrongBadge"), nullptr);
    // The screenshot is there after about 1 s, while the failed stage is still shown. The 4 s that
    // follow bring the wait to 5.1 s, past the change of stage.
    advance(1.1);
    EXPECT_TRUE(fileExists("ScreenShot2.png")) << "the screenshot of stage 2";
    advance(4.0);
    EXPECT_EQ(game->getStageIndex(), 2);
    EXPECT_EQ(game->getSolvedCount(), 1);

    tapFish(false);
    tapFish(false);
    advance(2.1);
    ASSERT_TRUE(game->isSettled());
    // Two of three stages solved give 80.
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 3) << "two solved stages and the round's end";
}

TEST_F(G36Test, ATapCountsOnlyWhenItBeginsAndEndsOnTheSameFish) {
    start("1_1_1");
    const int a = fish(false), b = fish(true);
    touchBegin(0, game->fishWorldPoint(a));
    // Pressed on the right fish and released on a wrong one: neither is tapped, so the stage does
    // not fail either.
    touchEnd(0, game->fishWorldPoint(b));
    touchBegin(0, game->fishWorldPoint(a));
    touchEnd(0, game->fishWorldPoint(a) + Vec2(0.f, 150.f));
    EXPECT_EQ(game->getRemainingCount(), 2);
    // The first finger rests on an empty spot and still blocks the second, which is on a right
    // fish.
    touchBegin(0, Vec2(3.f, 3.f));
    touchBegin(1, game->fishWorldPoint(a));
    touchEnd(1, game->fishWorldPoint(a));
    EXPECT_EQ(game->getRemainingCount(), 2) << "a second finger is refused";
    // The first finger must be lifted, or the next tap would be refused as well.
    touchEnd(0, Vec2(3.f, 3.f));
    tap(game->fishWorldPoint(a));
    EXPECT_EQ(game->getRemainingCount(), 1);
    tap(game->fishWorldPoint(a));
    EXPECT_EQ(game->getRemainingCount(), 1) << "a tapped fish is done";
    EXPECT_EQ(effectCount("sound_game_answercorrect.mp3"), 1);
}

TEST_F(G36Test, ThreeFailedStagesScoreNothingWithScreenshotsOneToThree) {
    // Three different stages, so the outcome does not hang on one file.
    start("2_3_4");
    for (int stage = 0; stage < 3; ++stage) {
        tapFish(true);
        advance(5.1);
    }
    ASSERT_TRUE(game->isSettled());
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_EQ(effectCount("g44_voice_cheer.mp3"), 4);
    // Screenshots are numbered by the stage's place in the round, from 1, and not by the stage
    // file's number.
    for (const char* shot : {"ScreenShot1.png", "ScreenShot2.png", "ScreenShot3.png"}) EXPECT_TRUE(fileExists(shot)) << shot;
}

TEST_F(G36Test, DataFaultsEndTheRoundWithTheScoreSoFar) {
    // The file itself is within the limits. Only when \"nofish\" has no picture is one right fish
    // left for the two to be tapped, and the stage cannot be played.
    writeStage("90", keys("circle,square", 2, "circle_square,nofish", 1, "circle_star", 2));
    // 3 right and 5 wrong fish make 8 for 7 slots.
    writeStage("91", keys("circle,square", 3, "circle_square,circle_square,circle_square", 5,
                          "a,b,c,d,e", 1));
    // One name where the count says three.
    writeStage("92", keys("circle,square", 3, "circle_square", 1, "circle_star", 1));
    struct Case {
        const char* ids;
        const char* logged;
    } cases[] = {
        {"1_2", "names 2 stage files for 3 stages"},
        {"90_90_90", "\"nofish\" cannot be loaded; that fish is left out"},
        {"91_91_91", "8 fish for 7 slots"},
        {"92_92_92", "\"answerArr\" is shorter than \"answerCount\" 3"},
        {"99_99_99", "the stage file has no \"comboType\""},
    };
    for (const Case& c : cases) {
        // The log must be empty for each case, or the line of an earlier one would satisfy the
        // check.
        clearLog();
        recorder->clear();
        start(c.ids);
        step(1);
        EXPECT_TRUE(game->isEndingForDataFault()) << c.ids;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.ids;
        EXPECT_TRUE(logContains(c.logged)) << c.ids;
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.ids;
        game->removeFromParent();
    }
}

TEST_F(G36Test, AFaultInALaterStageKeepsTheStagesSolved) {
    // With a single shape the stage cannot be played. The round still begins, because the fault
    // ends it only when this stage's turn comes.
    writeStage("93", keys("circle", 1, "circle_square", 1, "circle_star", 1));
    start("3_3_93");
    ASSERT_FALSE(game->isSettled()) << "the shuffle put the bad file first";
    tapFish(false);
    advance(2.1);
    // Waits for the condition, for 5 s at most, instead of a fixed time.
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 5.0));
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
}

// A fish of a picture too small to see or touch is left out like a missing one; with too few left
// the stage cannot play.
TEST_F(G36Test, FishTooSmallToSeeAreLeftOut) {
    std::vector<std::string> fish;
    for (const char* name : {"circle_square", "circle_star", "circle_triangle", "heart_circle", "heart_star",
                             "square_circle", "square_heart", "square_star", "square_triangle", "star_square",
                             "triangle_heart", "triangle_square", "triangle_star"})
        fish.push_back(std::string("June/G36GoFishing/g36_p1_fish_") + name + ".png");
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    // Shrunk pictures still load, unlike missing ones, so it is the size check that has to leave
    // these fish out.
    content.apply(Damage::Shrunk, fish);
    start("1_2_3");
    step(1);
    EXPECT_TRUE(game->isEndingForDataFault());
    EXPECT_TRUE(logContains("is 1 x 1, smaller than the 60 x 60 it is used at; that fish is left out"));
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
}

}  // namespace
