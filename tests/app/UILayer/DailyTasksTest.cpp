/*
 * Exercises the daily tasks from the draw, through the marking of played stages and the gift, to
 * the panel that displays them. The tests meet the code through the user record: they put values
 * under its "DailyTasks" object, run one operation, and read the same object back or look at the
 * nodes built from it. Draw tests set the local clock first, because the shuffle is seeded with
 * the current second and is otherwise not repeatable. Panel tests set the record before they
 * create a panel, since its icons, ticks, bar and gift are checked straight after creation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "UILayer/DailyTasksLayer.h"
#include "Utilities/DailyTasks.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "support/TestFiles.h"

namespace {

using engine::Vec2;

// Adds the stage pictures and short access to the "DailyTasks" object to the shared fixture. The
// record, clock, log and scene used below are inherited.
class DailyTasksTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        // The stage node's pictures, 100 x 100 (shown 50 x 50 in the panel).
        std::vector<std::string> names;
        // Three kinds, each in an open and a lock form, give six files; the numbered pictures
        // below add ten, so sixteen are written. The icon tests compare against these names.
        for (const char* kind : {"normal", "hard", "boss"}) {
            names.push_back(std::string("sys_main_stage_") + kind);
            names.push_back(std::string("sys_main_stage_lock_") + kind);
        }
        for (int i = 1; i <= 5; ++i) {
            names.push_back("sys_main_stage_normal_" + std::to_string(i));
            names.push_back("sys_main_stage_lock_normal_" + std::to_string(i));
        }
        // A failed write is a fatal failure in SetUp, so gtest skips the test body instead of
        // reporting confusing picture mismatches later.
        for (const std::string& name : names)
            ASSERT_TRUE(testsupport::writePng(tempDir() + "UILayer/" + name + ".png", 100, 100, {90, 140, 200, 255}));
    }

    // Changes just the listed keys. The others keep what an earlier row or call left there, which
    // the loops over rows must allow for.
    void setTasks(const std::vector<std::pair<const char*, std::string>>& values) {
        for (const auto& [key, value] : values) setInfo({"DailyTasks", key}, value);
    }

    std::string task(const char* key) { return inMemory({"DailyTasks", key}); }

    /// The stage ids of the three slots, in order.
    std::vector<std::string> drawnIds() { return {task("firstID"), task("secondID"), task("thirdID")}; }

    // Compares the end of the path, because the pictures may lie under different search
    // directories. The size check comes first: without it the subtraction would wrap around for a
    // short path and compare() would throw. A null sprite counts as an empty path and so matches
    // no real file name.
    static bool showsPicture(engine::Sprite* sprite, const std::string& file) {
        std::string path = sprite ? sprite->getPicturePath() : "";
        return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
    }
};

// --- The draw -----------------------------------------------------------------------------------

/// What the C library's srand48/lrand48 give for the draw at the second `now`: the shuffled
/// positions of a list of n.
std::vector<int> referenceOrder(int n, long now) {
    // Starts from the identity order, so the result lists positions in the table's list and not
    // stage ids. For n of 0 or 1 the loop below does not run and the order stays as it is.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The seed is set again on each turn, so every turn sees the same random value and only the
    // modulus changes. Were that value 7 and n 3, turn 1 would swap position 1 with 7 % 2 = 1,
    // changing nothing, and turn 2 position 2 with 7 % 3 = 1, giving [0 2 1]. Seeding once before
    // the loop would give another order.
    for (int i = 1; i < n; ++i) {
        ::srand48(now);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(::lrand48() % (i + 1))]);
    }
    return order;
}

// One calendar day and the stages that may be drawn on it. An empty weekIds means that no tasks
// are expected, which also covers a week that is in the table but holds fewer than three stages.
struct DrawCase {
    const char* name;
    int month;
    int day;
    std::vector<std::string> weekIds;  // the table's list for that month and week; empty when none
};

// The rows run from enough stages to none: exactly three, more than three, two, a missing week, a
// month without weeks and a missing month. The last four must end in the same way.
const DrawCase kDrawCases[] = {
    {"September week 1 holds exactly three", 9, 6, {"1001", "1002", "1003"}},
    {"September week 2 holds five", 9, 10, {"2001", "2002", "2003", "2004", "2005"}},
    {"September week 3 holds only two", 9, 20, {}},
    {"September week 4 is missing", 9, 28, {}},
    {"October has no weeks", 10, 3, {}},
    {"November is missing", 11, 1, {}},
};

TEST_F(DailyTasksTest, TheDayIsDrawnFromTheTableByCalendarMonthAndWeek) {
    const std::vector<std::string> week2 = {"2001", "2002", "2003", "2004", "2005"};
    for (const DrawCase& row : kDrawCases) {
        SCOPED_TRACE(row.name);
        setLocalTime(2021, row.month, row.day, 10, 0, 7);
        // Starts from a finished day with its gift taken and with ids that are in none of the
        // lists, so a value the reset fails to overwrite shows up in the checks.
        setTasks({{"getGift", "1"}, {"firstSuc", "1"}, {"secondSuc", "1"}, {"thirdSuc", "1"}, {"firstID", "77"},
                  {"secondID", "77"}, {"thirdID", "77"}});
        // The log is emptied for each row, so the message looked for below must come from this
        // row's reset.
        clearLog();
        global()->resetDailyTasks();

        for (const char* done : {"getGift", "firstSuc", "secondSuc", "thirdSuc"}) EXPECT_EQ(task(done), "0") << done;
        // Too few stages must clear the slots to "0" and log the reason. Keeping the old 77s, or
        // filling only one or two slots, would fail here.
        if (row.weekIds.empty()) {
            EXPECT_EQ(drawnIds(), (std::vector<std::string>{"0", "0", "0"})) << "yesterday's tasks are gone";
            EXPECT_TRUE(logContains("three are needed; no tasks today"));
            continue;
        }
        // Computes the expected order from the same clock the draw used. This relies on
        // wallSeconds() still giving the second in which the reset ran.
        std::vector<int> order = referenceOrder(static_cast<int>(row.weekIds.size()),
                                                static_cast<long>(engine::clock::wallSeconds()));
        std::vector<std::string> expected;
        // The first three shuffled positions fill the three slots in order. With five stages and
        // the order [4 0 1 2 3], the slots would get 2005, 2001 and 2002.
        for (int k = 0; k < 3; ++k) expected.push_back(row.weekIds[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
        EXPECT_EQ(drawnIds(), expected);
    }
}

TEST_F(DailyTasksTest, AWeekOfThreeYieldsThoseThreeWithTheirPicturesAndLevels) {
    // Six different seconds give six seeds, so the result is checked for more than one shuffle.
    for (int second = 0; second < 6; ++second) {
        setLocalTime(2021, 9, 3, 8, 0, second);
        global()->resetDailyTasks();
        std::vector<std::string> ids = drawnIds();
        // The order depends on the second, but the set must not: with three stages for three
        // slots, a repeated or lost id would show after sorting.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<std::string>{"1001", "1002", "1003"}));
        // Picture and level must travel with the id through the shuffle. If the first slot holds
        // "1002", substr(3) gives "2", and firstIndex and firstLv must both be "2".
        for (const char* slot : {"first", "second", "third"}) {
            // In the table, stage 100k has picture k and level k.
            std::string k = task((std::string(slot) + "ID").c_str()).substr(3);
            EXPECT_EQ(task((std::string(slot) + "Index").c_str()), k);
            EXPECT_EQ(task((std::string(slot) + "Lv").c_str()), k);
        }
    }
}

TEST_F(DailyTasksTest, TheShuffleSwapsEachPositionWithTheDrawForTheCountSoFar) {
    engine::ValueMap table = engine::FileUtils::getInstance()->getValueMapFromFile(dailytasks::kTableFile);
    std::vector<int> asked;
    // Passing in the random function takes the clock out of the test: it records the count it is
    // asked for and always picks position 0.
    ASSERT_TRUE(dailytasks::draw(info(), table, 9, 2, [&asked](int n) {
        asked.push_back(n);
        return 0;
    }));
    // Five stages need four swaps, for positions 1 to 4, and each asks for a number below its
    // position plus one. Position 0 needs no draw, so 1 is not asked for.
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 4, 5}));
    // Always 0: [0 1 2 3 4] -> [1 0 2 3 4] -> [2 0 1 3 4] -> [3 0 1 2 4] -> [4 0 1 2 3].
    EXPECT_EQ(drawnIds(), (std::vector<std::string>{"2005", "2001", "2002"}));
    // The first slot holds 2005 and the second 2001, so these values must come from those stages'
    // own table entries and not from the slot numbers.
    EXPECT_EQ(task("firstLv"), "3");
    EXPECT_EQ(task("secondIndex"), "1");
}

TEST_F(DailyTasksTest, TheTimeSeededDrawRepeatsWithinOneSecond) {
    setLocalTime(2021, 9, 8, 9, 30, 0);
    std::vector<int> first, second;
    // The counts start at 2, so first[0] is the answer for n = 2 and first[4] the one for n = 6.
    for (int n = 2; n <= 6; ++n) first.push_back(dailytasks::dailyTaskRandom(n));
    for (int n = 2; n <= 6; ++n) second.push_back(dailytasks::dailyTaskRandom(n));
    EXPECT_EQ(first, second);
    ::srand48(static_cast<long>(engine::clock::wallSeconds()));
    // The first value after seeding serves both checks below. That holds only because
    // dailyTaskRandom seeds anew on each call; with one running sequence, the answer for n = 6
    // would come from the fifth value.
    long next = ::lrand48();
    EXPECT_EQ(first[0], next % 2);
    EXPECT_EQ(first[4], next % 6);
}

// --- Recording a played stage -------------------------------------------------------------------

TEST_F(DailyTasksTest, APlayedStageMarksEveryTaskWithItsId) {
    struct Row {
        int played;
        std::vector<std::string> done;
    };
    // The rows build on each other, since nothing is reset between them. Stage 9 is in no slot, 5
    // marks the first and third, and 7 adds the second while the earlier marks stay.
    const Row rows[] = {{9, {"0", "0", "0"}}, {5, {"1", "0", "1"}}, {7, {"1", "1", "1"}}};
    setTasks({{"firstID", "5"}, {"secondID", "7"}, {"thirdID", "5"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.played);
        dailytasks::updateDailyTasksData(row.played);
        EXPECT_EQ((std::vector<std::string>{task("firstSuc"), task("secondSuc"), task("thirdSuc")}), row.done);
    }
    // All three tasks are done by now, so the gift is due. Claiming it sets getGift to "1", which
    // makes the second claim fail.
    EXPECT_TRUE(dailytasks::read(info()).giftDue());
    EXPECT_TRUE(dailytasks::claimGift(info()));
    EXPECT_EQ(task("getGift"), "1");
    EXPECT_FALSE(dailytasks::claimGift(info())) << "the gift comes once per draw";
    // Takes the claimed mark away together with one finished task, so the refusal can only be due
    // to the unfinished second slot.
    setTasks({{"getGift", "0"}, {"secondSuc", "0"}});
    EXPECT_FALSE(dailytasks::claimGift(info())) << "not before all three are done";
    EXPECT_EQ(task("getGift"), "0");
}

TEST_F(DailyTasksTest, WithoutALoadedRecordNothingIsDrawnOrRecorded) {
    // A null document stands for a record that was not loaded. The draw and the recording must
    // both leave it null and not create an object in it.
    info().SetNull();
    global()->resetDailyTasks();
    dailytasks::updateDailyTasksData(5);
    EXPECT_TRUE(info().IsNull());
    EXPECT_TRUE(logContains("daily tasks: no user record loaded"));
}

// --- The panel ----------------------------------------------------------------------------------

TEST_F(DailyTasksTest, ThePanelLaysOutAroundItsBackground) {
    DailyTasksLayer* panel = DailyTasksLayer::create();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel);
    // Background 1000 x 600 at 0.5: W 500, H 300 about the centre (568, 384).
    EXPECT_EQ(panel->getPanel()->getPosition(), Vec2(568, 384));
    // The offsets are fractions of the shown size: 225 is 0.45 of 500 and 75 is 0.25 of 300.
    EXPECT_EQ(panel->getCloseButton()->getPosition(), Vec2(568 + 225, 384 + 75));
    // The columns are not symmetric: they lie 125 to the left of the centre, on it, and 135 to the
    // right.
    const float iconX[3] = {443, 568, 703};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(panel->getIcon(slot)->getPosition(), Vec2(iconX[slot], 369));
        EXPECT_EQ(panel->getPicture(slot)->getPosition(), Vec2(iconX[slot], 369));
        EXPECT_EQ(panel->getTick(slot)->getPosition(), Vec2(iconX[slot] + 25, 344));
        EXPECT_EQ(panel->getCount(slot)->getPosition(), Vec2(iconX[slot], 329));
        EXPECT_FALSE(panel->getTick(slot)->isVisible());
    }
    // Offsets such as 111.3 have no exact float form, so the bar and the gift are compared with a
    // tolerance.
    EXPECT_NEAR(panel->getProgressBar()->getPositionX(), 568 - 190, 1e-3);
    EXPECT_NEAR(panel->getProgressBar()->getPositionY(), 384 - 111.3, 1e-3);
    // With its anchor on the left edge the bar grows to the right as its x scale rises, and its
    // start stays in place.
    EXPECT_EQ(panel->getProgressBar()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_NEAR(panel->getGift()->getPositionX(), 568 + 155, 1e-3);
    EXPECT_NEAR(panel->getGift()->getPositionY(), 384 - 108, 1e-3);
}

TEST_F(DailyTasksTest, TheBarAndTheGiftFollowTheNumberOfTasksDone) {
    struct Row {
        std::vector<std::string> done;
        float barScale;
        const char* gift;
    };
    // The scales 0, 0.1, 0.3 and 0.55 depend on how many tasks are done and not on which: the
    // second row has just the middle one and the third row the two outer ones. The steps are
    // uneven, so the scale cannot be worked out as a fixed share for each task. The gift picture
    // changes only at three.
    const Row rows[] = {
        {{"0", "0", "0"}, 0.f, "UILayer/DailyTasks/sys_task_gift_1.png"},
        {{"0", "1", "0"}, 0.1f, "UILayer/DailyTasks/sys_task_gift_1.png"},
        {{"1", "0", "1"}, 0.3f, "UILayer/DailyTasks/sys_task_gift_1.png"},
        {{"1", "1", "1"}, 0.55f, "UILayer/DailyTasks/sys_task_gift_0.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.barScale);
        setTasks({{"firstSuc", row.done[0]}, {"secondSuc", row.done[1]}, {"thirdSuc", row.done[2]}});
        // A new panel is made for each row, so the new values are seen without relying on an open
        // panel to refresh itself.
        DailyTasksLayer* panel = DailyTasksLayer::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->getProgressBar()->getScaleX(), row.barScale);
        EXPECT_FLOAT_EQ(panel->getProgressBar()->getScaleY(), 0.5f);
        EXPECT_TRUE(showsPicture(panel->getGift(), row.gift));
        for (int slot = 0; slot < 3; ++slot) {
            bool done = row.done[static_cast<std::size_t>(slot)] == "1";
            EXPECT_EQ(panel->getTick(slot)->isVisible(), done);
            EXPECT_TRUE(showsPicture(panel->getCount(slot), done ? "UILayer/DailyTasks/sys_task_num_1.png"
                                                                 : "UILayer/DailyTasks/sys_task_num_0.png"));
        }
    }
}

TEST_F(DailyTasksTest, IconsAndPicturesShowLevelAndDoneState) {
    struct Row {
        const char* level;
        const char* done;
        const char* icon;
    };
    // Levels 1 to 3 choose the kind and the done state chooses the lock form. A level outside that
    // range falls back to the open normal icon, even for a finished task, as the row with level 0
    // shows.
    const Row rows[] = {
        {"1", "0", "UILayer/sys_main_stage_normal.png"},      {"2", "0", "UILayer/sys_main_stage_hard.png"},
        {"3", "0", "UILayer/sys_main_stage_boss.png"},        {"1", "1", "UILayer/sys_main_stage_lock_normal.png"},
        {"2", "1", "UILayer/sys_main_stage_lock_hard.png"},   {"3", "1", "UILayer/sys_main_stage_lock_boss.png"},
        {"0", "1", "UILayer/sys_main_stage_normal.png"},      {"4", "0", "UILayer/sys_main_stage_normal.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("level ") + row.level + " done " + row.done);
        // The keys starting with "second" belong to slot 1, the slot read below.
        setTasks({{"secondLv", row.level}, {"secondSuc", row.done}, {"secondIndex", "4"}});
        DailyTasksLayer* panel = DailyTasksLayer::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(showsPicture(panel->getIcon(1), row.icon)) << panel->getIcon(1)->getPicturePath();
        // The numbered picture ignores the level: it follows secondIndex and the done state alone.
        // For level 0 and done it is therefore the lock picture, although the icon is the open
        // one.
        EXPECT_TRUE(showsPicture(panel->getPicture(1), std::string(row.done) == "1"
                                                           ? "UILayer/sys_main_stage_lock_normal_4.png"
                                                           : "UILayer/sys_main_stage_normal_4.png"));
    }
}

TEST_F(DailyTasksTest, ShowingTheTasksSavesTheRecord) {
    setTasks({{"firstID", "1002"}});
    ASSERT_NE(DailyTasksLayer::create(), nullptr);
    // The test makes no save call itself, so the stored value must come from creating the panel.
    EXPECT_EQ(saved({"DailyTasks", "firstID"}), "1002");
}

TEST_F(DailyTasksTest, OpeningHidesTheBackButtonAndClosingShowsItAgain) {
    engine::Node* stageMap = engine::Node::create();
    scene->addChild(stageMap);
    // Keeps the calls in order, so a missing, doubled or reversed call fails the comparison: false
    // on opening, then true on closing.
    std::vector<bool> backButton;
    DailyTasksLayer* panel = DailyTasksLayer::open(stageMap, [&backButton](bool on) { backButton.push_back(on); });
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(backButton, (std::vector<bool>{false}));
    EXPECT_EQ(stageMap->getChildByName("DailyTasksLayer"), panel);
    EXPECT_EQ(panel->getLocalZOrder(), 254);
    step();

    // A weak reference does not keep the panel alive, so it can tell whether closing releases it.
    // The panel must be out of the map right after the tap; its release is checked only after
    // another frame.
    engine::WeakRef<DailyTasksLayer> alive(panel);
    tap(testsupport::worldPointOf(panel->getCloseButton()));
    EXPECT_EQ(backButton, (std::vector<bool>{false, true}));
    EXPECT_EQ(stageMap->getChildByName("DailyTasksLayer"), nullptr);
    step();
    EXPECT_TRUE(alive.expired());
}

}  // namespace
