/*
 * Tests the functions that read and check the data of the choice games, with no scene or layer
 * running. They cover the stage keys, the lists of a round file, file names and counts, the random
 * order and the score. A refused input returns false and leaves a reason in a string, which the
 * tests search for the name of the faulty key or value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "games/choice/ChoiceFrame/ChoiceData.h"

namespace {

using choice::RoundData;
using choice::StageKeys;

// A complete stage, so that a test can vary the play type or the teach text alone.
std::map<std::string, std::string> stage(int playType, const char* teach = "1") {
    return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"},
            {"Teach", teach}};
}

// Numbers are read as atoi reads them, so text without a number becomes 0. That passes for the
// teach flag, but as a play type 0 is refused, as the last case shows.
TEST(ChoiceData, StageKeysReadAsAtoiAndRefuseWhatCannotBePlayed) {
    StageKeys keys;
    std::string why;
    ASSERT_TRUE(choice::readStageKeys(stage(1), keys, why)) << why;
    EXPECT_EQ(keys.playType, 1);
    EXPECT_EQ(keys.questionIndex, 2);
    EXPECT_EQ(keys.stageCount, 3);
    EXPECT_EQ(keys.pictureSet, 1);
    EXPECT_TRUE(keys.teach);

    auto teachText = stage(2, "yes");
    ASSERT_TRUE(choice::readStageKeys(teachText, keys, why));
    EXPECT_FALSE(keys.teach) << "text that is no number reads 0";

    struct Case {
        const char* name;
        std::map<std::string, std::string> data;
        const char* why;
    } cases[] = {
        {"no play type", {{"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}}, "\"GTpIdx\""},
        {"no teach key", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}}, "\"Teach\""},
        {"play type 3", stage(3), "play type 3"},
        {"play type text", {{"GTpIdx", "x"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}},
         "play type 0"},
    };
    for (const Case& c : cases) {
        // Clears the reason of the case before, which could otherwise match.
        why.clear();
        EXPECT_FALSE(choice::readStageKeys(c.data, keys, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

// Puts the same two-entry list, 6 and 2, under each key given.
engine::ValueMap roundFile(std::initializer_list<const char*> keys) {
    engine::ValueMap file;
    for (const char* key : keys) file[key] = engine::Value(engine::ValueVector{engine::Value(6), engine::Value(2)});
    return file;
}

TEST(ChoiceData, RoundFilesNeedTheirFourListsAndEnoughEntries) {
    RoundData data;
    std::string why;
    ASSERT_TRUE(choice::readRoundData(roundFile({"animal", "pos", "answer", "untouch"}), data, why)) << why;
    EXPECT_EQ(data.animal, (std::vector<int>{6, 2}));
    EXPECT_TRUE(choice::checkRoundBasics(data, 1, why)) << why;
    // The second argument is a round index from 0, and round n shows n + 1 boards. Two answers are
    // enough for index 1 but one short for index 2.
    EXPECT_FALSE(choice::checkRoundBasics(data, 2, why)) << "two answers for three boards";

    EXPECT_FALSE(choice::readRoundData(roundFile({"animal", "pos", "answer"}), data, why));
    EXPECT_NE(why.find("\"untouch\""), std::string::npos) << why;
    engine::ValueMap notAList = roundFile({"animal", "pos", "answer", "untouch"});
    // The key is present but holds a plain number, which must be told apart from a missing key.
    notAList["pos"] = engine::Value(3);
    EXPECT_FALSE(choice::readRoundData(notAList, data, why));
    EXPECT_NE(why.find("not a list"), std::string::npos) << why;

    // "pos" needs two entries and "animal" at least one; each of the two rounds below lacks one of
    // these.
    RoundData shortPos;
    shortPos.animal = {6};
    shortPos.pos = {1};
    EXPECT_FALSE(choice::checkRoundBasics(shortPos, 1, why));
    RoundData noEggs;
    noEggs.pos = {0, 1};
    EXPECT_FALSE(choice::checkRoundBasics(noEggs, 1, why));
}

// With the last argument true the name has two numbers, otherwise three: type, round and file.
TEST(ChoiceData, RoundFileNamesAndCounts) {
    EXPECT_EQ(choice::roundFilePath("September", "MakeEggs/", 1, 1, 0, true), "September/MakeEggs/list/1_0.plist");
    EXPECT_EQ(choice::roundFilePath("May", "UpAndDown/", 2, 3, 1, false), "May/UpAndDown/list/2_3_1.plist");
    const int expected[2][3] = {{6, 6, 4}, {5, 5, 2}};
    for (int type = 1; type <= 2; ++type)
        for (int round = 1; round <= 3; ++round)
            EXPECT_EQ(choice::roundFileCount(type, round), expected[type - 1][round - 1]);
    // Types and rounds count from 1, and a pair outside the table has no files.
    EXPECT_EQ(choice::roundFileCount(1, 4), 0);
    EXPECT_EQ(choice::roundFileCount(3, 1), 0);
}

TEST(ChoiceData, DistinctDrawIsAPermutationAndBoundedBelowSix) {
    // A fixed seed makes the draws the same on each run.
    long state = 12345;
    auto next = [&state] {
        state = (state * 1103515245 + 12345) & 0x7fffffff;
        return state;
    };
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<int> order = choice::distinctDraw(6, 6, next);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
    // Asked for three values, the draw returns 0 to 2 although the range given is 6; larger draws
    // are passed over.
    std::vector<int> small = choice::distinctDraw(3, 6, next);
    std::sort(small.begin(), small.end());
    EXPECT_EQ(small, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(choice::distinctDraw(0, 6, next).empty());
    // A generator stuck on one value still ends once every value below n is taken.
    int calls = 0;
    // Repeats are dropped and first appearances keep their order, so 4, 4, 4, 1, 4, 0 begins the
    // result with 4, 1, 0.
    long stuck[] = {4, 4, 4, 1, 4, 0, 2, 3, 5};
    std::vector<int> fromStuck = choice::distinctDraw(6, 6, [&] { return stuck[calls++ % 9]; });
    EXPECT_EQ(fromStuck, (std::vector<int>{4, 1, 0, 2, 3, 5}));
}

// The first argument is the number of right answers before this one: 0 sets the score to 60, later
// ones add 20 to the score passed in.
TEST(ChoiceData, ScoreIsSixtyThenTwentyMore) {
    int score = 0;
    std::vector<int> seen;
    for (int right = 0; right < 3; ++right) {
        score = choice::scoreAfterRight(right, score);
        seen.push_back(score);
    }
    EXPECT_EQ(seen, (std::vector<int>{60, 80, 100}));
}

}  // namespace
