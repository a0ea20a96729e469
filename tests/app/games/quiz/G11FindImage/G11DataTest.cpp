/*
 * Checks the tables and the random draw behind the picture, clock and shape questions without
 * building a layer. countsFor turns a play type and question index into the numbers of items and
 * answers, and drawQuestion fills a question to those numbers. The fixed tables are compared row
 * by row, while the draw is repeated at different clock times and judged by rules that must hold
 * for whatever it picks. Combinations outside the table must be refused before anything is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Random.h"
#include "games/quiz/G11FindImage/G11Data.h"
#include "support/Harness.h"

namespace {

bool has(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Gives the draw test an engine with a clock it can move; the table tests need neither and use
// plain TEST.
class G11DataTest : public testsupport::EngineTest {};

TEST(G11Data, CountsFollowThePlayTypeAndQuestionIndex) {
    struct Case {
        int playType, questIdx;
        bool teaching, known;
        int items, answers;
    } cases[] = {
        {1, 1, false, true, 5, 1},
        {1, 2, false, true, 10, 3},
        {2, 1, false, true, 5, 1},
        {3, 2, false, true, 10, 3},
        {4, 1, false, true, 3, 1},
        {5, 4, false, true, 3, 1},
        {4, 2, false, true, 6, 2},
        {5, 5, false, true, 6, 2},
        {4, 3, false, true, 8, 4},
        {4, 6, false, true, 8, 4},
        {4, 2, true, true, 1, 1},
        {5, 6, true, true, 1, 1},
        {6, 1, false, true, 6, 2},
        {6, 2, false, true, 12, 3},
        // Outside the table: a data fault for the layer.
        {1, 3, false, false, 0, 0},
        {3, 0, false, false, 0, 0},
        {4, 0, false, false, 0, 0},
        {4, 7, true, false, 0, 0},
        {6, 3, false, false, 0, 0},
        {0, 1, false, false, 0, 0},
        {7, 1, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.playType << " quest " << c.questIdx << " teach " << c.teaching);
        G11Counts counts;
        ASSERT_EQ(g11::countsFor(c.playType, c.questIdx, c.teaching, counts), c.known);
        // A refused combination has no counts to compare, so the remaining checks apply to known
        // ones only.
        if (!c.known) continue;
        EXPECT_EQ(counts.items, c.items);
        EXPECT_EQ(counts.answers, c.answers);
        if (c.playType <= 5) {
            EXPECT_EQ(static_cast<int>(counts.answerSlots.size()), c.answers);
        }
        // There must be at least as many places as items, since each item of a question takes a
        // slot of its own.
        EXPECT_GE(static_cast<int>(g11::itemSlots(c.playType).size()), c.items);
    }
}

TEST(G11Data, ClockTableHandsAndDigitalText) {
    struct Case {
        int index;
        float hourTurn, minuteTurn;
        const char* text;
    } cases[] = {
        {0, -60.f, -90.f, "01 00"},   {11, 270.f, -90.f, "12 00"}, {12, -45.f, 90.f, "01 30"},
        {23, 285.f, 90.f, "12 30"},   {24, -50.f, 30.f, "01 20"},  {25, 145.f, 210.f, "07 50"},
        {26, 182.5f, -60.f, "09 05"}, {27, 247.5f, 0.f, "11 15"},
    };
    // The hand art lies at 90 degrees when unrotated, so 90 is taken off each clock angle. At 7:50
    // the hour hand stands at 7 * 30 + 50 / 2 = 235, giving 145, and the minute hand at 50 * 6 =
    // 300, giving 210. Twelve counts as 12, not 0, hence 270 and not -90 for 12:00.
    for (const Case& c : cases) {
        const G11ClockTime& t = G11ClockTimes[c.index];
        EXPECT_FLOAT_EQ(g11::hourHandRotation(t), c.hourTurn) << c.index;
        EXPECT_FLOAT_EQ(g11::minuteHandRotation(t), c.minuteTurn) << c.index;
        EXPECT_EQ(g11::clockText(t), c.text) << c.index;
    }
}

// Each play type starts three sets after the one before: 3 * (type - 1) + index - 1. Type 3 with
// index 3 gives 6 + 2 = 8, and index 4 of type 1 gives 3, where type 2 begins.
TEST(G11Data, PictureSetsRunOnIntoTheNextPlayType) {
    EXPECT_EQ(g11::pictureSet(1, 1), 0);
    EXPECT_EQ(g11::pictureSet(1, 4), 3);
    EXPECT_EQ(g11::pictureSet(3, 3), 8);
}

TEST_F(G11DataTest, DrawnQuestionsHoldDistinctItemsAndTheirAnswers) {
    struct Case {
        int playType, questIdx;
        bool teaching;
    } cases[] = {{1, 1, false}, {1, 2, false}, {2, 2, false}, {3, 1, false}, {4, 1, false}, {4, 3, false},
                 {5, 5, false}, {5, 6, false}, {4, 2, true},  {5, 4, true},  {6, 1, false}, {6, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.playType << " quest " << c.questIdx << " teach " << c.teaching);
        G11Counts counts;
        ASSERT_TRUE(g11::countsFor(c.playType, c.questIdx, c.teaching, counts));
        std::size_t slotCount = g11::itemSlots(c.playType).size();
        // Shuffles made within one second can repeat, so the clock moves on before each draw.
        // Twelve draws for each case sample different questions.
        for (int second = 0; second < 12; ++second) {
            clock().advance(1.0);
            G11Question q = g11::drawQuestion(c.playType, c.questIdx, c.teaching, counts);
            ASSERT_EQ(static_cast<int>(q.itemIds.size()), counts.items);
            ASSERT_EQ(static_cast<int>(q.slotOrder.size()), counts.items);
            ASSERT_EQ(static_cast<int>(q.answerIds.size()), counts.answers);
            // A set drops duplicates, so equal sizes prove that no item, and on the next line no
            // slot, was used twice.
            EXPECT_EQ(std::set<int>(q.itemIds.begin(), q.itemIds.end()).size(), q.itemIds.size());
            EXPECT_EQ(std::set<int>(q.slotOrder.begin(), q.slotOrder.end()).size(), q.slotOrder.size());
            for (int slot : q.slotOrder) EXPECT_LT(static_cast<std::size_t>(slot), slotCount);
            for (int id : q.answerIds) EXPECT_TRUE(has(q.itemIds, id)) << id;
            if (c.playType <= 3) {
                // For these types the item ids and slots start as the same list, and both are
                // shuffled alike, so the item with id n ends up in slot n.
                EXPECT_EQ(q.slotOrder, q.itemIds) << "equal lists shuffled in one second";
            }
            if (c.teaching) {
                // The single teaching clock has a fixed place, slot 6, instead of a drawn one.
                EXPECT_EQ(q.slotOrder, std::vector<int>{6});
            }
            if (c.playType == 4 || c.playType == 5) {
                ASSERT_EQ(q.clockTimeIdx.size(), q.itemIds.size());
                EXPECT_EQ(std::set<int>(q.clockTimeIdx.begin(), q.clockTimeIdx.end()).size(),
                          q.clockTimeIdx.size());
                // The question index decides whether whole or half hours are asked for. Each
                // answer must be of that kind and no other item may be, or a child could tap a
                // fitting clock and be marked wrong. Times such as 1:20 are neither, so they can
                // only be fillers. The exact float comparison works because 0 and 30 are
                // represented exactly.
                bool wholeAsked = g11::asksWholeHours(c.questIdx);
                for (std::size_t i = 0; i < q.itemIds.size(); ++i) {
                    const G11ClockTime& t = G11ClockTimes[q.clockTimeIdx[i]];
                    bool asked = has(q.answerIds, q.itemIds[i]);
                    bool whole = t.minute == 0.f;
                    bool half = t.minute == 30.f;
                    if (asked)
                        EXPECT_TRUE(wholeAsked ? whole : half) << "answer " << q.clockTimeIdx[i];
                    else
                        EXPECT_FALSE(wholeAsked ? whole : half) << "other " << q.clockTimeIdx[i];
                }
            }
            if (c.playType == 6) {
                // An item id holds its shape in the tens and a digit from 0 to 2 in the units, so
                // 42 belongs to shape 4. Index 1 draws from shapes 0 to 3 and index 2 from 0 to 5.
                int highest = c.questIdx == 1 ? 3 : 5;
                ASSERT_GE(q.askedShape, 0);
                ASSERT_LE(q.askedShape, highest);
                for (int id : q.itemIds) {
                    EXPECT_LE(id / 10, highest);
                    EXPECT_LE(id % 10, 2);
                    // The equality works both ways: an item of the asked shape must be listed as
                    // an answer, and an item of another shape must not be.
                    EXPECT_EQ(id / 10 == q.askedShape, has(q.answerIds, id)) << id;
                }
            }
        }
    }
}

}  // namespace
