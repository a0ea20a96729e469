/*
 * Checks the Alignment rules that need no scene: which question files are accepted, which words
 * stand above the grid at each step of the spoken question, and how rows and columns become tags,
 * positions, pictures and file names. Each test runs a table of cases through the alignment
 * functions, with AlignmentQuestion carrying a question from the reader to the words.
 */
#include <gtest/gtest.h>

#include "games/quiz/Alignment/AlignmentData.h"

namespace {

// The key is spelled "colum", and the reader looks for exactly that. Cases with a missing key or
// text values build their map by hand.
engine::ValueMap question(int category, int nums, int row, int colum) {
    return {{"category", engine::Value(category)},
            {"nums", engine::Value(nums)},
            {"row", engine::Value(row)},
            {"colum", engine::Value(colum)}};
}

TEST(AlignmentData, QuestionFilesOutsideTheGridAreFaults) {
    // The limit for the row is the question's own "nums": row 3 passes with three rows and fails
    // with two. The column may run from 1 to 6 whatever "nums" is.
    struct Case {
        const char* name;
        engine::ValueMap file;
        bool ok;
        const char* why;
    } cases[] = {
        {"row first, one row", question(1, 1, 1, 6), true, ""},
        {"column first, three rows", question(2, 3, 3, 1), true, ""},
        {"category 3", question(3, 2, 1, 1), false, "category 3"},
        {"category 0", question(0, 2, 1, 1), false, "category 0"},
        {"no rows", question(1, 0, 1, 1), false, "\"nums\" 0"},
        {"four rows, past the block pictures", question(1, 4, 1, 1), false, "\"nums\" 4"},
        {"row 0", question(1, 2, 0, 1), false, "outside the grid"},
        {"row below the grid", question(1, 2, 3, 1), false, "outside the grid"},
        {"column 7", question(2, 2, 1, 7), false, "outside the grid"},
        {"column 0", question(2, 2, 1, 0), false, "outside the grid"},
        {"no column",
         {{"category", engine::Value(1)}, {"nums", engine::Value(1)}, {"row", engine::Value(1)}},
         false,
         "no \"colum\""},
        {"empty file", {}, false, "no \"category\""},
        {"text numbers",
         {{"category", engine::Value("2")},
          {"nums", engine::Value("2")},
          {"row", engine::Value("2")},
          {"colum", engine::Value("5")}},
         true,
         ""},
    };
    for (const Case& c : cases) {
        AlignmentQuestion q;
        std::string why;
        EXPECT_EQ(alignment::readQuestion(c.file, q, why), c.ok) << c.name;
        if (!c.ok) {
            // A part of the reason is enough, so the message may say more than the table does.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
}

TEST(AlignmentData, TheAskedWordsFollowTheVoices) {
    struct Case {
        int category, row, colum, step;
        const char* words;
    } cases[] = {
        {1, 2, 5, 0, ""},
        {1, 2, 5, 1, "Row"},
        {1, 2, 5, 2, "Row 2"},
        {1, 2, 5, 3, "Row 2, column"},
        {1, 2, 5, 4, "Row 2, column 5"},
        {1, 2, 5, 5, "Row 2, column 5"},
        {2, 3, 6, 1, "Column"},
        {2, 3, 6, 3, "Column 6, row"},
        {2, 3, 6, 4, "Column 6, row 3"},
    };
    // The step is the number of voices already spoken. Four of them bring words; the fifth adds
    // none, so step 5 reads like step 4.
    for (const Case& c : cases) {
        AlignmentQuestion q;
        q.category = c.category, q.nums = 3, q.row = c.row, q.colum = c.colum;
        EXPECT_EQ(alignment::askedWords(q, c.step), c.words) << c.category << " step " << c.step;
    }
}

TEST(AlignmentData, GridTagsPlacesAndScores) {
    struct Block {
        int row, column, tag;
        float x, y;
    } blocks[] = {
        {1, 1, 1, 350.f, 425.f}, {1, 6, 6, 925.f, 425.f}, {2, 3, 9, 580.f, 249.f}, {3, 6, 18, 925.f, 73.f}};
    // Tags count from 1 along rows of six: row 2, column 3 is 6 + 3 = 9. Positions and pictures
    // take the index from 0, so 8 gives x 350 + 2 * 115 = 580 and y 425 - 176 = 249.
    for (const Block& b : blocks) {
        EXPECT_EQ(alignment::blockTag(b.row, b.column), b.tag);
        engine::Vec2 at = alignment::blockPosition(b.tag - 1);
        EXPECT_FLOAT_EQ(at.x, b.x);
        EXPECT_FLOAT_EQ(at.y, b.y);
        EXPECT_EQ(alignment::blockPicture(b.tag - 1), b.row);
    }
    EXPECT_EQ(alignment::bankSize(1), 24);
    EXPECT_EQ(alignment::bankSize(2), 36);
    // An unknown set has an empty bank, so there is no number to draw from it.
    EXPECT_EQ(alignment::bankSize(3), 0);
    EXPECT_EQ(alignment::bankSize(0), 0);
    EXPECT_EQ(alignment::questionFile(2, 36), "plist/2_36.plist");
}

}  // namespace
