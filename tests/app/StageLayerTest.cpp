/*
 * Tests a month's stage map in two steps. The stagemap functions are first called with plain
 * values: dates, lock tables, unlocking, marker position, star counter and month-end events. The
 * scene tests then change the record, run the month scene and read nodes, marker, buttons and the
 * record again. The map takes its state from the record while it is built, so record changes come
 * before runMonthScene(), and some tests change a value and run the scene a second time. The last
 * group runs a month that has a folder but no pages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "UILayer/StageLayerData.h"
#include "engine/Label.h"
#include "engine/MessageBox.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "HomeScreenCheck.h"

namespace {

using engine::Vec2;

// --- The data rules, without a scene -----------------------------------------------------------

struct DateMonthCase {
    // Counted from 1, unlike the argument of dateMonthName() in the results screen: 8 is August
    // and gives September, and 12 wraps round to January.
    int calendarMonth;
    const char* dateMonth;
};
class DateMonth : public ::testing::TestWithParam<DateMonthCase> {};
TEST_P(DateMonth, IsTheMonthAfterTheCalendarMonth) {
    EXPECT_EQ(s_MonthStr[stagemap::dateMonthIndex(GetParam().calendarMonth)], GetParam().dateMonth);
}
INSTANTIATE_TEST_SUITE_P(Months, DateMonth,
                         ::testing::Values(DateMonthCase{8, "September"}, DateMonthCase{12, "January"},
                                           DateMonthCase{7, "August"}, DateMonthCase{1, "February"},
                                           DateMonthCase{9, "October"}),
                         [](const auto& info) { return std::string(info.param.dateMonth); });

// The pairs are the first and last day of each week. The first week runs to day 11, the next two
// have seven days each, and the fourth takes whatever is left, up to day 31.
TEST(StageMapData, DateWeekByDay) {
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {11, 1}, {12, 2}, {18, 2}, {19, 3}, {25, 3}, {26, 4}, {31, 4}};
    for (auto [day, week] : cases) EXPECT_EQ(stagemap::dateWeek(day), week) << "day " << day;
}

// Builds one row of the lock table with its numbers as text. The position is in percent: posX "25"
// is read back as 0.25.
engine::ValueMap lockEntry(const std::string& lock, const std::string& maxLock, const std::string& week = "1") {
    engine::ValueMap entry;
    entry["Lock"] = engine::Value(lock);
    entry["maxStarLock"] = engine::Value(maxLock);
    entry["curWeek"] = engine::Value(week);
    entry["posX"] = engine::Value("25");
    entry["posY"] = engine::Value("50");
    return entry;
}

TEST(StageMapData, LockTargetsPastTheLastStageAreIgnored) {
    // With three stages the valid targets are 0 to 2. So "9", an empty text and "-5" all become
    // -1, which stands for no target.
    engine::ValueVector table = {engine::Value(lockEntry("1", "9")), engine::Value(lockEntry("-1", "")),
                                 engine::Value(lockEntry("-5", "abc"))};
    std::vector<stagemap::LockEntry> entries = stagemap::readLockList(table, 3);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].starLock, 1);
    EXPECT_EQ(entries[0].maxStarLock, -1);
    EXPECT_EQ(entries[1].starLock, -1);
    EXPECT_EQ(entries[2].starLock, -1);
    // "abc" reads as 0, a valid stage.
    EXPECT_EQ(entries[2].maxStarLock, 0);
    EXPECT_FLOAT_EQ(entries[0].position.x, 0.25f);
}

// The result has one entry per stage however short the table is. Stages without a row get no
// targets and week 1.
TEST(StageMapData, ShortTableLeavesTheRestAtDefaults) {
    std::vector<stagemap::LockEntry> entries = stagemap::readLockList({engine::Value(lockEntry("1", ""))}, 3);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].starLock, -1);
    EXPECT_EQ(entries[2].week, 1);
}

// The list unlocked holds one flag per node, in node order.
struct UnlockCase {
    const char* name;
    int stars;
    std::vector<bool> unlocked;
};
class UnlockRule : public ::testing::TestWithParam<UnlockCase> {};
TEST_P(UnlockRule, StarsOpenTheirTargets) {
    // Node 0 unlocks 1 with one star and 2 with three.
    std::vector<stagemap::NodeProgress> nodes = {{GetParam().stars, 1, 2, 1}, {0, -1, -1, 1}, {0, -1, -1, 1}};
    // The fields of a node are its stars, its one-star target, its three-star target and its week;
    // the 4 is the device week. Node 0 is open even with no stars, and two stars open no more than
    // one does.
    EXPECT_EQ(stagemap::unlockedNodes(nodes, 4), GetParam().unlocked);
}
INSTANTIATE_TEST_SUITE_P(Stars, UnlockRule,
                         ::testing::Values(UnlockCase{"none", 0, {true, false, false}},
                                           UnlockCase{"one", 1, {true, true, false}},
                                           UnlockCase{"two", 2, {true, true, false}},
                                           UnlockCase{"three", 3, {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StageMapData, LaterWeeksAndBadTargetsUnlockNothing) {
    // Targets 7 and 8 lie outside a list of two and are skipped. Node 1 has three stars of its own
    // but is in week 5 and no valid target points to it, so it stays locked.
    std::vector<stagemap::NodeProgress> nodes = {{3, 7, 8, 1}, {3, 0, -1, 5}};
    EXPECT_EQ(stagemap::unlockedNodes(nodes, 4), (std::vector<bool>{true, false}));
    EXPECT_TRUE(stagemap::unlockedNodes({}, 4).empty());
}

// A position outside the month goes to 0 and not to the nearest stage: 5 of 5 becomes 0, not 4. A
// month without stages gives 0 too, so the result alone does not prove that a stage exists.
TEST(StageMapData, PlayerPosOutsideTheMonthStartsOnStageZero) {
    EXPECT_EQ(stagemap::clampPlayerPos(3, 5), 3);
    EXPECT_EQ(stagemap::clampPlayerPos(5, 5), 0);
    EXPECT_EQ(stagemap::clampPlayerPos(-2, 5), 0);
    EXPECT_EQ(stagemap::clampPlayerPos(0, 0), 0);
}

// The total after the slash depends on the month alone, and the star count is passed through as
// text.
TEST(StageMapData, StarCounterByMonth) {
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"September", "12", "12/81"}, {"February", "80", "80/81"}, {"December", "5", "5/72"},
        {"October", "0", "0/78"},     {"January", "1", "1/75"},    {"August", "75", "75/75"}};
    for (auto [month, stars, text] : cases)
        EXPECT_EQ(stagemap::starCounterText(stars, stagemap::monthIndexOf(month)), text) << month;
}

// The events match those that the month's last stage earns on the results screen, such as 5 for
// September and 16 for August. An unknown month gives 0 here, not -1. A folder name has to be the
// bare month, so a path that ends in one is refused.
TEST(StageMapData, MonthEndEventsAndMonthNames) {
    EXPECT_EQ(stagemap::monthEndEvent(stagemap::monthIndexOf("September")), 5);
    EXPECT_EQ(stagemap::monthEndEvent(stagemap::monthIndexOf("August")), 16);
    EXPECT_EQ(stagemap::monthEndEvent(stagemap::monthIndexOf("Smarch")), 0);
    EXPECT_TRUE(stagemap::isMonthFolderName("May"));
    EXPECT_FALSE(stagemap::isMonthFolderName(""));
    EXPECT_FALSE(stagemap::isMonthFolderName("../May"));
}

// --- The map in its month scene ---------------------------------------------------------------

class StageLayerTest : public HubTest {
protected:
    // Null until a test has run its scene. node() does not check for that, so the scene tests
    // assert on map() before they use it.
    StageLayer* map() { return month ? month->getStageLayer() : nullptr; }
    StageUINode* node(std::size_t index) { return map()->getStageNodes().at(index); }

    // Set by each test and not in a SetUp(), which leaves room to change the record before the map
    // is built from it.
    MainLayer* month = nullptr;
};

TEST_F(StageLayerTest, BuildsEveryStageOfTheMonthInOrder) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    ASSERT_EQ(map()->getStageNodes().size(), 5u);
    ASSERT_EQ(map()->getWeekList().size(), 4u);
    EXPECT_EQ(map()->getWeekList()[0].nodes.size(), 2u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(node(i)->mapIndex, static_cast<int>(i));
    EXPECT_EQ(node(1)->getGameId(), 4);
    EXPECT_EQ(node(1)->getWeekStr(), "W1");
    EXPECT_EQ(node(1)->getStageID(), 1);
    EXPECT_EQ(node(2)->getWeekStr(), "W2");
    EXPECT_EQ(node(4)->getStageUUID(), 931);

    StageDataDic& dic = node(0)->getStageDataDic();
    // The size is checked before the lookups, because [] on a map adds a key that is missing.
    EXPECT_EQ(dic.size(), 7u);
    EXPECT_EQ(dic["GQuestIdx"], "3");
    EXPECT_EQ(dic["hadG"], "0");
    EXPECT_EQ(dic["GTpIdx"], "1");

    // Week page k starts at 1136 k; x is a fraction of the logic width.
    EXPECT_FLOAT_EQ(node(0)->getPositionX(), 1024.f * 0.2f);
    EXPECT_FLOAT_EQ(node(2)->getPositionX(), 1024.f * 0.5f + 1136.f);
    // The single stage of W4 lies on page 3, so x is 512 + 3408 = 3920.
    EXPECT_FLOAT_EQ(node(4)->getPositionX(), 1024.f * 0.5f + 3 * 1136.f);

    // The fallback of 0 differs from the expected 4, so a key that was never written fails here.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("yy_DeviceWeek", 0), 4);
    EXPECT_EQ(map()->getCurDeviceWeek(), 4);
    EXPECT_EQ(map()->getStarCountLabel()->getString(), "12/81");
    EXPECT_TRUE(map()->isTouchListenerOn());
}

TEST_F(StageLayerTest, SendsTheStarInRecordWhenStatisticsAreOn) {
    // Set before the scene runs, since the record is sent while the map is being built.
    Global::uploadLog = true;
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    EXPECT_TRUE(logContains("\"starName\":\"01-九月\", \"op\":\"starIn\",\"devs\""));
    settleNetwork();
    step();
    // The first run's record has to be out of the log before the second run, or the check for its
    // absence would find it.
    clearLog();
    Global::uploadLog = false;
    month = runMonthScene();
    Global::uploadLog = true;
    settleNetwork();
    step();
    EXPECT_FALSE(logContains("\"op\":\"starIn\""));
}

TEST_F(StageLayerTest, NodesAreDrawnByKindLockAndScore) {
    // Stars and score are stored apart and used for different things: Star "1" opens the next
    // node, while GScore "80" decides how many filled stars are drawn. SetString() without an
    // allocator keeps only the pointer, which suits a literal.
    info()["gameInfoDic"]["September"]["W1"]["GInf"][0]["GScore"].SetString("80");
    info()["gameInfoDic"]["September"]["W1"]["GInf"][0]["Star"].SetString("1");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Node 0 is unlocked and has one star, so it opens node 1 (a boss with icon 5) before node 1
    // is drawn.
    EXPECT_TRUE(node(0)->getSelfIsUnlock());
    EXPECT_TRUE(node(1)->getSelfIsUnlock());
    // Kind 1 is a normal stage, 2 a hard one and 3 a boss.
    EXPECT_EQ(node(1)->getStageKind(), 3);
    EXPECT_NE(node(1)->getStageSprite()->getPicturePath().find("sys_main_stage_boss.png"), std::string::npos);
    EXPECT_NE(node(1)->getIconSprite()->getPicturePath().find("sys_main_stage_normal_5.png"), std::string::npos);
    EXPECT_FALSE(node(1)->getLockAnim()->isVisible());
    EXPECT_FALSE(node(2)->getSelfIsUnlock());
    // Without "stageType" a node is hard with icon 0 (no icon picture); without "objlv" normal.
    EXPECT_EQ(node(2)->getStageKind(), 2);
    EXPECT_EQ(node(2)->getIconSprite(), nullptr);
    EXPECT_EQ(node(3)->getStageKind(), 1);
    EXPECT_TRUE(logContains("有没填写的icon :1"));
    // Score 80: two filled stars.
    int shown = 0;
    for (engine::Sprite* star : node(0)->getFilledStars()) shown += star->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);

    // A star on node 1 opens node 2: its lock plays and 2 s later the pictures change.
    EXPECT_NE(node(2)->getStageSprite()->getPicturePath().find("sys_main_stage_lock_hard.png"), std::string::npos);
    node(1)->setStarCount(1);
    map()->updateLockState(true, 0);
    // The unlocked flag changes at once and only the pictures wait. At 1.9 s the lock is still
    // drawn, at 2.1 s it is gone.
    EXPECT_TRUE(node(2)->getSelfIsUnlock());
    advance(1.9);
    EXPECT_TRUE(node(2)->getLockAnim()->isVisible());
    advance(0.2);
    EXPECT_NE(node(2)->getStageSprite()->getPicturePath().find("sys_main_stage_hard.png"), std::string::npos);
    EXPECT_FALSE(node(2)->getLockAnim()->isVisible());
}

TEST_F(StageLayerTest, FilledStarsFollowTheScore) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Both sides of 60, 80 and 100. One node is redrawn with rising scores, so each threshold has
    // to add exactly one star to what was there.
    const std::vector<std::pair<int, int>> cases = {{59, 0}, {60, 1}, {79, 1}, {80, 2}, {99, 2}, {100, 3}};
    for (auto [score, stars] : cases) {
        node(0)->setScoreValue(score);
        node(0)->updateSelfUI();
        int shown = 0;
        for (engine::Sprite* star : node(0)->getFilledStars()) shown += star->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, stars) << "score " << score;
    }
}

TEST_F(StageLayerTest, PlayerPosOutOfRangePutsTheMarkerOnStageZero) {
    // The second argument is the stored PlayerPos. The month has stages 0 to 4, so 17 is out of
    // range and the marker goes to stage 0 with a line in the log.
    loadRecord(defaultRecord("", "17"));
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->getPlayerPos(), 0);
    EXPECT_FLOAT_EQ(map()->getPlayerMarker()->getPositionX(), node(0)->getPositionX());
    EXPECT_TRUE(logContains("PlayerPos 17 is not a stage"));
}

TEST_F(StageLayerTest, StageKindOutsideOneToThreeIsDrawnNormal) {
    StageUINode* stageNode = StageUINode::create();
    ASSERT_NE(stageNode, nullptr);
    // The first argument is the kind. 7 is not a known one, so the node falls back to 1, still
    // gets its picture and logs the odd value.
    stageNode->setInfo(7, 1);
    EXPECT_EQ(stageNode->getStageKind(), 1);
    ASSERT_NE(stageNode->getStageSprite(), nullptr);
    EXPECT_TRUE(logContains("has kind 7"));
}

TEST_F(StageLayerTest, SetFirstStartGameRewritesOnlyAPresentKey) {
    StageUINode* stageNode = StageUINode::create();
    stageNode->setFirstStartGame(1);
    // count() is used because [] would itself add the key whose absence is being checked.
    EXPECT_EQ(stageNode->getStageDataDic().count("hadG"), 0u);
    stageNode->getStageDataDic()["hadG"] = "0";
    stageNode->setFirstStartGame(1);
    EXPECT_EQ(stageNode->getStageDataDic()["hadG"], "1");
    // The return value tells whether this call opened the node: true on the change from locked to
    // open, and false when it stays locked or was open already.
    EXPECT_FALSE(stageNode->setSelfIsUnlock(false));
    EXPECT_TRUE(stageNode->setSelfIsUnlock(true));
    EXPECT_FALSE(stageNode->setSelfIsUnlock(true));
}

// The values dx and dy are the distance between finger down and finger up; starts tells whether a
// game is expected.
struct TapCase {
    const char* name;
    float dx;
    float dy;
    bool starts;
};
class StageTap : public StageLayerTest, public ::testing::WithParamInterface<TapCase> {};
TEST_P(StageTap, OnlyAHorizontalMoveBelowOnePercentIsATap) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Node positions are relative to their parent, while touches are given in world coordinates.
    Vec2 start = node(0)->getParent()->convertToWorldSpace(node(0)->getPosition());
    touchBegin(1, start);
    touchEnd(1, start + Vec2(GetParam().dx, GetParam().dy));
    EXPECT_EQ(month->getCurGameLayer() != nullptr, GetParam().starts);
}
INSTANTIATE_TEST_SUITE_P(Moves, StageTap,
                         ::testing::Values(TapCase{"still", 0.f, 0.f, true}, TapCase{"halfPercentRight", 5.68f, 0.f, true},
                                           TapCase{"farAbove", 0.f, 300.f, true},
                                           TapCase{"onePercent", 11.36f, 0.f, false},
                                           TapCase{"dragLeft", -60.f, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageLayerTest, TapOutsideEveryBoxStartsNothing) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    tap(Vec2(1000.f, 700.f));
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
}

TEST_F(StageLayerTest, DragIsClampedToTheFourPages) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    engine::Node* pages = map()->getPageContainer();
    swipe(Vec2(300.f, 400.f), Vec2(900.f, 400.f));
    EXPECT_FLOAT_EQ(pages->getPositionX(), 0.f);
    // Six swipes of 900 would move the pages by 5400, but they stop at 1136 - 4544 = -3408, where
    // the last of the four pages fills the screen.
    for (int i = 0; i < 6; ++i) swipe(Vec2(1000.f, 400.f), Vec2(100.f, 400.f));
    EXPECT_FLOAT_EQ(pages->getPositionX(), 1136.f - 4544.f);
}

TEST_F(StageLayerTest, UpdatePositionCentresAheadOrOnTheLastTouch) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    engine::Node* pages = map()->getPageContainer();
    // Centring puts the node at 568, half a page: node 2 at 1648 gives -1080. Node 4 at 3920 gives
    // -3352, which is still inside the limit of -3408.
    map()->updatePosition(true, 2);
    EXPECT_FLOAT_EQ(pages->getPositionX(), 568.f - node(2)->getPositionX());
    map()->updatePosition(true, 4);
    EXPECT_FLOAT_EQ(pages->getPositionX(), 568.f - node(4)->getPositionX());
    // Moved to 4300 the node would need -3732, past the end of the last page, so the clamp
    // applies.
    node(4)->setPositionX(4300.f);
    map()->updatePosition(true, 4);
    EXPECT_FLOAT_EQ(pages->getPositionX(), 1136.f - 4544.f);
    // With false the named node does not decide the position: the pages go back to 0 although node
    // 4 is passed.
    map()->updatePosition(false, 4);
    EXPECT_FLOAT_EQ(pages->getPositionX(), 0.f);
}

TEST_F(StageLayerTest, AnimatedLockUpdateMovesTheMarkerAndSavesPlayerPos) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    node(0)->setStarCount(1);
    map()->setTouchState(false);
    // Switching touches on again does not bring taps back at once; they return at the end of the
    // lock update below.
    map()->setTouchState(true);
    EXPECT_FALSE(map()->isTapEnabled());
    map()->updateLockState(true, 1);
    // The update runs in two stages. After about 2 s the locks are done and PlayerPos is stored,
    // with taps still off.
    advance(2.1);
    EXPECT_EQ(map()->getPlayerPos(), 1);
    EXPECT_EQ(infoText({"gameInfoDic", "September", "PlayerPos"}), "1");
    EXPECT_FALSE(map()->isTapEnabled());
    // The marker then travels to its stage, and taps come back only when it has arrived.
    advance(4.1);
    EXPECT_FLOAT_EQ(map()->getPlayerMarker()->getPositionX(), node(1)->getPositionX());
    EXPECT_TRUE(map()->isTapEnabled());
}

TEST_F(StageLayerTest, LockUpdateWithoutAnimationOnlyBringsTapsBack) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Three stars reach both targets of node 0, so node 2 opens too. Without animation the marker
    // stays where it is: PlayerPos remains 0 although 2 is passed.
    node(0)->setStarCount(3);
    map()->setTouchState(false);
    map()->updateLockState(false, 2);
    EXPECT_TRUE(map()->isTapEnabled());
    EXPECT_TRUE(node(2)->getSelfIsUnlock());
    EXPECT_EQ(map()->getPlayerPos(), 0);
}

TEST_F(StageLayerTest, DailyGiftComesOnceWhenTheTasksAreDone) {
    for (const char* key : {"firstSuc", "secondSuc", "thirdSuc"}) setInfo({"DailyTasks", key}, "1");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Taps are switched off first, so that their return 7 s after the gift can be seen.
    map()->setTouchState(false);
    map()->isDailyTasksAction();
    EXPECT_NE(map()->getDailyGiftLayer(), nullptr);
    // The flag is written when the gift appears, not when it is closed, and it is what keeps the
    // second call below from showing another.
    EXPECT_EQ(infoText({"DailyTasks", "getGift"}), "1");
    EXPECT_FALSE(map()->isTapEnabled());
    advance(7.1);
    EXPECT_TRUE(map()->isTapEnabled());
    EXPECT_TRUE(tapWidget("dailyGiftClose"));
    EXPECT_EQ(map()->getDailyGiftLayer(), nullptr);
    map()->isDailyTasksAction();
    EXPECT_EQ(map()->getDailyGiftLayer(), nullptr);
}

TEST_F(StageLayerTest, MonthEndButtonShowsOnlyWithAStarOnTheWeekEnd) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    EXPECT_FALSE(map()->getEndActionBtn()->isVisible());
    info()["gameInfoDic"]["September"]["W4"]["GInf"][0]["Star"].SetString("1");
    // The button is decided while the map is built, so the new star shows only in a fresh scene.
    month = runMonthScene();
    EXPECT_TRUE(map()->getEndActionBtn()->isVisible());
}

// The last argument of stage() marks a week end. A starred week end counts even when a starless
// one comes before it, but stars on an entry that is not a week end do not count, not even three
// of them.
TEST_F(StageLayerTest, MonthEndButtonLooksAtEveryWeekEndOfTheLastWeek) {
    const struct {
        const char* name;
        std::string week4;
        bool shown;
    } rows[] = {
        {"week end without a star", stage(21, 931, "0", "0", "1"), false},
        {"week end with a star", stage(21, 931, "60", "1", "1"), true},
        {"a starless week end, then one with a star",
         stage(21, 931, "0", "0", "1") + "," + stage(21, 932, "80", "2", "1"), true},
        {"a star, then a starless week end", stage(21, 931, "60", "1", "0") + "," + stage(21, 932, "0", "0", "1"),
         false},
        {"no week end", stage(21, 931, "100", "3", "0"), false},
    };
    const std::string plain = stage(21, 931, "0", "0", "1");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string record = defaultRecord();
        // The text to replace has to equal the default W4 entry exactly. If the two drift apart,
        // find() returns npos and replace() throws, so a row cannot run with the wrong record
        // unnoticed.
        record.replace(record.find(plain), plain.size(), row.week4);
        loadRecord(record);
        month = runMonthScene();
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(map()->getEndActionBtn()->isVisible(), row.shown);
    }
}

TEST_F(StageLayerTest, PetButtonShowsTheHighestPetOwnedOrNothing) {
    setInfo({"dataPet", "pet1State"}, "0");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Without a pet the button is hidden by a scale of 0, so its visible flag would not tell.
    EXPECT_FLOAT_EQ(map()->getPetBtn()->getScale(), 0.f);
    setInfo({"dataPet", "pet1State"}, "1");
    setInfo({"dataPet", "pet2State"}, "1");
    month = runMonthScene();
    EXPECT_NE(map()->getPetBtn()->getNormalFile().find("sys_world_bt_pet2.png"), std::string::npos);
}

TEST_F(StageLayerTest, DateWeekOpensOnceWithTheCloud) {
    // 2021-08-20: the date month is September, week 3.
    setLocalTime(2021, 8, 20, 10);
    // Day 20 falls in the third week (19 to 25). The week opens only while hadW is "0", and
    // building the map sets it to "1".
    setInfo({"gameInfoDic", "September", "W3", "hadW"}, "0");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(infoText({"gameInfoDic", "September", "W3", "hadW"}), "1");
    EXPECT_TRUE(logContains("curTime->yearmonthday = 20210820"));
    advance(2.0);
    EXPECT_TRUE(map()->isTouchListenerOn());
    // The second scene finds hadW at "1" and therefore makes no cloud.
    month = runMonthScene();
    EXPECT_EQ(map()->getWeekCloud(), nullptr);
}

TEST_F(StageLayerTest, StagesOfALaterWeekDoNotStart) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // The device week is 4, so a stage of week 5 lies ahead of it and the tap is ignored.
    node(0)->setSelfWeek(5);
    tapNode(node(0));
    step();
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
}

TEST_F(StageLayerTest, BeforeTheMonthTutorialStepAStageStartsHalfASecondLater) {
    setInfo({"dataNewbie", "newbieState_4"}, "0");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    tapNode(node(0));
    EXPECT_TRUE(logContains("新手引导"));
    // Checked at 0.4 s and again at 0.6 s, on either side of the half second delay.
    advance(0.4);
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
    advance(0.2);
    EXPECT_NE(month->getCurGameLayer(), nullptr);
    EXPECT_EQ(Global::getInstance()->getCurStage(), node(0));
}

TEST_F(StageLayerTest, PetButtonWithoutAPetSaysSo) {
    setInfo({"dataPet", "pet1State"}, "0");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // The list of shown boxes is global, so it is emptied first to make the count of one mean this
    // call.
    engine::clearShownMessageBoxes();
    // The handler is called directly, as a button at scale 0 offers nothing to tap.
    map()->goToPet(map()->getPetBtn(), StageLayer::TouchPhase::ENDED);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].text, "宠物尚未开放请通过第一关");
    EXPECT_EQ(engine::shownMessageBoxes()[0].title, "错误");
}

TEST_F(StageLayerTest, MonthEndButtonReplaysTheMonthsEvent) {
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    map()->playEndAction(map()->getEndActionBtn(), StageLayer::TouchPhase::ENDED);
    // September's end shows pet 2 again.
    EXPECT_EQ(rewardShown(), "UILayer/spine/sys_ani_pet_get2.json");
}

// The first two fields are the month opened and pet 2's state before it. petGiven is the number of
// the pet whose reward is shown, with 0 for none, and the last two are the texts expected in the
// record right after the scene has started.
struct CatchUpCase {
    const char* month;
    const char* pet2State;
    int petGiven;
    const char* pet1After;
    const char* foodAfter;
};
class PetCatchUp : public StageLayerTest, public ::testing::WithParamInterface<CatchUpCase> {};
TEST_P(PetCatchUp, OpeningAMonthGivesItsPet) {
    const CatchUpCase& c = GetParam();
    loadRecord(defaultRecord());
    setInfo({"dataPet", "pet1State"}, "0");
    setInfo({"dataPet", "pet2State"}, c.pet2State);
    // Pet 2 brings ten of this food, so 13 afterwards means that it was granted and 3 that it was
    // not.
    setInfo({"dataPet", "petPropData", "petPropFood", "1"}, "3");
    // Three stars of the year: enough for pet 1 in September.
    info()["gameInfoDic"]["September"]["W1"]["GInf"][0]["Star"].SetString("3");
    // Every month shows September's pages here: the month name only picks the catch-up.
    for (int week = 1; week <= 4; ++week) {
        std::string dir = tempDir() + c.month + "/SceneUI/";
        std::filesystem::create_directories(dir);
        // copy_file() does not overwrite by default and throws if the target exists, so this
        // relies on a test folder without these pages.
        std::filesystem::copy_file(kFixtureTree + std::string("September/SceneUI/sys_main_bg_") + std::to_string(week) + ".png",
                                   dir + "sys_main_bg_" + std::to_string(week) + ".png");
    }
    Global::getInstance()->setCurMonthStr(c.month);
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    if (c.petGiven)
        EXPECT_EQ(rewardShown(), "UILayer/spine/sys_ani_pet_get" + std::to_string(c.petGiven) + ".json") << c.month;
    else
        EXPECT_EQ(rewardShown(), "");
    EXPECT_EQ(infoText({"dataPet", "pet1State"}), c.pet1After);
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropFood", "1"}), c.foodAfter);
}
// The pet on show is not in the record yet: September leaves pet 1 at "0", and October adds no
// food for pet 2. Pets of earlier months are entered at once, so April shows pet 3 and books pet
// 2's food, 3 + 10 = 13. If pet 2 was owned already, the food stays at 3.
INSTANTIATE_TEST_SUITE_P(Months, PetCatchUp,
                         ::testing::Values(CatchUpCase{"September", "0", 1, "0", "3"},
                                           CatchUpCase{"October", "0", 2, "1", "3"},
                                           CatchUpCase{"April", "0", 3, "1", "13"},
                                           CatchUpCase{"April", "1", 3, "1", "3"},
                                           CatchUpCase{"July", "0", 4, "1", "13"}),
                         [](const auto& info) {
                             // Test names must be unique and April occurs twice, so pet 2's state
                             // is part of the name.
                             return std::string(info.param.month) + "Pet2State" + info.param.pet2State;
                         });

class MissingPagesTest : public StageLayerTest {
protected:
    // October's folder and zip are made whatever name is passed, so the test with an empty name
    // can check that they survive. The file keep.txt stands for anything else in the folder.
    void setMonth(const std::string& name) {
        Global::getInstance()->setCurMonthStr(name.c_str());
        std::filesystem::create_directories(tempDir() + "October");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the scene starts.
        std::ofstream(tempDir() + "October.zip") << "zip";
        std::ofstream(tempDir() + "keep.txt") << "keep";
    }
};

TEST_F(MissingPagesTest, DeleteButtonRemovesOnlyAMonthFolder) {
    setMonth("October");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // No pages means no stages at all, so node() must not be used in these tests.
    EXPECT_TRUE(map()->getStageNodes().empty());
    ASSERT_NE(map()->getChildByName("noResourceTip"), nullptr);
    EXPECT_TRUE(tapWidget("noResourceDelete"));
    EXPECT_FALSE(std::filesystem::exists(tempDir() + "October"));
    EXPECT_FALSE(std::filesystem::exists(tempDir() + "October.zip"));
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "keep.txt"));
}

TEST_F(MissingPagesTest, WaitButtonKeepsTheFilesAndLeavesForHome) {
    setMonth("October");
    engine::Scene* home = nullptr;
    // Hands out an empty scene in place of the home screen and remembers it, so the test can
    // compare it with the scene that is running.
    MainLayer::homeSceneMaker = [&home] { return home = engine::Scene::create(); };
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    EXPECT_TRUE(tapWidget("noResourceWait"));
    step(2);
    // The maker is static and its lambda refers to the local variable home, so it has to be
    // cleared before this function returns.
    MainLayer::homeSceneMaker = nullptr;
    EXPECT_TRUE(homeScreenShown(runningScene(), home));
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "October.zip"));
}

TEST_F(MissingPagesTest, AnEmptyMonthNameDeletesNothing) {
    setMonth("");
    month = runMonthScene();
    ASSERT_NE(map(), nullptr);
    // Joined to an empty name, the path of the test folder is that folder itself, and deleting it
    // would take everything along. The button is still there, but it only logs that nothing was
    // deleted.
    EXPECT_TRUE(tapWidget("noResourceDelete"));
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "October"));
    EXPECT_TRUE(logContains("nothing deleted"));
}

}  // namespace
