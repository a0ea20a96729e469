/*
 * Checks the data side of the second cake game: which stage files are accepted, how pieces are
 * marked right, which of them come onto the table of four, and what is read from a stage record's
 * keys. The tests start from the sound map that stageFile builds, change one thing and pass it to
 * readStage, which fills a stage or gives its reason for refusing. keepRightsOnTable is tested
 * apart from the files, on lists of pieces already in a shuffled order.
 */
#include <gtest/gtest.h>

#include "games/placing/CakeMania2/CakeMania2Data.h"
#include "support/Harness.h"

namespace {

class CakeMania2DataTest : public testsupport::EngineTest {};

/// A stage file with `pieces` entries, the first `rights` of them right.
engine::ValueMap stageFile(int pieces, int rights, engine::Value count = engine::Value("2")) {
    // The pieces are named p0, p1 and so on in file order, which lets a test tell whether reading
    // kept that order.
    engine::ValueVector entries;
    for (int i = 0; i < pieces; ++i)
        entries.push_back(
            engine::Value(engine::ValueMap{{"isAnswer", engine::Value(i < rights ? "1" : "0")},
                                           {"puzImage", engine::Value("p" + std::to_string(i))}}));
    return {
        {"answerCount", count}, {"questionImage", engine::Value("q")}, {"answerArr", engine::Value(entries)}};
}

TEST_F(CakeMania2DataTest, StageFilesWithoutFourPiecesOrWithACountBeyondTheTableAreRefused) {
    engine::ValueMap noName = stageFile(4, 2);
    // The entry without a picture is marked right, so the file has three right pieces for a count
    // of 2 and only the missing picture can be the cause of the refusal.
    noName["answerArr"].asValueVector()[3] =
        engine::Value(engine::ValueMap{{"isAnswer", engine::Value("1")}});
    engine::ValueMap noQuestion = stageFile(4, 2);
    noQuestion.erase("questionImage");
    engine::ValueMap noList = stageFile(4, 2);
    // A string in place of the list is treated as a list of no pieces, so the reason speaks of 0
    // pieces.
    noList["answerArr"] = engine::Value("p0");
    struct Case {
        const char* what;
        engine::ValueMap file;
        bool playable;
        // The count has two limits: the four pieces of the table, which 5 exceeds, and the right
        // pieces of the file, which 2 exceeds when only one is right. A missing count reads as 0
        // and is accepted.
        int answerCount;
        const char* reason;
    } cases[] = {
        {"four pieces", stageFile(4, 2), true, 2, ""},
        {"six pieces, two off the table", stageFile(6, 2), true, 2, ""},
        {"a count as a number", stageFile(4, 3, engine::Value(3)), true, 3, ""},
        {"no count judges at the first tap", stageFile(4, 1, engine::Value()), true, 0, ""},
        {"three pieces", stageFile(3, 2), false, 0, "holds 3 pieces"},
        {"no list", noList, false, 0, "holds 0 pieces"},
        {"a count of five", stageFile(4, 2, engine::Value("5")), false, 0, "exceeds the 4 pieces"},
        {"a count above its right pieces", stageFile(5, 1, engine::Value("2")), false, 0,
         "asks for more than its 1 right pieces"},
        {"an entry without its picture", noName, false, 0, "no \"puzImage\""},
        {"no question", noQuestion, false, 0, "lacks \"questionImage\""},
        {"no file", engine::ValueMap(), false, 0, "lacks"},
    };
    for (const Case& c : cases) {
        cakemania2::Stage stage;
        std::string why;
        EXPECT_EQ(cakemania2::readStage(c.file, stage, why), c.playable) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // The counts in the refused rows are fillers and are not compared.
        if (c.playable) {
            EXPECT_EQ(stage.answerCount, c.answerCount) << c.what;
        }
    }
}

TEST_F(CakeMania2DataTest, TheTableHoldsEveryRightPieceItHasRoomFor) {
    // Right pieces beyond the fourth position take the places of wrong ones, from the left. With
    // right pieces at 1, 4 and 5, the last two go to positions 0 and 2, and the table reads right,
    // right, right, wrong. When all four places already hold right pieces, a fifth stays off the
    // table; when no right piece is left over, nothing moves.
    struct Case {
        std::vector<bool> rights;  // the shuffled pieces
        std::vector<bool> table;   // the four that come onto the table
    } cases[] = {
        {{false, false, false, false, true}, {true, false, false, false}},
        {{false, true, false, false, true, true}, {true, true, true, false}},
        {{true, true, true, true, true, false}, {true, true, true, true}},
        {{false, true, false, true}, {false, true, false, true}},
        {{true, false, false, true, false, false}, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        std::vector<cakemania2::Piece> pieces;
        for (size_t i = 0; i < c.rights.size(); ++i) pieces.push_back({"p" + std::to_string(i), c.rights[i]});
        cakemania2::keepRightsOnTable(pieces);
        std::vector<bool> table;
        for (size_t i = 0; i < 4; ++i) table.push_back(pieces[i].isRight);
        EXPECT_EQ(table, c.table) << ::testing::PrintToString(c.rights);
        // Pieces change places but none is dropped or added, so those off the table stay in the
        // list.
        ASSERT_EQ(pieces.size(), c.rights.size());
    }
}

TEST_F(CakeMania2DataTest, AnyNonZeroAnswerMarksARightPiece) {
    // The map asks for two right pieces and has none yet; the marks "1" and "7" below supply
    // exactly two. With fewer non-zero marks readStage would refuse the file before the marks
    // could be checked.
    engine::ValueMap file = stageFile(4, 0);
    const char* marks[] = {"1", "0", "7", "x"};
    for (int i = 0; i < 4; ++i)
        file["answerArr"].asValueVector()[static_cast<size_t>(i)].asValueMap()["isAnswer"] =
            engine::Value(marks[i]);
    cakemania2::Stage stage;
    std::string why;
    ASSERT_TRUE(cakemania2::readStage(file, stage, why)) << why;
    std::vector<bool> rights;
    for (const cakemania2::Piece& piece : stage.pieces) rights.push_back(piece.isRight);
    // A mark that is no number, such as "x", reads as 0 and so as wrong.
    EXPECT_EQ(rights, (std::vector<bool>{true, false, true, false}));
    // Reading keeps the file's order.
    EXPECT_EQ(stage.pieces[2].image, "p2");
}

TEST_F(CakeMania2DataTest, StageKeysReadIdsPictureSetAndTeachingButNoStageCount) {
    // The keys hold no "StageNum", and reading must manage without it.
    cakemania2::StageKeys keys =
        cakemania2::readStageKeys({{"GQuestIdx", "3_1_12"}, {"RId", "2"}, {"Teach", "1"}});
    EXPECT_EQ(keys.stageIds, (std::vector<int>{3, 1, 12}));
    EXPECT_EQ(keys.picSetId, 2);
    EXPECT_TRUE(keys.teach);
    keys = cakemania2::readStageKeys({{"GQuestIdx", ""}, {"RId", "1"}, {"Teach", "0"}});
    EXPECT_EQ(keys.stageIds, (std::vector<int>{0}));
    EXPECT_FALSE(keys.teach);
}

}  // namespace
