/*
 * Plays rounds in a running month scene and checks what the results screen records, shows and
 * hands out. The table tests call static rules of the screen and need no scene. The others use the
 * month, map and settle pointers from SetUp(): a stage becomes current, a score is handed in, and
 * the test reads the record, the reward event or the widgets. A won round waits in touch mode 0,
 * opens its gift on a tap in mode 1 and returns to the map on a tap in mode 2; a lost one leaves
 * through its buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "HubFixture.h"
#include "BaseLayer.h"
#include "UILayer/SettleAccountsLayer.h"
#include "UILayer/StageUINode.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "support/TestFiles.h"

namespace {

using engine::AudioCall;

// Map and settle belong to the month they were read from, so a test that runs the month scene
// again has to assign all three pointers anew.
class SettleAccountsTest : public HubTest {
protected:
    // A fatal failure in SetUp() keeps gtest from running the test body, so the tests use month
    // and settle without checking them again.
    void SetUp() override {
        HubTest::SetUp();
        month = runMonthScene();
        ASSERT_NE(month, nullptr);
        map = month->getStageLayer();
        settle = month->getSettleLayer();
        ASSERT_NE(settle, nullptr);
    }

    // The index runs on through the weeks: 0 and 1 are W1's stages, 4 is the first of W4. at()
    // throws on an index past the list.
    StageUINode* node(std::size_t index) { return map->getStageNodes().at(index); }

    /// Starts node `index`'s round (the stage alone for a game that is not built) and ends it
    /// at once with `score`.
    void finishRound(std::size_t index, int score) {
        tapNode(node(index));
        step();
        // The results code records a round only for a current stage, so where the tap started no
        // game the stage is set by hand.
        if (!month->getCurGameLayer()) Global::getInstance()->setCurStage(node(index));
        SettleAccountsLayer::StageMap extra;
        month->showSettleAccountsLayer(score, extra);
    }

    /// Opens the gift box of a won round and runs to the moment a tap returns to the map.
    void openGift() {
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(runUntil([this] { return settle->getTouchMode() == 1; }, 3.0));
        tap(engine::Vec2(500.f, 400.f));
        // Mode 2 comes about 3 s after the tap when no tutorial step is due, so 8 s is only an
        // upper bound.
        ASSERT_TRUE(runUntil([this] { return settle->getTouchMode() == 2; }, 8.0));
    }

    bool onMap() { return map->isVisible() && !settle->isVisible() && month->getCurGameLayer() == nullptr; }

    // Counts direct children by tag; the comparison adds 1 for a gift item and 0 for any other
    // child.
    int giftItems() {
        int count = 0;
        for (engine::Node* child : settle->getChildren()) count += child->getTag() == SettleAccountsLayer::kGiftItemTag;
        return count;
    }

    MainLayer* month = nullptr;
    StageLayer* map = nullptr;
    SettleAccountsLayer* settle = nullptr;
};

// The rows sit on both sides of 60, 80 and 100. Below 60 the stars already held are kept, so 59
// with 2 stars gives 2, while a best score of 80 lifts 1 star to 2.
TEST(SettleAccountsTables, StarsFollowTheBestScore) {
    struct Row {
        int best, current, stars;
    } rows[] = {{0, 0, 0}, {59, 2, 2}, {60, 0, 1}, {79, 0, 1}, {80, 1, 2}, {99, 0, 2}, {100, 0, 3}, {59, 3, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(SettleAccountsLayer::starCountForScore(r.best, r.current), r.stars) << r.best << " " << r.current;
}

// An event of -1 means none. Stage 901 has its event only in September with pet 1's state at 0,
// whereas 931 gives 5 in May as well and with pet 1 already there. The rows with month "x" show
// that those ids are matched without the month name.
TEST(SettleAccountsTables, FirstPassEvents) {
    struct Row {
        int uuid;
        const char* month;
        int pet1State;
        int event;
    } rows[] = {{901, "September", 0, 1}, {901, "September", 1, -1}, {901, "October", 0, -1}, {931, "September", 1, 5},
                {931, "May", 0, 5},       {1030, "October", 0, 6},   {1130, "x", 0, 7},         {1230, "x", 0, 8},
                {130, "x", 0, 9},         {231, "x", 0, 10},         {331, "x", 0, 11},         {431, "x", 0, 12},
                {531, "x", 0, 13},        {630, "x", 0, 14},         {730, "x", 0, 15},         {830, "x", 0, 16},
                {902, "September", 0, -1}, {0, "September", 0, -1},  {1031, "October", 0, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(SettleAccountsLayer::stageEventTable(r.uuid, r.month, r.pet1State), r.event) << r.uuid << " " << r.month;
}

TEST(SettleAccountsTables, DateMonthIsTheMonthAfterAndTheWeekEndNeverMatchesWeekFour) {
    // The argument counts months from 0, so 0 is January and gives February, and 11 wraps round to
    // January.
    EXPECT_STREQ(SettleAccountsLayer::dateMonthName(0), "February");
    EXPECT_STREQ(SettleAccountsLayer::dateMonthName(8), "October");
    EXPECT_STREQ(SettleAccountsLayer::dateMonthName(11), "January");
    // An index past December gives an empty string and not null, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(SettleAccountsLayer::dateMonthName(12), "");
    // The last three calls each change one argument of this one (the flag, the month, the week
    // number), and each change alone turns the answer to false.
    EXPECT_TRUE(SettleAccountsLayer::finishesDeviceWeek("October", "W2", 1, "October", 2));
    EXPECT_FALSE(SettleAccountsLayer::finishesDeviceWeek("October", "W4", 1, "October", 4));
    EXPECT_FALSE(SettleAccountsLayer::finishesDeviceWeek("October", "W2", 0, "October", 2));
    EXPECT_FALSE(SettleAccountsLayer::finishesDeviceWeek("October", "W2", 1, "September", 2));
    EXPECT_FALSE(SettleAccountsLayer::finishesDeviceWeek("October", "W2", 1, "October", 7));
}

// One round on a stage that already has a result: score is what is played now, stored and
// storedStars are what the record held before, and the next three are the texts expected in it
// afterwards. The flag win speaks of this round alone, not of the best score.
struct ScoreCase {
    const char* name;
    int score;
    const char* stored;
    const char* storedStars;
    const char* gScore;
    const char* star;
    const char* hadG;
    bool win;
};
class SettleAccountsScores : public SettleAccountsTest, public ::testing::WithParamInterface<ScoreCase> {};
TEST_P(SettleAccountsScores, BestScoreAndStarsAreNeverLowered) {
    const ScoreCase& c = GetParam();
    // SetUp() has already built a scene from the default record, so the new record is loaded first
    // and the scene is then built again from it.
    loadRecord(defaultRecord(stage(21, 901) + "," + stage(21, 902, c.stored, c.storedStars)));
    month = runMonthScene();
    map = month->getStageLayer();
    settle = month->getSettleLayer();
    finishRound(1, c.score);
    const rapidjson::Value* entry = stageEntry("W1", 1);
    EXPECT_EQ(userdoc::text(entry, "GScore"), c.gScore);
    EXPECT_EQ(userdoc::text(entry, "Star"), c.star);
    EXPECT_EQ(userdoc::text(entry, "hadG"), c.hadG);
    // Stage 902 has no row in the event table, so even a first win earns nothing here.
    EXPECT_EQ(settle->getRewardEvent(), -1);
    EXPECT_EQ(eventCount("play-game"), 1);
    // The entry above is the record in memory; this looks for the same score in the saved file.
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo.json").find(std::string("\"GScore\":\"") + c.gScore + "\""),
              std::string::npos);
    EXPECT_TRUE(settle->isVisible());
    // The two outcomes exclude each other: a lost round has a restart button and no result panel,
    // a won one the reverse.
    EXPECT_EQ(settle->getRestartButton() != nullptr, !c.win);
    EXPECT_EQ(settle->getResultPanel() != nullptr, c.win);
    EXPECT_EQ(Global::getInstance()->getIsWeekEnd(), "0");
}
// In the first row 59 loses against a stored 90, so the record keeps 90 and 2 stars and hadG is 1
// although the fail buttons show. A stored "x" does not stand in the way of a new score: 70 is
// written with 1 star.
INSTANTIATE_TEST_SUITE_P(
    Rows, SettleAccountsScores,
    ::testing::Values(ScoreCase{"failBelowAStoredNinety", 59, "90", "2", "90", "2", "1", false},
                      ScoreCase{"winBelowAStoredEightyFive", 60, "85", "2", "85", "2", "1", true},
                      ScoreCase{"fullScore", 100, "0", "0", "100", "3", "1", true},
                      ScoreCase{"emptyStoredScore", 0, "", "0", "0", "0", "0", false},
                      ScoreCase{"damagedStoredScore", 70, "x", "0", "70", "1", "1", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettleAccountsTest, FirstPassOfTheSeptemberEndEarnsItsEventOnce) {
    finishRound(4, 70);
    EXPECT_EQ(settle->getRewardEvent(), 5);
    EXPECT_EQ(userdoc::text(stageEntry("W4", 0), "hadG"), "1");
    EXPECT_EQ(node(4)->getStageDataDic()["hadG"], "1");
    // The better score of 90 still earns no event, because hadG was set by the first pass.
    finishRound(4, 90);
    EXPECT_EQ(settle->getRewardEvent(), -1);
}

TEST_F(SettleAccountsTest, TheSeptemberEndWonGoesBackToTheMapWithPetTwo) {
    // Pet 2 brings ten of this food, so a start value of 3 has to end as 13.
    setInfo({"dataPet", "petPropData", "petPropFood", "1"}, "3");
    finishRound(4, 100);
    ASSERT_EQ(settle->getRewardEvent(), 5);
    openGift();
    tap(engine::Vec2(500.f, 400.f));
    EXPECT_TRUE(onMap());
    // The month-end button and pet 2's button show; pet 2 arrives under the veil.
    ASSERT_NE(month->getChildByName("rewardVeil"), nullptr);
    EXPECT_TRUE(map->getEndActionBtn()->isVisible());
    engine::ui::Button* petButton = map->getPetBtn();
    ASSERT_NE(petButton, nullptr);
    advance(9.0 + 1.0 / 60);
    EXPECT_EQ(month->getChildByName("rewardVeil"), nullptr);
    EXPECT_EQ(infoText({"dataPet", "pet2State"}), "1");
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropFood", "1"}), "13");
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo.json").find("\"pet2State\":\"1\""), std::string::npos);
    // The button grows from 8.5 s for 1.0 s.
    advance(0.5);
    // Growth ends at 8.5 + 1.0 = 9.5 s, and the two advances add up to one frame more than that.
    EXPECT_FLOAT_EQ(petButton->getScale(), 0.5f);
    EXPECT_TRUE(runUntil([this] { return map->isTapEnabled(); }, 10.0));
}

TEST_F(SettleAccountsTest, TheFirstPetNeedsItsStateAtZero) {
    for (const char* state : {"1", "0"}) {
        // The record is loaded afresh for each state, since the hadG left by the first pass would
        // by itself hold back the event in the second.
        loadRecord(defaultRecord());
        setInfo({"dataPet", "pet1State"}, state);
        month = runMonthScene();
        map = month->getStageLayer();
        settle = month->getSettleLayer();
        finishRound(0, 80);
        EXPECT_EQ(settle->getRewardEvent(), std::string(state) == "0" ? 1 : -1) << state;
        EXPECT_EQ(userdoc::text(stageEntry("W1", 0), "hadG"), "1") << state;
    }
}

TEST_F(SettleAccountsTest, FailOffersRestartAndTheList) {
    finishRound(1, 40);
    engine::ui::Button* restart = settle->getRestartButton();
    engine::ui::Button* list = settle->getListButton();
    ASSERT_NE(restart, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(restart->getScale(), 0.01f);
    // The buttons grow from 0.01 to 0.5 within 1.3 s; the extra frame takes the clock past the end
    // of that growth.
    advance(1.3 + 1.0 / 60);
    EXPECT_FLOAT_EQ(restart->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(list->getScale(), 0.5f);
    EXPECT_FALSE(month->getPauseButton()->isVisible());
    // A tap beside the buttons does nothing.
    tap(engine::Vec2(100.f, 700.f));
    step();
    EXPECT_TRUE(settle->isVisible());
    EXPECT_TRUE(tapWidget("settleList"));
    EXPECT_TRUE(onMap());
    EXPECT_EQ(Global::getInstance()->getCurStage(), nullptr);
    // No reward: no veil, and the locks are recomputed at once; the marker's target is the
    // stage's own place.
    EXPECT_EQ(month->getChildByName("rewardVeil"), nullptr);
    EXPECT_TRUE(runUntil([this] { return map->isTapEnabled(); }, 10.0));
    EXPECT_EQ(map->getPlayerPos(), node(1)->mapIndex);
}

TEST_F(SettleAccountsTest, RestartPlaysTheSameStageAgain) {
    finishRound(0, 40);
    advance(1.4);
    EXPECT_TRUE(tapWidget("settleRestart"));
    EXPECT_NE(month->getCurGameLayer(), nullptr);
    EXPECT_FALSE(settle->isVisible());
    EXPECT_EQ(Global::getInstance()->getCurStage(), node(0));
    // The restart counts as entering the game again: one event from the tap on the map and one
    // from the button.
    EXPECT_EQ(eventCount("enter-game"), 2);
}

TEST_F(SettleAccountsTest, WinTimelineOfThreeStars) {
    // Drops the sounds recorded while the scene was built, so that the list holds only those of
    // this round.
    recorder->clear();
    finishRound(0, 100);
    engine::Node* panel = settle->getResultPanel();
    ASSERT_NE(panel, nullptr);
    const double frame = 1.0 / 60;
    auto yellow = [panel](int i) { return panel->getChildByName("yellowStar" + std::to_string(i)); };
    EXPECT_LT(yellow(1)->getScale(), 0.05f);
    advance(0.3 + frame);
    EXPECT_FLOAT_EQ(yellow(1)->getScale(), 0.5f);
    EXPECT_LT(yellow(2)->getScale(), 0.05f);
    // The stars follow one another at 0.3 s each, so the third is full size at 0.9 s.
    advance(0.6);
    EXPECT_FLOAT_EQ(yellow(3)->getScale(), 0.5f);
    auto effects = testsupport::soundsPlayed(*recorder);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "UtilitiesMusic/sys_ending_star3.mp3"), effects.end());
    for (const char* other : {"UtilitiesMusic/sys_ending_star1.mp3", "UtilitiesMusic/sys_ending_star2.mp3"})
        EXPECT_EQ(std::find(effects.begin(), effects.end(), other), effects.end());
    // The gift box came at 0.9 s; taps are taken from 1.9 s.
    ASSERT_NE(settle->getGiftBox(), nullptr);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "UILayer/music/sound_ui_giftappear.mp3"), effects.end());
    EXPECT_EQ(settle->getTouchMode(), 0);
    tap(engine::Vec2(500.f, 400.f));
    EXPECT_NE(settle->getResultPanel(), nullptr);
    // The advances now add up to one frame short of 1.9 s, where taps are still refused; the next
    // three frames end two past it.
    advance(1.0 - 2 * frame);
    EXPECT_EQ(settle->getTouchMode(), 0);
    advance(3 * frame);
    EXPECT_EQ(settle->getTouchMode(), 1);
}

TEST_F(SettleAccountsTest, OneStarShowsOneYellowStarAndItsSound) {
    recorder->clear();
    finishRound(0, 60);
    // Two seconds lie past the 1.9 s at which taps are taken, which is why mode 1 is expected at
    // the end.
    advance(2.0);
    engine::Node* panel = settle->getResultPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getChildByName("yellowStar1")->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(panel->getChildByName("yellowStar2")->getScale(), 0.f);
    auto effects = testsupport::soundsPlayed(*recorder);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "UtilitiesMusic/sys_ending_star1.mp3"), effects.end());
    EXPECT_EQ(settle->getTouchMode(), 1);
}

TEST_F(SettleAccountsTest, TheGiftGrantsItsItemsAndASecondTapReturnsToTheStarLock) {
    finishRound(0, 100);
    ASSERT_TRUE(runUntil([this] { return settle->getTouchMode() == 1; }, 3.0));
    tap(engine::Vec2(500.f, 400.f));
    EXPECT_EQ(settle->getResultPanel(), nullptr);
    EXPECT_EQ(settle->getTouchMode(), 0);
    EXPECT_EQ(settle->getGiftBox()->getCurrent(0)->animationName(), "open");
    // A tap while the gift opens does nothing.
    tap(engine::Vec2(500.f, 400.f));
    advance(2.0 + 1.0 / 60);
    int items = giftItems();
    EXPECT_GE(items, 1);
    EXPECT_LE(items, 3);
    // Without draw tables every draw is cleaning item 1; the first tutorial step was seen,
    // so the round is saved and a tap is taken 1.0 s later.
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropClean", "1"}), std::to_string(items));
    advance(1.0);
    EXPECT_EQ(settle->getTouchMode(), 2);
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo.json").find("\"petPropClean\":{\"1\":\""), std::string::npos);
    tap(engine::Vec2(500.f, 400.f));
    EXPECT_TRUE(onMap());
    EXPECT_EQ(month->getChildByName("rewardVeil"), nullptr);
}

TEST_F(SettleAccountsTest, CleaningGamesGiveOneCleaningItem) {
    // The steps of a finished round are called one by one here: the current stage first, then the
    // score, which needs that stage, and the display last.
    node(0)->setGameId(12);
    Global::getInstance()->setCurStage(node(0));
    settle->setVisibleSettleAccounts(true);
    SettleAccountsLayer::StageMap extra;
    settle->loadGameInfo(90, extra);
    settle->showSettleAccountsUI();
    openGift();
    EXPECT_EQ(giftItems(), 1);
    const rapidjson::Value* clean = userdoc::member(
        userdoc::member(userdoc::member(&info(), "dataPet"), "petPropData"), "petPropClean");
    ASSERT_NE(clean, nullptr);
    // Fatal, because MemberBegin() of an empty object must not be read. One member with the value
    // "1" means a single item of a single kind.
    ASSERT_EQ(clean->MemberCount(), 1u);
    int k = std::atoi(clean->MemberBegin()->name.GetString());
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 27);
    EXPECT_STREQ(clean->MemberBegin()->value.GetString(), "1");
}

TEST_F(SettleAccountsTest, TheFirstWinShowsTheResultsTutorialStepOnce) {
    setInfo({"dataNewbie", "newbieState_3"}, "0");
    finishRound(1, 90);
    ASSERT_TRUE(runUntil([this] { return settle->getTouchMode() == 1; }, 3.0));
    tap(engine::Vec2(500.f, 400.f));
    // The tutorial step may lengthen the way to mode 2, so this waits up to 9 s in place of
    // openGift()'s 8 s.
    ASSERT_TRUE(runUntil([this] { return settle->getTouchMode() == 2; }, 9.0));
    EXPECT_EQ(infoText({"dataNewbie", "newbieState_3"}), "1");
    tap(engine::Vec2(500.f, 400.f));
    EXPECT_TRUE(onMap());
}

TEST_F(SettleAccountsTest, AGameThatLeftByItselfKeepsTheResultsScreenUntilTheReturn) {
    finishRound(0, 40);
    month->getCurGameLayer()->removeFromParent();
    step();
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
    EXPECT_TRUE(settle->isVisible());
    // Cleared after the game has gone, so any music found later was started by the return.
    recorder->clear();
    advance(1.4);
    EXPECT_TRUE(tapWidget("settleList"));
    EXPECT_TRUE(onMap());
    // Without a game layer the stage music stays off.
    EXPECT_TRUE(recorder->recordsOf(AudioCall::PlayMusic).empty());
}

TEST_F(SettleAccountsTest, WithoutTheMonthSceneTheReturnDoesNothing) {
    finishRound(1, 40);
    Global::getInstance()->setMainLayer(nullptr);
    settle->skipHomeCallBack();
    EXPECT_TRUE(logContains("the month scene is gone"));
    // The pointer is global and outlives the test body, so it is put back for whatever runs
    // afterwards.
    Global::getInstance()->setMainLayer(month);
}

TEST_F(SettleAccountsTest, WithoutAStageTheRoundIsNotRecorded) {
    // With no current stage the score has no entry to go to: the call logs this and sends no
    // play-game event.
    Global::getInstance()->clearCurStage();
    SettleAccountsLayer::StageMap extra;
    settle->loadGameInfo(80, extra);
    EXPECT_EQ(eventCount("play-game"), 0);
    EXPECT_TRUE(logContains("no current stage"));
}

}  // namespace
