/*
 * Checks the rules behind the word-card game without building a layer: reading question files and
 * stage keys, drawing slots, choosing the pairs that stay in play and placing cards. Small
 * in-memory maps stand in for the plist files, and faults come back as text, with an empty string
 * for good input. The calls follow the data's own path, from a file through readPairs to
 * pairsInPlay, then to slots and positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "games/quiz/English/EnglishData.h"

namespace {

engine::ValueVector strings(std::initializer_list<const char*> items) {
    engine::ValueVector list;
    for (const char* item : items) list.emplace_back(item);
    return list;
}

// With wordMusic left at -1 the four lists have n entries each; a value of 0 or more sets the
// length of the last list alone. So pairFile(4, 3) gives 4 pictures, words and voices but 3 word
// voices, which is how the unequal-length fault is reached.
engine::ValueMap pairFile(int n, int wordMusic = -1) {
    engine::ValueVector pictures, words, voices, wordVoices;
    for (int i = 0; i < n; ++i) {
        pictures.emplace_back("p" + std::to_string(i) + ".png");
        words.emplace_back("w" + std::to_string(i) + ".png");
        voices.emplace_back("v" + std::to_string(i));
    }
    for (int i = 0; i < (wordMusic < 0 ? n : wordMusic); ++i) wordVoices.emplace_back("x" + std::to_string(i));
    return {{"picture", engine::Value(pictures)},
            {"word", engine::Value(words)},
            {"picMusic", engine::Value(voices)},
            {"wordMusic", engine::Value(wordVoices)}};
}

TEST(EnglishData, QuestionFilesAndTheirFaults) {
    struct Case {
        engine::ValueMap file;
        int set;
        const char* fault;
    } cases[] = {
        {pairFile(3), 1, ""},
        {pairFile(4), 1, ""},
        {pairFile(6), 1, ""},
        {pairFile(7), 2, ""},
        {pairFile(6), 2, ""},
        {pairFile(5), 1, "5 pairs: set 1 deals 3, 4 or 6"},
        {pairFile(5), 2, "5 pairs: set 2 deals 6"},
        {pairFile(0), 1, "no pairs"},
        {pairFile(4, 3), 1, "lists of different lengths"},
        {{{"picture", engine::Value(strings({"a.png"}))}}, 1, "no list \"word\""},
        {{}, 2, "no list \"picture\""},
    };
    // An empty expected fault is compared exactly, so a good file may report nothing at all.
    // Otherwise the expected text need only occur somewhere in the fault, which leaves room for
    // surrounding words.
    for (const Case& c : cases) {
        english::Pairs pairs = english::readPairs(c.file, c.set);
        if (*c.fault)
            EXPECT_NE(pairs.fault.find(c.fault), std::string::npos) << pairs.fault;
        else
            EXPECT_EQ(pairs.fault, "");
    }
    EXPECT_EQ(english::pairsInPlay(english::readPairs(pairFile(7), 2), 2), 6);
    EXPECT_EQ(english::pairsInPlay(english::readPairs(pairFile(4), 1), 1), 4);
    EXPECT_EQ(english::questionFile("March", 2), "March/English/list/1_2.plist");
}

TEST(EnglishData, StageKeysOutsideTheTwoSetsAreAFault) {
    EXPECT_EQ(english::readStageKeys({{"GQuestIdx", "2"}, {"GTpIdx", "3"}}).fault, "");
    for (const char* set : {"0", "3", "x"})
        EXPECT_NE(english::readStageKeys({{"GQuestIdx", set}}).fault, "") << set;
}

// The generator yields 15, 30, 45 and so on, keeping its state in n by reference. Comparing the
// sorted draw with 0 to 7 proves that each slot occurs once without fixing the order drawn.
TEST(EnglishData, TheSlotDrawIsAPermutationEvenOfAStuckGenerator) {
    long n = 0;
    std::vector<int> order = english::slotOrder(8, [&n] { return (n += 5) * 3; });
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(8);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
    // A generator that repeats one number still ends, the missing slots in order.
    EXPECT_EQ(english::slotOrder(4, [] { return 2L; }), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_TRUE(english::slotOrder(0, [] { return 1L; }).empty());
}

TEST(EnglishData, SlotsCutsAndCardPlaces) {
    struct Slot {
        int pairs, slot;
        engine::Vec2 at;
    } slots[] = {
        {3, 0, {270, 200}}, {3, 5, {770, 400}}, {4, 3, {900, 200}}, {4, 4, {150, 400}},
        {6, 0, {150, 100}}, {6, 7, {900, 300}}, {6, 11, {900, 500}}, {5, 2, {0, 0}},
    };
    // The expected places form a grid with steps of 250 across and 200 up. For 6 pairs, slot 7 is
    // column 3 of row 1 in rows of four: 150 + 3 * 250 = 900 and 100 + 200 = 300. A count without
    // a grid, such as 5, gives the zero point.
    for (const Slot& s : slots) EXPECT_EQ(english::slotPosition(s.pairs, s.slot), s.at) << s.pairs << "/" << s.slot;
    // The second argument is where a cut of two neighbours starts: 0 drops pairs 0 and 1, 5 drops
    // 5 and 6. With six pairs nothing is cut, whatever the start.
    EXPECT_EQ(english::keptPairs(8, 0), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(english::keptPairs(8, 5), (std::vector<int>{0, 1, 2, 3, 4, 7}));
    EXPECT_EQ(english::keptPairs(6, 3), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Picture tags count from 50 and word tags from 100, with words placed after the pictures: 52
    // gives 2, and 101 with four pairs gives 4 + 1 = 5.
    EXPECT_EQ(english::cardPosition(52, 4), 2);
    EXPECT_EQ(english::cardPosition(101, 4), 5);
}

}  // namespace
