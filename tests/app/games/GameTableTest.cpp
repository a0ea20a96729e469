#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../HubFixture.h"
#include "BaseLayer.h"
#include "MainLayer.h"
#include "UILayer/StageLayer.h"
#include "UILayer/StageUINode.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Scheduler.h"
#include "games/GameTable.h"

namespace {

// The game ids of the year and whether their layer gets its stage data before it is added.
const std::set<int> kLoadFirst = {1, 2, 5, 8, 16};
// The built games whose own pause stops the play-time tick (they keep the base's); the others
// only log and leave the tick to the month scene's paused loop.
const std::set<int> kPauseStopsTick = {3, 9, 10, 11, 13, 15, 17, 19, 20, 21, 22, 27, 28, 29, 31, 32, 34, 36, 37, 39, 41, 42, 43, 44};

TEST(GameTable, HoldsEveryGameIdOnceInOrder) {
    std::set<int> ids;
    int previous = 0;
    for (const GameTableRow* row = gametable::begin(); row != gametable::end(); ++row) {
        EXPECT_GT(row->id, previous);
        previous = row->id;
        ids.insert(row->id);
        EXPECT_EQ(row->loadFirst, kLoadFirst.count(row->id) == 1) << row->className;
        EXPECT_EQ(gametable::find(row->id), row);
    }
    EXPECT_EQ(gametable::size(), 41u);
    for (int id = 1; id <= 44; ++id) EXPECT_EQ(ids.count(id), id == 4 || id == 7 || id == 14 ? 0u : 1u) << id;
}

TEST(GameTable, NamesTheGameClassesAndTheGamesAsAPersonSaysThem) {
    EXPECT_STREQ(gametable::find(21)->className, "G21Layer3");
    EXPECT_STREQ(gametable::find(44)->className, "G36Layer");
    EXPECT_STREQ(gametable::find(1)->className, "CarrotLayer");
    EXPECT_STREQ(gametable::find(5)->name, "spot the difference");
    EXPECT_STREQ(gametable::find(22)->name, "magic box");
    std::set<std::string> names;
    for (const GameTableRow* row = gametable::begin(); row != gametable::end(); ++row) names.insert(row->name);
    EXPECT_EQ(names.size(), gametable::size()) << "every game has a name of its own";
}

class GameTableGames : public HubTest {};

TEST_F(GameTableGames, IdsWithoutAGameCreateNothingAndSayWhy) {
    for (int id : {0, 4, 7, 14, 45, -3}) {
        EXPECT_EQ(gametable::find(id), nullptr) << id;
        EXPECT_EQ(gametable::createGame(id), nullptr) << id;
        EXPECT_TRUE(logContains("no game has id " + std::to_string(id))) << id;
    }
    for (const GameTableRow* row = gametable::begin(); row != gametable::end(); ++row) {
        if (row->create) continue;
        EXPECT_EQ(gametable::createGame(row->id), nullptr);
        EXPECT_TRUE(logContains("game " + std::to_string(row->id) + " (" + row->className + ") is not in this build"));
    }
}

// Every built game: created, started with fixture stage data, paused, resumed, removed, and no
// timer of it is left behind (or, reading the fixture's stage as damaged, gone on its data-fault
// end).
TEST_F(GameTableGames, EveryBuiltGameStartsPausesResumesAndLeavesNoTimer) {
    engine::Scene* scene = runEmptyScene();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    int built = 0;
    for (const GameTableRow* row = gametable::begin(); row != gametable::end(); ++row) {
        if (!row->create) continue;
        ++built;
        SCOPED_TRACE(row->className);
        BaseLayer* game = gametable::createGame(row->id);
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(logContains("starting game " + std::to_string(row->id) + ", the " + row->name));
        game->retain();
        StageDataDic stage = {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "1"}, {"RId", "1"},
                              {"Teach", "0"},  {"hadG", "0"},      {"WEnd", "0"}};
        if (row->loadFirst) {
            game->loadInfoStartGame(stage);
            scene->addChild(game, 10);
        } else {
            scene->addChild(game, 10);
            game->loadInfoStartGame(stage);
        }
        game->startGameSurplusTime();
        advance(1.0);
        // A game that reads the fixture's stage as damaged content ends at once: hidden, and
        // nothing of it left running once removed.
        if (game->isEndingForDataFault()) {
            EXPECT_TRUE(logContains("data fault")) << row->className;
            EXPECT_FALSE(game->isVisible());
            game->removeFromParent();
            EXPECT_FALSE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
            EXPECT_FALSE(scheduler->isUpdateScheduled(game));
            game->release();
            advance(0.1);
            continue;
        }
        EXPECT_TRUE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
        // Every game has the tick again after the resume.
        game->pauseCallBack();
        EXPECT_EQ(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game), kPauseStopsTick.count(row->id) == 0)
            << "the pause of game " << row->id;
        game->resumeCallBack();
        EXPECT_TRUE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
        advance(1.0);
        game->removeFromParent();
        EXPECT_FALSE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
        EXPECT_FALSE(scheduler->isUpdateScheduled(game));
        EXPECT_EQ(game->getNumberOfRunningActions(), 0u);
        game->release();
        advance(0.1);
    }
    EXPECT_GE(built, 1);
}

// Every settle is 0..100 in one place: a game that counted its rounds past its score table (the
// sharing game and the picture quiz recorded 140) still records 100 at most.
TEST_F(GameTableGames, NoGameSettlesAStageAboveOneHundred) {
    MainLayer* month = runMonthScene();
    ASSERT_NE(month, nullptr);
    StageUINode* node = month->getStageLayer()->getStageNodes().at(0);
    for (const GameTableRow* row = gametable::begin(); row != gametable::end(); ++row) {
        if (!row->create) continue;
        SCOPED_TRACE(row->className);
        Global::getInstance()->setCurStage(node);
        BaseLayer* game = gametable::createGame(row->id);
        ASSERT_NE(game, nullptr);
        game->retain();
        StageDataDic stage = {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "1"}, {"RId", "1"},
                              {"Teach", "0"},  {"hadG", "0"},      {"WEnd", "0"}};
        month->attachGame(game, row->loadFirst, stage);
        advance(0.5);
        // One that reads the fixture's stage as damaged settles nothing at all.
        if (game->isEndingForDataFault()) {
            game->release();
            continue;
        }
        game->reportRoundEnd(140, 140);
        EXPECT_EQ(userdoc::text(stageEntry("W1", 0), "GScore"), "100");
        month->specialHomeCallBcak(0, false, 0);
        game->release();
        advance(0.1);
    }
}

}  // namespace
