/*
 * Checks the helpers that the quiz games share: reading stage numbers, drawing distinct values and
 * finding the words that belong to a voice file. The draw runs over a fixed set of seeds, so a
 * failure can be repeated. The words are read from small text files written into the test's own
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>

#include "BaseLayer.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "games/quiz/QuizFrame/QuizFrame.h"
#include "support/Harness.h"

namespace {

class QuizFrameTest : public testsupport::EngineTest {};

TEST_F(QuizFrameTest, StageKeysReadLeadingNumbersAndLogAMissingKey) {
    // Leading blanks are skipped and trailing letters dropped, so " 3" gives 3 and "12abc" gives
    // 12; text without a number gives 0.
    std::map<std::string, std::string> stage = {
        {"GTpIdx", "4"}, {"RId", "12abc"}, {"Teach", "abc"}, {"StageNum", " 3"}};
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"GTpIdx", 4}, {"RId", 12}, {"Teach", 0}, {"StageNum", 3}};
    for (const Case& c : cases) EXPECT_EQ(BaseLayer::stageInt(stage, c.key, "quiz"), c.value) << c.key;
    EXPECT_FALSE(logContains("\"GTpIdx\""));
    EXPECT_EQ(BaseLayer::stageInt(stage, "GQuestIdx", "quiz"), 0);
    EXPECT_TRUE(logContains("quiz: the stage has no \"GQuestIdx\""));
}

TEST_F(QuizFrameTest, TheDistinctDrawTakesThreeValuesOrAllThereAre) {
    struct Case {
        int n;
        std::vector<int> before;
        std::size_t size;
    } cases[] = {{24, {}, 3}, {36, {}, 3}, {2, {}, 2}, {1, {}, 1}, {3, {}, 3}, {5, {4}, 4}, {0, {}, 0}};
    // Values already in the list stay and count as taken: with n = 5 and 4 in the list, three more
    // come from 1, 2, 3 and 5, which makes four.
    for (const Case& c : cases) {
        for (int seed = 0; seed < 20; ++seed) {
            engine::random::seedC(static_cast<unsigned>(seed));
            std::vector<int> list = c.before;
            quizframe::distinctDraw(list, c.n);
            ASSERT_EQ(list.size(), c.size) << "n " << c.n;
            std::set<int> distinct(list.begin(), list.end());
            EXPECT_EQ(distinct.size(), list.size()) << "n " << c.n;
            for (int v : list) {
                EXPECT_GE(v, 1);
                EXPECT_LE(v, c.n);
            }
        }
    }
}

TEST_F(QuizFrameTest, AVoiceSaysTheWordsWrittenBesideIt) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({tempDir()});
    files->createDirectory(tempDir() + "audio/");
    // The dot in this folder's name must not be taken for the start of a file extension when the
    // voice has none.
    files->createDirectory(tempDir() + "audio.v2/");
    std::ofstream(tempDir() + "audio/ask_1.txt") << "  Which is the biggest?\n";
    std::ofstream(tempDir() + "audio/blank.txt") << " \n\t";
    std::ofstream(tempDir() + "audio.v2/plain.txt") << "beside";
    files->purgeCachedEntries();
    struct Case {
        const char* voice;
        const char* words;
    } cases[] = {
        {"audio/ask_1.mp3", "Which is the biggest?"},
        {"audio/ask_1", "Which is the biggest?"},
        {"audio/ask_2.mp3", ""},
        {"audio/blank.mp3", ""},
        {"audio.v2/plain", "beside"},
    };
    for (const Case& c : cases) EXPECT_EQ(quizframe::spokenWords(c.voice), c.words) << c.voice;
}

}  // namespace
