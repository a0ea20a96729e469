/*
 * Checks how user events are queued in memory, written to disk and read back. Recording through
 * Global::saveUserDataForJson appends to a journal beside the event file, dropFrontUserData takes
 * sent events off the front, and initDataForJson loads the file, replays the journal over it and
 * leaves one merged file. The file is chosen by the user id in the key-value store, so a test
 * stores the id before it loads or records. A restart throws the memory state away, so what is
 * seen after it has come from the files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Utilities/UserFiles.h"

#include "UserDocTestSupport.h"

namespace {

using namespace userdoctest;

// 2021-09-06 10:00:00 in Shanghai, the harness's start time.
constexpr const char* kNow = "1630893600000";

// The documents are loaded once during set-up, for the user the harness has stored. A test about
// another user stores that id and loads again, and a test about recording before the load has to
// restart first.
class PendingEventsTest : public UserDocTest {
protected:
    void SetUp() override {
        UserDocTest::SetUp();
        manager()->initDataForJson("");
    }
    // Needs a queue with at least one event: Size() is unsigned, so Size() - 1 on an empty queue
    // would wrap to a huge index.
    std::string lastEvent() { return text(events()[events().Size() - 1]); }
    /// A new process as far as the app's state goes: a new Global and key-value store, the
    /// files as they are.
    void restart() {
        // Nothing is loaded again here. The next initDataForJson or the next recorded event has to
        // do that, which is what lets tests record into a state without documents.
        Global::destroyInstance();
        restartStore();
    }
};

// Dropping sent events from a list that holds none (or fewer than sent) erases no empty range.
TEST_F(PendingEventsTest, DroppingSentEventsFromAnEmptyListLeavesItEmpty) {
    // The counts cover nothing to drop, more than the list holds, and a negative number. The list
    // is made an empty array again in each pass, so one count cannot hide the effect of another.
    for (int count : {0, 1, 5, -2}) {
        manager()->initDataForJson("");
        events().SetArray();
        manager()->dropFrontUserData(count);
        EXPECT_TRUE(events().IsArray() && events().Empty()) << count;
        manager()->dropFrontUserDataOf("20002", count);
    }
    EXPECT_TRUE(events().Empty());
}

// The expected values are whole JSON texts, so the order of the keys counts as well as their
// presence. The value becomes resultScore for play-game and result for the three check- ops, where
// 0 is written too; for the other ops here it is left out, as the 7 given to sign-in shows. An
// empty target or resultCode gives no key.
TEST_F(PendingEventsTest, EachOpGetsItsKeysInTheirOrder) {
    struct Case {
        const char* op;
        const char* target;
        int value;
        const char* resultCode;
        std::string json;
    };
    // Begins with a comma because a key usually stands before it. The sign-in case has no earlier
    // key and cuts the comma off with substr(1). The time is a bare number, not a quoted string.
    const std::string tail = std::string(",\"time\":") + kNow;
    const std::string device = R"(,"devm":"PixelTest","devs":"11"})";
    const std::vector<Case> cases = {
        {"enter-game", "105", 0, "", R"({"target":"105")" + tail + R"(,"op":"enter-game")" + device},
        {"play-game", "105", 85, "", R"({"resultScore":85,"target":"105")" + tail + R"(,"op":"play-game")" + device},
        {"sign-in", "", 7, "", "{" + tail.substr(1) + R"(,"op":"sign-in")" + device},
        {"check-package", "May.zip", 0, "9e107d9d372bb6826bd81d3542a419d6",
         R"({"result":0,"resultCode":"9e107d9d372bb6826bd81d3542a419d6","target":"May.zip")" + tail +
             R"(,"op":"check-package")" + device},
        {"check-unzip-package", "May.zip", 1, "",
         R"({"result":1,"target":"May.zip")" + tail + R"(,"op":"check-unzip-package")" + device},
        {"check-delete-package", "May.zip", 1, "",
         R"({"result":1,"target":"May.zip")" + tail + R"(,"op":"check-delete-package")" + device},
        {"unzip-package", "May.zip", 1, "", R"({"target":"May.zip")" + tail + R"(,"op":"unzip-package")" + device},
        {"something-new", "x", 3, "code", R"({"resultCode":"code","target":"x")" + tail + R"(,"op":"something-new")" +
                                              device},
    };
    // The queue is not emptied between cases, so lastEvent() picks out the one just recorded, and
    // the size afterwards shows that each call added exactly one event.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        global()->saveUserDataForJson(c.op, c.target, c.value, c.resultCode);
        EXPECT_EQ(lastEvent(), c.json);
    }
    EXPECT_EQ(events().Size(), cases.size());
}

TEST_F(PendingEventsTest, EveryEventIsOnDiskAtOnceAndInTheEventFileAfterTheNextLoad) {
    // The id must be stored before the load, since it decides which file the queue belongs to.
    // Otherwise the events would not be found in the file of user 77.
    Global::saveString("77", "userid");
    manager()->initDataForJson("");
    global()->saveUserDataForJson("sign-out", "", 0, "");
    EXPECT_TRUE(logContains("用户日志数据保存本地4 = " + lastEvent()));
    global()->saveUserDataForJson("sign-in", "", 0, "");
    std::string queued = text(events());
    // Owner read and write only: the journal holds a user's activity and must not be created with
    // wider permissions.
    EXPECT_EQ(fileMode(dataFile("77") + ".journal"), 0600u);

    // No save or flush comes before the restart, so both events must have been on disk when their
    // recording calls returned.
    restart();
    manager()->initDataForJson("");
    EXPECT_EQ(text(events()), queued);
    EXPECT_EQ(testsupport::readFile(dataFile("77")), queued) << "the journal is merged into the event file";
    EXPECT_FALSE(std::filesystem::exists(dataFile("77") + ".journal"));
}

TEST_F(PendingEventsTest, WithoutTheHostsDeviceMethodsTheirKeysAreLeftOut) {
    // Takes away the registered host methods that answered "PixelTest" and "11". The devm and devs
    // keys then disappear altogether instead of carrying empty strings.
    engine::HostBridge::reset();
    global()->saveUserDataForJson("sign-in", "", 0, "");
    EXPECT_EQ(lastEvent(), std::string("{\"time\":") + kNow + ",\"op\":\"sign-in\"}");
}

TEST_F(PendingEventsTest, APlayedRoundCarriesItsScreenshotsOnlyAfterASucceededRequest) {
    // Number 2 is missing on purpose: a gap must neither end the search nor leave an empty element
    // in the array.
    testsupport::writeFile(tempDir() + "ScreenShot1.png", "abc");
    testsupport::writeFile(tempDir() + "ScreenShot3.png", "hello");

    // The pictures are already on disk here, so the missing key can only be due to the failed
    // request.
    global()->lastRequestSucceeded = false;
    global()->saveUserDataForJson("play-game", "105", 60, "");
    EXPECT_EQ(lastEvent().find("resultSnapshot"), std::string::npos);
    EXPECT_TRUE(logContains("score = 60"));

    global()->lastRequestSucceeded = true;
    global()->saveUserDataForJson("play-game", "105", 100, "");
    // The pictures are embedded as base64 in the order of their numbers: the 3 bytes "abc" become
    // the 4 characters YWJj, and the 5 bytes "hello" become 8 characters with one padding sign.
    EXPECT_EQ(lastEvent(), std::string(R"({"resultScore":100,"resultSnapshot":["YWJj","aGVsbG8="],"target":"105",)") +
                               "\"time\":" + kNow + R"(,"op":"play-game","devm":"PixelTest","devs":"11"})");
}

// Here the request succeeded but no picture exists, and the key is left out rather than written as
// an empty array.
TEST_F(PendingEventsTest, APlayedRoundWithoutScreenshotsHasNoSnapshotKey) {
    global()->lastRequestSucceeded = true;
    global()->saveUserDataForJson("play-game", "7", 20, "");
    EXPECT_EQ(lastEvent().find("resultSnapshot"), std::string::npos);
}

TEST_F(PendingEventsTest, EventsRecordedBeforeTheDocumentsAreLoadedStillReachAFile) {
    // Undoes the load made in SetUp, so the event is recorded while no documents are in memory.
    // The second restart then discards the queue, and the one event counted must have come through
    // the disk.
    restart();
    global()->saveUserDataForJson("sign-in", "", 0, "");
    restart();
    manager()->initDataForJson("");
    EXPECT_EQ(parsedFile(dataFile()).Size(), 1u);
}

TEST_F(PendingEventsTest, AnEventBeforeSignInJoinsTheEventsLeftFromTheLastSession) {
    Global::saveString("77", "userid");
    testsupport::writeFile(dataFile("77"), R"([{"time":1,"op":"sign-in"},{"time":2,"op":"enter-game"}])");
    // Without this restart the queue loaded in SetUp would still be in memory. The stored user id
    // survives it, so the next recording still belongs to user 77.
    restart();
    // The app goes to the background on the login screen: the documents are not loaded yet.
    global()->saveUserDataForJson("sign-out", "", 0, "");
    // Recording first loads the two events on disk and then appends its own, 2 + 1 = 3. Starting
    // from an empty queue instead would lose the earlier session.
    EXPECT_EQ(events().Size(), 3u);
    restart();
    manager()->initDataForJson("");
    ASSERT_EQ(events().Size(), 3u);
    // A loaded record keeps its text as it was; the device keys are added when an event is
    // recorded, not when it is read.
    EXPECT_EQ(text(events()[0]), R"({"time":1,"op":"sign-in"})");
    EXPECT_EQ(std::string(events()[2]["op"].GetString()), "sign-out");
}

TEST_F(PendingEventsTest, AfterAChangeOfUserEventsGoToTheNewUsersFileOnly) {
    Global::saveString("1", "userid");
    manager()->initDataForJson("");
    global()->saveUserDataForJson("enter-game", "101", 0, "");
    // The login screen stores the next user before the documents are loaded again.
    Global::saveString("2", "userid");
    testsupport::writeFile(dataFile("2"), R"([{"time":5,"op":"sign-in"}])");
    // User 1's queue is still in memory at this point. Recording has to notice that the stored
    // user is now 2, load that user's file and append there, or the event would be credited to the
    // wrong user.
    global()->saveUserDataForJson("enter-game", "202", 0, "");
    ASSERT_EQ(events().Size(), 2u) << "the second user's file and the new event";
    EXPECT_EQ(text(events()[0]), R"({"time":5,"op":"sign-in"})");
    EXPECT_EQ(std::string(events()[1]["target"].GetString()), "202");

    // Loading both users from disk shows that the switch left user 1 with the event for 101 alone
    // and user 2 with the old record plus the one for 202.
    restart();
    Global::saveString("1", "userid");
    manager()->initDataForJson("");
    ASSERT_EQ(events().Size(), 1u);
    EXPECT_EQ(std::string(events()[0]["target"].GetString()), "101");
    restart();
    Global::saveString("2", "userid");
    manager()->initDataForJson("");
    EXPECT_EQ(events().Size(), 2u);
}

// The journal's first line names the size and checksum of the event file it was begun on. A
// journal with another fingerprint is discarded unread, because replaying it would repeat records
// already merged into the file.
TEST_F(PendingEventsTest, AJournalIsMergedOnlyOntoTheEventFileItExtends) {
    const std::string queue = R"([{"time":1,"op":"sign-in"}])";
    const std::string journal = dataFile() + ".journal";
    struct Case {
        const char* name;
        std::string header;
        std::string lines;
        std::size_t loaded;
    };
    // Large enough: 14 characters of text, at most 20 digits, a space, 8 hex digits and the
    // newline make 44, plus the terminator.
    char header[64];
    userfiles::Fingerprint print = userfiles::fingerprintOf(queue);
    std::snprintf(header, sizeof header, "kids-events 1 %llu %08x\n", static_cast<unsigned long long>(print.size),
                  print.crc);
    // The queue starts with one record. A line counts only once its newline is written, so a cut
    // "drop 1" is ignored although it reads as complete. Lines apply in order: with "drop 2" after
    // the first addition, 1 + 1 - 2 leaves none, and the later record makes 1. A drop larger than
    // the queue empties it, and a drop without a positive number is skipped.
    const std::vector<Case> cases = {
        {"extends the file", header, "{\"time\":2,\"op\":\"a\"}\n{\"time\":3,\"op\":\"b\"}\n", 3},
        {"last line cut short by a crash", header, "{\"time\":2,\"op\":\"a\"}\n{\"time\":3,\"o", 2},
        {"a damaged line is left out", header, "{\"time\":2,\"op\":\"a\"}\nnot json\n{\"time\":4}\n", 3},
        {"left from a rewrite that finished", "kids-events 1 2 00000000\n", "{\"time\":2,\"op\":\"a\"}\n", 1},
        {"drops the first records", header, "{\"time\":2,\"op\":\"a\"}\ndrop 2\n{\"time\":3,\"op\":\"b\"}\n",
         1},
        {"drops more than there are", header, "drop 5\n{\"time\":2,\"op\":\"a\"}\n", 1},
        {"a drop cut short by a crash", header, "{\"time\":2,\"op\":\"a\"}\ndrop 1", 2},
        {"a damaged drop is left out", header, "drop x1\ndrop 0\ndrop -1\n{\"time\":2,\"op\":\"a\"}\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each case because the load rewrites the first and
        // deletes the second. No restart is needed, as initDataForJson reads the files again even
        // with a queue in memory.
        testsupport::writeFile(dataFile(), queue);
        testsupport::writeFile(journal, c.header + c.lines);
        manager()->initDataForJson("");
        EXPECT_EQ(events().Size(), c.loaded);
        EXPECT_EQ(parsedFile(dataFile()).Size(), c.loaded);
        EXPECT_FALSE(std::filesystem::exists(journal));
    }
}

// A drop over a queue that is empty by then erases no empty range.
TEST_F(PendingEventsTest, AJournalsDropOverAnEmptyQueueLeavesItEmpty) {
    const std::string journal = dataFile() + ".journal";
    // In the last case the queue goes 1, 0, 0, 1, 0: the second drop meets an empty queue, the
    // record is added after it, and "drop 4" removes that one record.
    const struct {
        const char* queue;
        const char* lines;
        std::size_t loaded;
    } cases[] = {
        {"[]", "drop 1\n", 0},
        {"[]", "drop 3\n{\"time\":2,\"op\":\"a\"}\n", 1},
        {R"([{"time":1,"op":"sign-in"}])", "drop 1\ndrop 2\n", 0},
        {R"([{"time":1,"op":"sign-in"}])", "drop 1\ndrop 1\n{\"time\":2,\"op\":\"a\"}\ndrop 4\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " " + c.lines);
        // Taken from the case's own queue, so that the header matches and the drop lines are
        // really replayed. With a wrong fingerprint the journal would be discarded and the cases
        // starting from "[]" would prove little.
        userfiles::Fingerprint print = userfiles::fingerprintOf(c.queue);
        char header[64];
        std::snprintf(header, sizeof header, "kids-events 1 %llu %08x\n", static_cast<unsigned long long>(print.size),
                      print.crc);
        testsupport::writeFile(dataFile(), c.queue);
        testsupport::writeFile(journal, std::string(header) + c.lines);
        manager()->initDataForJson("");
        EXPECT_EQ(events().Size(), c.loaded);
        EXPECT_EQ(parsedFile(dataFile()).Size(), c.loaded);
    }
}

TEST_F(PendingEventsTest, SentEventsAreDroppedByAJournalLineAndStayDroppedAfterARestart) {
    Global::saveString("77", "userid");
    manager()->initDataForJson("");
    for (int i = 0; i < 5; ++i) global()->saveUserDataForJson("enter-game", std::to_string(i), 0, "");
    const std::string fileBefore = testsupport::readFile(dataFile("77"));

    // Returns the text of what is left after the drop, so a caller can go on with the remaining
    // events without another call.
    std::string head = manager()->dropFrontUserData(2);
    EXPECT_EQ(events().Size(), 3u);
    EXPECT_EQ(head, text(events()));
    EXPECT_EQ(testsupport::readFile(dataFile("77")), fileBefore) << "the event file is not rewritten";
    manager()->dropFrontUserData(1);
    // Recorded after the drops, so the replay must keep the order of journal lines. Targets 0 to 4
    // lose 0 and 1, then 2, and gain 5, which leaves 3, 4 and 5.
    global()->saveUserDataForJson("enter-game", "5", 0, "");
    const std::string queued = text(events());

    restart();
    manager()->initDataForJson("");
    EXPECT_EQ(text(events()), queued);
    std::vector<std::string> targets;
    for (const auto& event : events().GetArray()) targets.push_back(event["target"].GetString());
    EXPECT_EQ(targets, (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(testsupport::readFile(dataFile("77")), queued) << "the load folds the journal in";

    // Dropping the whole queue is handled differently from a partial drop: the event file becomes
    // an empty array and the journal is deleted, instead of getting another drop line.
    manager()->dropFrontUserData(3);
    EXPECT_EQ(testsupport::readFile(dataFile("77")), "[]");
    EXPECT_FALSE(std::filesystem::exists(dataFile("77") + ".journal"));
}

TEST_F(PendingEventsTest, EventsRecordedUntilAKillAreAllThereAfterTheRestart) {
    // The delay changes from round to round to hit different moments of a write: 0 in round 0,
    // 1899 in round 9, then 110 in round 10, where 2110 wraps at 2000. The queue keeps growing
    // over the rounds, hence the count taken before each.
    for (int round = 0; round < 40; ++round) {
        restart();
        manager()->initDataForJson("");
        std::size_t before = events().Size();
        std::size_t recorded = stepsBeforeKill(
            [&] { global()->saveUserDataForJson("enter-game", std::to_string(round), 0, ""); },
            static_cast<useconds_t>((round * 211) % 2000));
        // A round in which nothing was recorded would satisfy the bounds below without showing
        // anything.
        ASSERT_GT(recorded, 0u);

        restart();
        manager()->initDataForJson("");
        ASSERT_GE(events().Size(), before + recorded) << "round " << round;
        // One event more than counted is allowed: the kill can fall after the event reached the
        // disk but before its step was counted.
        ASSERT_LE(events().Size(), before + recorded + 1) << "round " << round;
        // A half-written last line must not turn up as a record after the merge.
        for (const auto& event : events().GetArray()) ASSERT_TRUE(event.IsObject() && event.HasMember("op"));
    }
}

}  // namespace

namespace {

// A queue loaded ahead (on a worker) is what the first use finds, for the user stored by then.
TEST_F(PendingEventsTest, AQueueLoadedAheadIsTakenOverByTheFirstUseOfTheUserStoredThen) {
    // The load ahead is made for user 77. The cases vary who is stored at the first use and
    // whether that use is a recording or the sign-in load, since both have to check the owner
    // before taking the queue over.
    struct Case {
        const char* name;
        const char* storedAtUse;  // the user stored when the events are first used
        bool recordFirst;         // the first use records an event (else the sign-in load)
        std::vector<std::string> targets;
    };
    const std::vector<Case> cases = {
        {"recorded for the same user", "77", true, {"a", "b", "new"}},
        {"loaded at sign-in of the same user", "77", false, {"a", "b"}},
        {"recorded after a change of user", "88", true, {"other", "new"}},
        {"loaded at sign-in of another user", "88", false, {"other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // User 77's file and a journal beside it that adds one record and drops none.
        Global::saveString("77", "userid");
        // The first case leaves a journal with "new" beside this file. It was begun on other
        // content, so its header does not fit "[]" and the next load discards it.
        testsupport::writeFile(dataFile("77"), "[]");
        manager()->initDataForJson("");
        global()->saveUserDataForJson("enter-game", "a", 0, "");
        global()->saveUserDataForJson("enter-game", "b", 0, "");
        testsupport::writeFile(dataFile("88"), R"([{"target":"other","op":"enter-game"}])");
        std::filesystem::remove(dataFile("88") + ".journal");

        restart();
        Global::saveString("77", "userid");
        // Runs directly here, not on a worker, so the queue is ready before the stored user may
        // change on the next line.
        manager()->preloadUserData();
        Global::saveString(c.storedAtUse, "userid");
        if (c.recordFirst)
            global()->saveUserDataForJson("enter-game", "new", 0, "");
        else
            manager()->initDataForJson("");
        std::vector<std::string> targets;
        for (const auto& event : events().GetArray()) targets.push_back(event["target"].GetString());
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(manager()->userDataOwner(), c.storedAtUse);
        // Holds in the first case as well, where user 77 has three events: "new" is still in the
        // journal at that time, and the event file contains just "a" and "b".
        EXPECT_EQ(parsedFile(dataFile("77")).Size(), 2u) << "the load ahead folds user 77's journal in";
    }
}

}  // namespace
