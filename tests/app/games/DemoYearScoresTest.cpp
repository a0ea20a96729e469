// Every stage of the demo year can be won with 100 and three stars by a child who makes no
// mistake: the stage table's rows read against each game's score table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "BaseLayer.h"
#include "UILayer/SettleAccountsLayer.h"
#include "engine/FileUtils.h"
#include "games/choice/ChoiceFrame/ChoiceData.h"
#include "games/physics/G03Maze/G03Data.h"
#include "games/picking/FlopWay/FlopWayData.h"

namespace {

struct Row {
    int playType = 0, rounds = 0;  // "GTpIdx", "StageNum"
};

// The score a play that answers every round right ends with, by game id.
using PerfectScore = std::function<int(const Row&)>;

// A round set that starts at 40 and gains 20 a right round.
int fortyAndTwenty(int rounds) {
    return 40 + 20 * rounds;
}
// 60 for the first right round, 20 more for each further one (the table of 0, 60, 80, 100).
int sixtyThenTwenty(int rounds) {
    int score = 0;
    for (int right = 0; right < rounds; ++right) score = choice::scoreAfterRight(right, score);
    return score;
}

const std::map<int, PerfectScore>& perfectScores() {
    static const std::map<int, PerfectScore> table = {
        // Three stages whatever the row says: 60, 80, 100.
        {1, [](const Row&) { return 100; }},
        {2, [](const Row&) { return 100; }},
        {5, [](const Row&) { return 100; }},
        {16, [](const Row&) { return 100; }},
        {38, [](const Row&) { return 100; }},
        {43, [](const Row&) { return 100; }},
        {44, [](const Row&) { return 100; }},
        // One maze a round, a star each.
        {3, [](const Row& r) { return g03::scoreForStars(r.rounds); }},
        // Every round won is 100 (three rounds with play type 1, else one).
        {6, [](const Row&) { return 100; }},
        {8,
         [](const Row& r) {
             int score = 0;
             for (int won = 1; won <= r.rounds; ++won) score = flopway::scoreAfterWin(won, score);
             return score;
         }},
        // Finished, cleared or watched to the end: always 100.
        {9, [](const Row&) { return 100; }},
        {10, [](const Row&) { return 100; }},
        {12, [](const Row&) { return 100; }},
        {13, [](const Row&) { return 100; }},
        {19, [](const Row&) { return 100; }},
        {20, [](const Row&) { return 100; }},
        {23, [](const Row&) { return 100; }},
        {33, [](const Row&) { return 100; }},
        {34, [](const Row&) { return 100; }},
        {35, [](const Row&) { return 100; }},
        {39, [](const Row&) { return 100; }},
        // Rounds of "StageNum", from 40.
        {11, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {15, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {17, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {21, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {22, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {28, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {29, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {31, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {32, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        {41, [](const Row& r) { return fortyAndTwenty(r.rounds); }},
        // Rounds of "StageNum" on the table of 0, 60, 80, 100.
        {18, [](const Row& r) { return sixtyThenTwenty(r.rounds); }},
        {24, [](const Row& r) { return sixtyThenTwenty(r.rounds); }},
        {25, [](const Row& r) { return sixtyThenTwenty(r.rounds); }},
        {26, [](const Row& r) { return sixtyThenTwenty(r.rounds); }},
        {36, [](const Row& r) { return BaseLayer::scoreForSolved(r.rounds); }},
        {40, [](const Row& r) { return BaseLayer::scoreForSolved(r.rounds); }},
        {42, [](const Row& r) { return BaseLayer::scoreForSolved(r.rounds); }},
    };
    return table;
}

// The pet games end in the pet's reward meter, with items instead of stars.
bool isPetGame(int game) {
    return game == 27 || game == 30 || game == 37;
}

TEST(DemoYearScores, EveryStageCanBeWonWithOneHundredAndThreeStars) {
    const engine::ValueMap table =
        engine::FileUtils::getInstance()->getValueMapFromFile(KIDS_BINARY_DIR "/res/UILayer/gameList.plist");
    ASSERT_FALSE(table.empty());
    int stages = 0;
    for (const auto& [month, weeks] : table) {
        for (const auto& [week, entry] : weeks.asValueMap()) {
            for (const engine::Value& stage : entry.asValueMap().at("GInf").asValueVector()) {
                const engine::ValueMap& keys = stage.asValueMap();
                const std::string uuid = keys.at("GUUID").asString();
                const int game = std::atoi(keys.at("GId").asString().c_str());
                SCOPED_TRACE(month + " " + week + " stage " + uuid + ", game " + std::to_string(game));
                ++stages;
                if (isPetGame(game)) continue;
                const auto score = perfectScores().find(game);
                ASSERT_NE(score, perfectScores().end()) << "no score table for the game";
                const Row row{std::atoi(keys.at("GTpIdx").asString().c_str()),
                              std::atoi(keys.at("StageNum").asString().c_str())};
                const int best = score->second(row);
                EXPECT_EQ(best, 100) << "\"StageNum\" " << row.rounds;
                EXPECT_EQ(SettleAccountsLayer::earnedStars(best), 3);
            }
        }
    }
    EXPECT_GT(stages, 80) << "the whole year's table";
}

// Each month's map holds a place for every stage of the stage table (a stage without one has no
// node a child can tap).
TEST(DemoYearScores, EveryMonthsMapHasAPlaceForEachOfItsStages) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const engine::ValueMap table = files->getValueMapFromFile(KIDS_BINARY_DIR "/res/UILayer/gameList.plist");
    ASSERT_FALSE(table.empty());
    for (const auto& [month, weeks] : table) {
        std::size_t stages = 0;
        for (const auto& [week, entry] : weeks.asValueMap())
            stages += entry.asValueMap().at("GInf").asValueVector().size();
        const std::string list = month == "September" ? KIDS_BINARY_DIR "/res/September/StageLockList.plist"
                                                      : KIDS_BINARY_DIR "/res/packages/src/" + month + "/StageLockList.plist";
        EXPECT_EQ(files->getValueVectorFromFile(list).size(), stages) << month;
    }
}

}  // namespace
