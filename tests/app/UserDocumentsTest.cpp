/*
 * Tests how a user's two JSON files, the record and the event list, are loaded, repaired, rebuilt
 * and saved. Most tests store a user id, put chosen bytes in the file that id names, run a load,
 * and then compare three places: the document in memory, the file on disk and the log. The load
 * must come first, since the star refresh, the month rebuild and the saves all work on the
 * document it leaves in memory. The clock stands still unless a test sets it, so dates and file
 * names can be compared exactly. Two tests fork, one to kill a save midway and one to fill a disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "UserDocTestSupport.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace {

using namespace userdoctest;
using Names = std::vector<std::string>;

// The reader of outside JSON refuses nesting past kMaxDepth before it builds anything, and
// counts only the brackets outside strings.
TEST(OutsideJson, NestingIsBoundedAndCountedOutsideStrings) {
    // Wraps the inner text in `depth` pairs of square brackets, so nested(2) gives [[1]]. The
    // result is well-formed at any depth, which leaves the depth as the only ground for refusing
    // it.
    auto nested = [](int depth, const std::string& inner = "1") {
        return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
    };
    // Each row gives a text and whether the reader must accept it. The two rows with brackets
    // inside a string are far deeper than the bound if the brackets are simply counted, so they
    // pass only when string contents and escaped quotes are followed correctly.
    const struct {
        const char* name;
        std::string text;
        bool read;
    } rows[] = {
        {"at the bound", nested(userdoc::kMaxDepth), true},
        {"one past it", nested(userdoc::kMaxDepth + 1), false},
        {"a hostile reply", nested(130000), false},
        {"unclosed and hostile", std::string(130000, '['), false},
        {"objects count too", std::string(40, '{') + "}", false},
        {"brackets in a string", "[\"" + std::string(1000, '[') + "\"]", true},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(100, '{') + "\"]", true},
        {"a plain object", R"({"version":"1.0.0"})", true},
        {"not JSON", "<html>", false},
    };
    for (const auto& row : rows) {
        rapidjson::Document doc;
        userdoc::ParseFailure failure;
        EXPECT_EQ(userdoc::parseJson(row.text, doc, failure), row.read) << row.name << ": " << failure.reason;
        // The wording of the reason is checked just for refused texts over 1000 bytes, which are
        // the two rows with 130000 brackets. Short refused rows such as the HTML one fail for
        // other reasons.
        if (!row.read && row.text.size() > 1000) { EXPECT_NE(failure.reason.find("nests deeper"), std::string::npos); }
    }
}

TEST_F(UserDocTest, FreshRecordHoldsEveryKeyInItsOrderWithItsDefaults) {
    // The month given here counts from 1 while the stored one counts from 0 as in std::tm, so
    // March is written as "2". The year is stored in full, not as years since 1900.
    setLocalTime(2018, 3, 5, 14, 7, 9);
    manager()->initDataForJson("");
    const rapidjson::Document& doc = info();

    EXPECT_EQ(keys(&doc), (Names{"user", "loginTime", "gameInfoDic", "gameLockDic", "dataAcquisition", "dataPet",
                                 "dataNewbie", "DailyTasks", "monStar"}));
    EXPECT_EQ(text(doc["user"]), R"({"userid":"","gameSurplusTime":"15","parentLimitTime":"15"})");
    EXPECT_EQ(text(doc["loginTime"]), R"({"year":"2018","mon":"2","mday":"5","hour":"14","min":"7","sec":"9"})");
    EXPECT_EQ(text(doc["dataAcquisition"]), R"({"allStarCout":"0","deviceId":"0","isNovice":"1"})");

    // October is at index 1 of the month names, so the first stage of its second week has the id
    // 2*100 + 2*10 + 1 = 221, which is the GUUID expected below.
    Names months(s_MonthStr, s_MonthStr + 12);
    EXPECT_EQ(keys(at(doc, {"gameInfoDic"})), months);
    EXPECT_EQ(keys(at(doc, {"gameLockDic"})), months);
    // One stage entry: the table's keys as text (integers too), then the builder's own.
    EXPECT_EQ(text(*at(doc, {"gameInfoDic", "October", "W2", "GInf"})),
              R"([{"GChName":"游戏","GId":"21","GName":"game21","GQuestIdx":"1","GScore":"0","GTpIdx":"0",)"
              R"("GUUID":"221","RId":"1","StageNum":"3","Teach":"0","WEnd":"0","Star":"0","GLock":"0","hadG":"0"},)"
              R"({"GChName":"游戏","GId":"21","GName":"game21","GQuestIdx":"1","GScore":"0","GTpIdx":"0",)"
              R"("GUUID":"222","RId":"1","StageNum":"3","Teach":"0","WEnd":"1","Star":"0","GLock":"0","hadG":"0"}])");
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(s_MonthStr[m]);
        const char* month = s_MonthStr[m].c_str();
        EXPECT_EQ(keys(at(doc, {"gameInfoDic", month})), (Names{"PlayerPos", "W1", "W2", "W3", "W4"}));
        EXPECT_EQ(keys(at(doc, {"gameInfoDic", month, "W3"})), (Names{"GInf", "hadW"}));
        // Only the first stage of each month's first week is unlocked.
        std::string locks;
        // Joins the lock flags of the month's four weeks with two stages each into one string of
        // eight digits. A "1" stands for an unlocked stage, so "10000000" also shows that no later
        // week starts open.
        for (const std::string& week : s_WeekStr)
            for (const auto& entry : (*at(doc, {"gameInfoDic", month, week.c_str(), "GInf"})).GetArray())
                locks += entry["GLock"].GetString();
        EXPECT_EQ(locks, "10000000");
        // Only the month at index 0 starts open, and all six of its lock flags agree. The other
        // eleven months have "0" throughout, even though the first stage of their first week is
        // marked unlocked in the progress tree.
        const char* x = m == 0 ? "1" : "0";
        std::string lock = std::string(R"({"MLock":")") + x + R"(","IsDownload":")" + x +
                           R"(","WLockDic":{"W1":")" + x + R"(","W2":")" + x + R"(","W3":")" + x +
                           R"(","W4":")" + x + R"("}})";
        EXPECT_EQ(text(*at(doc, {"gameLockDic", month})), lock);
    }

    EXPECT_EQ(keys(at(doc, {"dataPet"})), (Names{"pet1State", "pet2State", "pet3State", "pet4State", "petTs",
                                                 "hungryValue", "dirtyValue", "moodValue", "bodyIdx",
                                                 "jewelryIdx", "petPropData"}));
    EXPECT_EQ(str(doc, {"dataPet", "hungryValue"}), "70");
    EXPECT_EQ(str(doc, {"dataPet", "dirtyValue"}), "29");
    EXPECT_EQ(str(doc, {"dataPet", "moodValue"}), "70");
    const rapidjson::Value* items = at(doc, {"dataPet", "petPropData"});
    EXPECT_EQ(keys(items), (Names{"petPropTicket", "petPropFood", "petPropClean", "petPropToy", "petPropBody",
                                  "petPropJewelry"}));
    std::size_t itemCount = 0;
    for (auto it = items->MemberBegin(); it != items->MemberEnd(); ++it) {
        // Item names must run "1", "2", "3" and so on without a gap. Sorting them as text would
        // put "10" before "2" and fail here, so this guards the numeric order as well as
        // completeness.
        int expected = 1;
        for (auto item = it->value.MemberBegin(); item != it->value.MemberEnd(); ++item, ++expected)
            EXPECT_EQ(item->name.GetString(), std::to_string(expected)) << "indexes in increasing order";
        itemCount += it->value.MemberCount();
    }
    EXPECT_EQ(itemCount, 220u);
    // The starting stock is not zero everywhere: the first clean item starts at 10 and the first
    // body item at 1, while the neighbours checked here start at 0.
    EXPECT_EQ(str(doc, {"dataPet", "petPropData", "petPropClean", "1"}), "10");
    EXPECT_EQ(str(doc, {"dataPet", "petPropData", "petPropClean", "2"}), "0");
    EXPECT_EQ(str(doc, {"dataPet", "petPropData", "petPropBody", "1"}), "1");
    EXPECT_EQ(str(doc, {"dataPet", "petPropData", "petPropJewelry", "62"}), "0");

    EXPECT_EQ(text(doc["dataNewbie"]),
              R"({"newbieIndex":"0","newbieState_0":"0","newbieState_1":"0","newbieState_2":"0",)"
              R"("newbieState_3":"0","newbieState_4":"0","newbieState_5":"0","newbieState_6":"0",)"
              R"("newbieState_7":"0","petGame_1":"0","petGame_2":"0","petGame_3":"0"})");
    EXPECT_EQ(text(doc["DailyTasks"]),
              R"({"getGift":"0","firstSuc":"0","firstID":"0","firstLv":"0","firstIndex":"0","secondSuc":"0",)"
              R"("secondID":"0","secondLv":"0","secondIndex":"0","thirdSuc":"0","thirdID":"0","thirdLv":"0",)"
              R"("thirdIndex":"0"})");
    Names starKeys;
    for (const std::string& m : s_MonthStr) starKeys.push_back(m + "StarCount");
    EXPECT_EQ(keys(at(doc, {"monStar"})), starKeys);
}

TEST_F(UserDocTest, WithoutAnyFileTheFreshRecordAndAnEmptyEventListAreWritten) {
    // An empty text means that no record was handed in, so the load looks for the local file and,
    // finding none, builds the fresh record and writes it out.
    manager()->initDataForJson("");
    EXPECT_TRUE(logContains("用户日志数据保存本地2 = []"));
    // No user id stored: the default names.
    EXPECT_EQ(testsupport::readFile(dataFile()), "[]");
    std::string saved = testsupport::readFile(infoFile());
    EXPECT_EQ(saved, text(info())) << "compact text, no line end";
    EXPECT_EQ(saved.find('\n'), std::string::npos);
    EXPECT_EQ(str(parsedFile(infoFile()), {"dataAcquisition", "allStarCout"}), "0");
    EXPECT_TRUE(events().IsArray());
    EXPECT_EQ(events().Size(), 0u);
}

TEST_F(UserDocTest, AGoodFileIsLoadedWithItsStarTotalRefreshed) {
    Global::saveString("10001", "userid");
    // The stored counts are stale on purpose: the total is "0" and monStar is empty. The stages
    // hold 3 + 2 + 1 = 6 stars in September and 3 in May, so the expected 6, 3 and 9 can only come
    // from recounting.
    const std::string record =
        R"({"user":{"userid":"10001","gameSurplusTime":"9.50","parentLimitTime":"20"},)"
        R"("gameInfoDic":{"September":{"W1":{"GInf":[{"Star":"3"},{"Star":"2"}]},"W4":{"GInf":[{"Star":"1"}]}},)"
        R"("May":{"W2":{"GInf":[{"Star":"3"}]}}},"dataAcquisition":{"allStarCout":"0"},"monStar":{}})";
    testsupport::writeFile(infoFile("10001"), record);
    testsupport::writeFile(dataFile("10001"), R"([{"time":1,"op":"sign-in"},{"time":2,"op":"sign-out"}])");

    manager()->initDataForJson("");
    EXPECT_EQ(str(info(), {"user", "gameSurplusTime"}), "9.50");
    EXPECT_EQ(str(info(), {"dataAcquisition", "allStarCout"}), "9");
    EXPECT_EQ(str(info(), {"monStar", "SeptemberStarCount"}), "6");
    EXPECT_EQ(str(info(), {"monStar", "MayStarCount"}), "3");
    // A month with no progress in the record still gets a count of "0" from the refresh.
    EXPECT_EQ(str(info(), {"monStar", "AugustStarCount"}), "0");
    // The refreshed total goes back to disk during the load itself, without a separate save.
    EXPECT_EQ(str(parsedFile(infoFile("10001")), {"dataAcquisition", "allStarCout"}), "9");
    ASSERT_EQ(events().Size(), 2u);
    EXPECT_TRUE(logContains("m_userDataDoc MemberCount = 2"));
    EXPECT_TRUE(logContains(R"(用户日志数据保存本地1 = [{"time":1,"op":"sign-in"},{"time":2,"op":"sign-out"}])"));
    EXPECT_TRUE(filesStartingWith(tempDir(), "UserInfo10001.json.damaged").empty());
}

TEST_F(UserDocTest, ARecordTextIsUsedAndOneThatDoesNotParseLeavesTheLocalFileInForce) {
    Global::saveString("7", "userid");
    testsupport::writeFile(infoFile("7"), R"({"user":{"parentLimitTime":"12"},"monStar":{}})");

    manager()->initDataForJson(R"({"user":{"parentLimitTime":"25"},"monStar":{}})");
    EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "25");
    EXPECT_EQ(str(parsedFile(infoFile("7")), {"user", "parentLimitTime"}), "25") << "the text replaces the file";

    // The load above replaced the file with the handed-in text, so the local record is written
    // again before the refusals are tried.
    testsupport::writeFile(infoFile("7"), R"({"user":{"parentLimitTime":"12"},"monStar":{}})");
    // The first text does not parse at all. The other two are valid JSON but not objects, and a
    // record must be an object, so all three are refused and the file's limit of 12 is used.
    for (const char* refused : {"<html>502</html>", "[1,2,3]", "\"just a string\""}) {
        SCOPED_TRACE(refused);
        clearLog();
        manager()->initDataForJson(refused);
        EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "12");
        EXPECT_TRUE(logContains("initDataForJson: the record text is refused"));
    }
    EXPECT_TRUE(filesStartingWith(tempDir(), "UserInfo7.json.damaged").empty()) << "only files are kept aside";
}

TEST_F(UserDocTest, DamagedRecordFileIsKeptAsideAndAFreshRecordTakesItsPlace) {
    struct Case {
        const char* name;
        // Held as a std::string because the garbage case starts with a zero byte, which would end
        // a C string at once. Its length of 10 is therefore passed explicitly.
        std::string bytes;
        // Whether the log must mention the parser's error. It is false for texts that parse but
        // are not an object and for those refused for their depth before the parser runs.
        bool parseError;
    };
    const std::vector<Case> cases = {
        {"truncated", R"({"user":{"gameSurplusTime":"1)", true},
        {"garbage", std::string("\x00\x01\xff binary", 10), true},
        {"trailing text", R"({"user":{}} and more)", true},
        {"an array", R"([{"user":{}}])", false},
        {"nested too deep", std::string(5000, '[') + std::string(5000, ']'), false},
        {"object nested too deep", [] {
             // Builds forty objects, one inside the other, and closes every one. The text is
             // proper JSON, so the refusal can only be due to its depth.
             std::string s;
             for (int i = 0; i < 40; ++i) s += "{\"a\":";
             return s + "1" + std::string(40, '}');
         }(),
         false},
    };
    Global::saveString("42", "userid");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a second of its own, so each damaged file is kept under a predictable
        // name. The name check below puts one digit after a fixed "0", so it holds for up to nine
        // cases.
        setLocalTime(2021, 9, 6, 10, 0, ++n);
        testsupport::writeFile(infoFile("42"), c.bytes);
        clearLog();
        manager()->initDataForJson("");

        EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "15") << "the fresh record";
        EXPECT_EQ(str(parsedFile(infoFile("42")), {"dataPet", "dirtyValue"}), "29");
        // The suffix is the local time as year, month, day, hour, minute and second. The first
        // case runs at 10:00:01 on 6 September 2021 and gives 20210906100001.
        std::string aside = infoFile("42") + ".damaged-2021090610000" + std::to_string(n);
        EXPECT_EQ(testsupport::readFile(aside), c.bytes) << "the damaged bytes are kept";
        EXPECT_TRUE(logContains("kept aside as " + aside));
        EXPECT_EQ(logContains("GetParseError"), c.parseError);
    }
    // Copies from earlier cases must still be there at the end: one for each case, none
    // overwritten by a later one.
    EXPECT_EQ(filesStartingWith(tempDir(), "UserInfo42.json.damaged").size(), cases.size());
}

// Even when a good record text is handed in and wins, the damaged file it replaces is first moved
// aside with its bytes unchanged.
TEST_F(UserDocTest, ARecordTextDoesNotSilentlyReplaceADamagedFile) {
    testsupport::writeFile(infoFile(), "{\"user\":");
    manager()->initDataForJson(R"({"user":{"parentLimitTime":"25"},"monStar":{}})");
    EXPECT_EQ(str(parsedFile(infoFile()), {"user", "parentLimitTime"}), "25");
    auto kept = filesStartingWith(tempDir(), "UserInfo.json.damaged");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testsupport::readFile(tempDir() + kept[0]), "{\"user\":");
}

// The clock does not move between the two loads, so both damaged files would get the same time
// stamp. The second gets "-2" added instead of overwriting the first. The second load finds "{{"
// because the fresh record written by the first is replaced in between.
TEST_F(UserDocTest, TwoDamagedFilesInOneSecondAreBothKept) {
    testsupport::writeFile(infoFile(), "{");
    manager()->initDataForJson("");
    testsupport::writeFile(infoFile(), "{{");
    manager()->initDataForJson("");
    EXPECT_EQ(filesStartingWith(tempDir(), "UserInfo.json.damaged"),
              (Names{"UserInfo.json.damaged-20210906100000", "UserInfo.json.damaged-20210906100000-2"}));
}

// An empty file is a parse error like any other, but it holds no bytes worth keeping, so the fresh
// record takes its place without a damaged copy.
TEST_F(UserDocTest, AnEmptyRecordFileGivesTheFreshRecordWithNothingKeptAside) {
    testsupport::writeFile(infoFile(), "");
    clearLog();
    manager()->initDataForJson("");
    EXPECT_EQ(str(info(), {"user", "gameSurplusTime"}), "15");
    EXPECT_TRUE(logContains("GetParseError1")) << "an empty document is the parser's error 1";
    EXPECT_TRUE(filesStartingWith(tempDir(), "UserInfo.json.damaged").empty());
}

TEST_F(UserDocTest, DamagedEventFileIsKeptAsideAndReplacedByAnEmptyList) {
    // The first text is cut short and does not parse. The second is valid JSON but an object,
    // while the event list must be an array. Both count as damaged.
    for (const char* bytes : {R"([{"op":"sign-in")", R"({"op":"sign-in"})"}) {
        SCOPED_TRACE(bytes);
        // The copies of the previous round are removed so that the count of one below speaks for
        // this round alone. The names are collected into a vector first, so removing files does
        // not disturb a directory walk in progress.
        for (const std::string& name : filesStartingWith(tempDir(), "UserData.json.damaged"))
            std::filesystem::remove(tempDir() + name);
        testsupport::writeFile(dataFile(), bytes);
        manager()->initDataForJson("");
        EXPECT_EQ(events().Size(), 0u);
        EXPECT_EQ(testsupport::readFile(dataFile()), "[]");
        auto kept = filesStartingWith(tempDir(), "UserData.json.damaged");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(testsupport::readFile(tempDir() + kept[0]), bytes);
    }
}

TEST_F(UserDocTest, NothingOfThePreviousUsersRecordSurvivesALoad) {
    Global::saveString("1", "userid");
    // The member onlyOne is not part of a fresh record. If it were still there after the second
    // user's load, it could only have come from the first user's document.
    testsupport::writeFile(infoFile("1"), R"({"onlyOne":"yes","monStar":{}})");
    manager()->initDataForJson("");
    ASSERT_EQ(str(info(), {"onlyOne"}), "yes");
    Global::saveString("2", "userid");
    manager()->initDataForJson("");
    EXPECT_EQ(at(info(), {"onlyOne"}), nullptr);
    EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "15");
    EXPECT_EQ(str(parsedFile(infoFile("1")), {"onlyOne"}), "yes") << "the first user's file is untouched";
}

TEST_F(UserDocTest, UserFilesAndTheKeyValueStoreAreReadableByTheirOwnerOnly) {
    Global::saveString("5", "userid");
    manager()->initDataForJson("");
    global()->saveUserDataForJson("sign-in", "", 0, "");
    // The helper gives 0 for a file it cannot stat, so a missing file fails these checks too.
    EXPECT_EQ(fileMode(infoFile("5")), 0600u);
    EXPECT_EQ(fileMode(dataFile("5")), 0600u);
    EXPECT_EQ(fileMode(tempDir() + engine::UserDefault::kFileName), 0600u);
}

TEST_F(UserDocTest, AUserIdThatWouldLeaveTheDirectoryIsNotUsedForFileNames) {
    // An id is part of the file name, so one with a path separator could point outside the
    // directory. Such an id is dropped and the default names without an id are used, as the first
    // check below shows.
    Global::saveString("../escape", "userid");
    manager()->initDataForJson("");
    EXPECT_TRUE(std::filesystem::exists(infoFile()));
    EXPECT_FALSE(std::filesystem::exists(tempDir() + "../escape.json"));
    EXPECT_FALSE(std::filesystem::exists(tempDir() + "UserInfo../escape.json"));
}

TEST_F(UserDocTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    Global::saveString("9", "userid");
    manager()->initDataForJson("");
    const std::string path = infoFile("9");
    int changed = 0;
    for (int i = 0; i < 200; ++i) {
        // The step runs in a forked child, which counts in its own copy of n and changes its own
        // copy of the record. Here in the parent, n stays 0 and the document stays as it was
        // loaded, so every round starts from the same state.
        long n = 0;
        // The kill comes (i * 137) % 3000 microseconds after the first finished save: 0 for round
        // 0, 137 for round 1, 2877 for round 21 and 14 for round 22. The rounds are thus spread
        // over different moments of a save.
        std::size_t saves = stepsBeforeKill(
            [&] {
                // The value names the round and the save, such as "12.5", so that the file found
                // after the kill shows which round wrote it.
                setInfo({"user", "gameSurplusTime"}, std::to_string(i) + "." + std::to_string(n));
                // Make the record grow and shrink, so old and new texts differ in length.
                setInfo({"user", "padding"}, std::string(static_cast<std::size_t>(n % 7) * 500, 'x'));
                manager()->saveDataForJson();
                ++n;
            },
            static_cast<useconds_t>((i * 137) % 3000));
        // At least one save of this round must have finished, otherwise the file could still be
        // that of the round before and the prefix check below would not be justified.
        ASSERT_GT(saves, 0u);

        rapidjson::Document saved;
        saved.Parse(testsupport::readFile(path).c_str());
        ASSERT_FALSE(saved.HasParseError()) << "torn file after kill " << i;
        ASSERT_TRUE(saved.IsObject());
        std::string value = str(saved, {"user", "gameSurplusTime"});
        // The dot belongs to the prefix: without it, round 1 would also accept a value left by
        // round 12. Which save of the round is in place is left open, since the kill may come
        // before or after the last rename.
        ASSERT_EQ(value.rfind(std::to_string(i) + ".", 0), 0u) << "a save of this round is in place: " << value;
        ++changed;
    }
    EXPECT_EQ(changed, 200);
}

TEST_F(UserDocTest, MonthsWithoutStarsAreRebuiltFromTheStageTable) {
    Global::saveString("3", "userid");
    manager()->initDataForJson("");
    // September has a star, October none; both have moved on from the fresh state.
    setInfo({"gameInfoDic", "September", "PlayerPos"}, "4");
    setInfo({"gameInfoDic", "October", "PlayerPos"}, "5");
    setInfo({"gameInfoDic", "October", "W2", "hadW"}, "1");
    // The string literal is stored by reference without an allocator, which rapidjson permits
    // because a literal outlives the document.
    info()["gameInfoDic"]["September"]["W1"]["GInf"][0]["Star"] = "1";
    // The recount must come before the two counts are spoiled by hand below, because it would
    // overwrite them with "0" again. It also gives September the count of 1 that keeps it from
    // being rebuilt.
    manager()->updateStarCount();
    setInfo({"gameLockDic", "October", "MLock"}, "1");
    setInfo({"monStar", "NovemberStarCount"}, "");      // not a number: counts as 0
    setInfo({"monStar", "DecemberStarCount"}, "oops");  // likewise
    // Taken as text before the rebuild, so the later comparison covers the whole month and not
    // just the star.
    const std::string september = text(info()["gameInfoDic"]["September"]);

    // The table changed since: one stage a week now, with another game.
    writePlist(tempDir(), "UILayer/gameList.plist", gameList(1, 33));
    clearLog();
    manager()->updateNextAllDataStruct();

    EXPECT_TRUE(logContains("updateNextAllDataStruct ----------------------"));
    EXPECT_EQ(text(info()["gameInfoDic"]["September"]), september) << "a month with a star stays as it was";
    const rapidjson::Value* october = at(info(), {"gameInfoDic", "October"});
    // A rebuilt month has PlayerPos after the weeks, while the fresh record has it before them.
    // The order tells which of the two builders made the month.
    EXPECT_EQ(keys(october), (Names{"W1", "W2", "W3", "W4", "PlayerPos"}));
    EXPECT_EQ(str(info(), {"gameInfoDic", "October", "PlayerPos"}), "0");
    EXPECT_EQ(str(info(), {"gameInfoDic", "October", "W2", "hadW"}), "0");
    // A rebuilt entry differs from a fresh one: it has a GNo before hadG. Game 33 and the single
    // stage with WEnd "1" show that the new table was read.
    EXPECT_EQ(text((*october)["W1"]["GInf"]),
              R"([{"GChName":"游戏","GId":"33","GName":"game33","GQuestIdx":"1","GScore":"0","GTpIdx":"0",)"
              R"("GUUID":"211","RId":"1","StageNum":"3","Teach":"0","WEnd":"1","Star":"0","GLock":"1","GNo":"1",)"
              R"("hadG":"0"}])");
    // December had the count "oops". Its single stage per week shows that it was treated as having
    // no stars and was rebuilt from the new table.
    EXPECT_EQ((*at(info(), {"gameInfoDic", "December", "W3", "GInf"})).Size(), 1u);
    EXPECT_EQ(str(info(), {"monStar", "DecemberStarCount"}), "0");
    EXPECT_EQ(text(*at(info(), {"gameLockDic", "October"})),
              R"({"MLock":"0","IsDownload":"0","WLockDic":{"W1":"0","W2":"0","W3":"0","W4":"0"}})");
    // The parsed file is a temporary, and at() returns a pointer into it. That works because the
    // text is taken within the same expression; a pointer kept for a later line would dangle.
    EXPECT_EQ(text(*at(parsedFile(infoFile("3")), {"gameInfoDic", "October"})), text(*october)) << "saved";
}

TEST_F(UserDocTest, SeptemberIsUnlockedWhenItIsRebuilt) {
    manager()->initDataForJson("");
    // Closes the month by hand first, so the "1" expected below must have been written by the
    // rebuild. The same rebuild leaves October locked, as the previous test shows.
    setInfo({"gameLockDic", "September", "MLock"}, "0");
    manager()->updateNextAllDataStruct();
    EXPECT_EQ(text(*at(info(), {"gameLockDic", "September"})),
              R"({"MLock":"1","IsDownload":"1","WLockDic":{"W1":"1","W2":"1","W3":"1","W4":"1"}})");
}

TEST_F(UserDocTest, AMonthTheStageTableLacksIsLeftAsItIs) {
    manager()->initDataForJson("");
    setInfo({"gameInfoDic", "March", "PlayerPos"}, "3");
    setInfo({"gameInfoDic", "April", "PlayerPos"}, "3");
    engine::ValueMap table = gameList();
    table.erase("March");
    // March is missing altogether, while April lacks only the stage list of its third week. A
    // rebuild would set PlayerPos to "0", so the "3" that remains in both shows that an incomplete
    // month is not rebuilt in part.
    table["April"].asValueMap()["W3"].asValueMap().erase("GInf");
    writePlist(tempDir(), "UILayer/gameList.plist", table);
    manager()->updateNextAllDataStruct();
    EXPECT_EQ(str(info(), {"gameInfoDic", "March", "PlayerPos"}), "3");
    EXPECT_EQ(str(info(), {"gameInfoDic", "April", "PlayerPos"}), "3");
    EXPECT_EQ(str(info(), {"gameInfoDic", "May", "PlayerPos"}), "0");
}

TEST_F(UserDocTest, StageEntriesKeepTheTablesOwnValuesOfTheBuildersKeys) {
    // The first stage of every week carries "GNo" and "Star" itself, the second nothing extra.
    engine::ValueMap table = gameList();
    for (auto& [month, weeks] : table)
        for (auto& [week, content] : weeks.asValueMap()) {
            // A reference into the nested table, so the two keys are added to the table itself and
            // not to a copy.
            engine::ValueMap& first = content.asValueMap()["GInf"].asValueVector()[0].asValueMap();
            first["GNo"] = std::string("4");
            first["Star"] = std::string("2");
        }
    writePlist(tempDir(), "UILayer/gameList.plist", table);
    manager()->initDataForJson("not json");  // no file either: the fresh record
    // A count of 0 is what makes October due for a rebuild, even though its first stages carry
    // stars of their own from the table.
    setInfo({"monStar", "OctoberStarCount"}, "0");
    manager()->updateNextAllDataStruct();  // October is rebuilt
    struct Case {
        const char* month;
        int stage;
        Names keys;
        const char* gno;
        const char* star;
    };
    const Names tableKeys = {"GChName", "GId", "GName", "GQuestIdx", "GScore", "GTpIdx", "GUUID", "RId",
                             "StageNum", "Teach", "WEnd"};
    // Adds the expected extra keys and sorts the whole list. This test is about which keys exist,
    // not their order, so the names found are sorted as well.
    auto with = [&](Names extra) {
        Names all = tableKeys;
        all.insert(all.end(), extra.begin(), extra.end());
        std::sort(all.begin(), all.end());
        return all;
    };
    // The first stage keeps the table's GNo "4" and Star "2". The second has neither in the table
    // and gets the builder's "1" and "0".
    const std::vector<Case> cases = {
        {"October", 0, with({"GNo", "Star", "GLock", "hadG"}), "4", "2"},
        {"October", 1, with({"Star", "GLock", "GNo", "hadG"}), "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " stage " + std::to_string(c.stage));
        const rapidjson::Value& entry = (*at(info(), {"gameInfoDic", c.month, "W2", "GInf"}))[c.stage];
        // A rapidjson object can hold the same name twice. Listing the members instead of looking
        // them up makes a doubled key show, since the list would then be longer than expected.
        Names found = keys(&entry);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.keys) << "each key once";
        EXPECT_EQ(str(entry, {"GNo"}), c.gno);
        EXPECT_EQ(str(entry, {"Star"}), c.star);
    }
    // The fresh builder adds no "GNo" of its own, but copies the table's.
    rapidjson::Document fresh;
    // Calls the builder directly with an all-zero time, since nothing checked here depends on the
    // login time.
    userdoc::buildFresh(fresh, table, std::tm{});
    const rapidjson::Value& second = (*at(fresh, {"gameInfoDic", "May", "W1", "GInf"}))[1];
    EXPECT_EQ(at(second, {"GNo"}), nullptr);
    EXPECT_EQ(str((*at(fresh, {"gameInfoDic", "May", "W1", "GInf"}))[0], {"GNo"}), "4");
}

TEST_F(UserDocTest, AFileThatCannotBeReadIsLeftAsItIs) {
    Global::saveString("5", "userid");
    // Reading this gives an I/O error, as a failing disk would.
    for (const std::string& path : {infoFile("5"), dataFile("5")})
        std::filesystem::create_symlink("/proc/self/mem", path);
    manager()->initDataForJson("");
    EXPECT_TRUE(logContains(infoFile("5") + " is there but cannot be read; it is left as it is"));
    EXPECT_TRUE(logContains(dataFile("5") + " is there but cannot be read; it is left as it is"));
    EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "15") << "the app goes on with a fresh record";
    // Neither save may touch the files, although the app keeps working on its documents in memory.
    // A save that renames a new file into place would turn the link into a regular file, which the
    // check below would notice.
    manager()->saveDataForJson();
    global()->saveUserDataForJson("sign-in", "", 0, "");
    EXPECT_EQ(events().Size(), 1u);
    for (const std::string& path : {infoFile("5"), dataFile("5")}) {
        EXPECT_TRUE(std::filesystem::is_symlink(path)) << path << " was saved over";
    }
    EXPECT_TRUE(filesStartingWith(tempDir(), "UserInfo5.json.damaged").empty());
    // The dot at the end of the prefix leaves out the event file itself and matches whatever might
    // have been put beside it.
    EXPECT_TRUE(filesStartingWith(tempDir(), "UserData5.json.").empty()) << "no journal, nothing kept aside";
}

TEST_F(UserDocTest, TheLeftoversOfAnInterruptedSaveAreRemovedAtTheNextLoad) {
    Global::saveString("5", "userid");
    const std::vector<std::string> leftovers = {"UserInfo5.json.tmp-4242-0", "UserInfo5.json.tmp-4242-1",
                                                "UserData5.json.tmp-77-3"};
    for (const std::string& name : leftovers) testsupport::writeFile(tempDir() + name, "{\"part");
    // Only the part files of the user being loaded are removed. This one belongs to user 6 and
    // must still exist after user 5's load.
    testsupport::writeFile(tempDir() + "UserInfo6.json.tmp-1-1", "another user's");
    manager()->initDataForJson("");
    for (const std::string& name : leftovers) EXPECT_FALSE(std::filesystem::exists(tempDir() + name)) << name;
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "UserInfo6.json.tmp-1-1"));
    EXPECT_TRUE(logContains("removed " + tempDir() + "UserInfo5.json.tmp-4242-0, left by an interrupted save"));
}

TEST_F(UserDocTest, TheRebuildCreatesMissingProgressAndLockTrees) {
    // No progress tree: the star refresh of the load sets every count to 0.
    manager()->initDataForJson(R"({"monStar":{"SeptemberStarCount":"2"}})");
    manager()->updateNextAllDataStruct();
    // All twelve months prove that the recount came first: had September kept its "2", it would
    // have been skipped and eleven would be found.
    EXPECT_EQ(keys(at(info(), {"gameInfoDic"})).size(), 12u);
    EXPECT_EQ(keys(at(info(), {"gameLockDic"})).size(), 12u);
}

TEST_F(UserDocTest, WithoutMonStarNoMonthIsRebuilt) {
    manager()->initDataForJson(R"({"gameInfoDic":{}})");
    // Removed after the load, so that the rebuild finds no counts whatever the load has put there.
    // Without counts no month is known to be without stars, and the progress tree stays empty.
    info().RemoveMember("monStar");
    manager()->updateNextAllDataStruct();
    EXPECT_EQ(keys(at(info(), {"gameInfoDic"})).size(), 0u);
}

TEST_F(UserDocTest, InitDataForJson2LoadsTheFileOrBuildsAFreshRecord) {
    testsupport::writeFile(infoFile(), R"({"user":{"parentLimitTime":"30"},"gameInfoDic":{"June":)"
                                       R"({"W1":{"GInf":[{"Star":"2"}]}}}})");
    // The argument is not JSON, yet the file is loaded and nothing is refused. The file has
    // neither a total nor monthly counts, so both values of 2 come from the recount.
    manager()->initDataForJson2("ignored");
    EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "30");
    EXPECT_EQ(str(info(), {"dataAcquisition", "allStarCout"}), "2");
    EXPECT_EQ(str(info(), {"monStar", "JuneStarCount"}), "2");

    testsupport::writeFile(infoFile(), "not json");
    manager()->initDataForJson2("");
    EXPECT_EQ(str(info(), {"user", "parentLimitTime"}), "15");
    EXPECT_EQ(str(parsedFile(infoFile()), {"user", "parentLimitTime"}), "15");
    EXPECT_EQ(filesStartingWith(tempDir(), "UserInfo.json.damaged").size(), 1u);
}

TEST_F(UserDocTest, TheUuidSlotKeepsWhatItIsGiven) {
    EXPECT_EQ(manager()->getUUID(), "");
    manager()->setUUID("c0ffee-42");
    EXPECT_EQ(manager()->getUUID(), "c0ffee-42");
}

TEST_F(UserDocTest, StarTotalEqualsTheSumOfTheMonthlyCounts) {
    manager()->initDataForJson("");
    auto& stages = info()["gameInfoDic"]["March"];
    int stars = 0;
    for (const std::string& week : s_WeekStr)
        for (auto& entry : stages[week.c_str()]["GInf"].GetArray()) {
            // March has four weeks of two stages, so the loop gives it 8 * 3 = 24 stars. Together
            // with July's 2 the total is 26.
            entry["Star"] = "3";
            stars += 3;
        }
    info()["gameInfoDic"]["July"]["W4"]["GInf"][1]["Star"] = "2";
    info()["gameInfoDic"]["July"]["W4"]["GInf"][0]["Star"] = "x";  // counts as 0
    // A stage without a Star member must be counted as 0, just like one whose value is not a
    // number.
    info()["gameInfoDic"]["July"]["W3"]["GInf"][0].RemoveMember("Star");
    manager()->updateStarCount();
    EXPECT_EQ(str(info(), {"monStar", "MarchStarCount"}), std::to_string(stars));
    EXPECT_EQ(str(info(), {"monStar", "JulyStarCount"}), "2");
    EXPECT_EQ(str(info(), {"dataAcquisition", "allStarCout"}), std::to_string(stars + 2));
    EXPECT_TRUE(logContains("allStarCount : " + std::to_string(stars + 2)));
}

// --- Sign-in ---------------------------------------------------------------------------------

TEST_F(UserDocTest, SignInOnANewDayRefillsTheBudgetFromTheParentsLimit) {
    struct Case {
        const char* limit;
        float budget;
    };
    // A negative allowance is copied as it is but refills to 0.
    for (const Case& c : {Case{"20", 20.f}, Case{"-5", 0.f}}) {
        SCOPED_TRACE(c.limit);
        // The stored month counts from 0, so "8" with day 5 is 5 September, the day before the
        // test's clock. That makes this a sign-in on a new day, and the 3.00 minutes left over are
        // not carried on.
        testsupport::writeFile(infoFile(), std::string(R"({"user":{"gameSurplusTime":"3.00","parentLimitTime":")") +
                                               c.limit + R"("},)"
                                               R"("loginTime":{"year":"2021","mon":"8","mday":"5"},"monStar":{}})");
        std::string none;
        // Set to something other than 0, so that the check at the end of the loop shows the
        // sign-in clearing it.
        global()->surplusTickCount = 3;
        global()->initUserData(none);
        EXPECT_FLOAT_EQ(global()->getGameSurplusTime(), c.budget);
        // The record gets the limit's text unchanged, "-5" included, while the running budget
        // above is held at 0 or more.
        EXPECT_EQ(str(info(), {"user", "gameSurplusTime"}), c.limit);
        EXPECT_EQ(str(info(), {"loginTime", "mday"}), "6");
        EXPECT_EQ(global()->surplusTickCount, 0);
    }
}

TEST_F(UserDocTest, SignInOnTheSameDayRestoresTheWholeMinutesLeft) {
    struct Case {
        const char* stored;
        float budget;
    };
    // The fraction is cut off, not rounded, so "7.50" gives 7. Text that is not a number and
    // negative values give 0.
    for (const Case& c : {Case{"7.50", 7.f}, Case{"12", 12.f}, Case{"abc", 0.f}, Case{"-3.00", 0.f}}) {
        SCOPED_TRACE(c.stored);
        testsupport::writeFile(infoFile(), std::string(R"({"user":{"gameSurplusTime":")") + c.stored +
                                               R"(","parentLimitTime":"20"},)"
                                               R"("loginTime":{"year":"2021","mon":"8","mday":"6"},"monStar":{}})");
        std::string none;
        global()->initUserData(none);
        EXPECT_FLOAT_EQ(global()->getGameSurplusTime(), c.budget);
    }
}

TEST_F(UserDocTest, SignInWithoutALoginTimeLeavesTheBudgetAlone) {
    testsupport::writeFile(infoFile(), R"({"user":{"gameSurplusTime":"3"},"monStar":{}})");
    // Differs from the 3 in the record, so a budget taken from the file would show.
    global()->gameSurplusTime = 4.5f;
    std::string none;
    global()->initUserData(none);
    EXPECT_FLOAT_EQ(global()->getGameSurplusTime(), 4.5f);
}

TEST_F(UserDocTest, SignInResetsTheUploadStateAndStartsOneEventTimer) {
    Global* g = global();
    // All three fields start from values that a sign-in must not leave behind, as if an upload of
    // a previous session were still under way.
    g->uploadingRecordCount = 4;
    g->serverSaveReady = false;
    g->lastRecordUploadTime = 123;
    std::string none;
    g->initUserData(none);
    EXPECT_EQ(g->uploadingRecordCount, 0);
    EXPECT_TRUE(g->serverSaveReady);
    EXPECT_EQ(g->lastRecordUploadTime, 0);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("uploadUserData", g));
    // The timer count is compared across a second sign-in because isScheduled alone could not tell
    // one timer from two.
    std::size_t timers = scheduler->getTimerCount();
    g->initUserData(none);
    EXPECT_EQ(scheduler->getTimerCount(), timers) << "a second sign-in starts no second timer";
}

}  // namespace

namespace {

// Every file the user would lose is durable once written: the folder is synced after the
// rename, and at that moment the new content is already in place.
TEST_F(UserDocTest, EveryFileTheUserWouldLoseIsInPlaceWhenItsFolderIsSynced) {
    Global::saveString("7", "userid");
    manager()->initDataForJson("");
    // The temporary directory's name ends in a slash, which is cut off here because the observer
    // is compared with the folder's name without it.
    const std::string folder = tempDir().substr(0, tempDir().size() - 1);
    // One file to watch: the action that makes the app write it, its path, and a test of whether
    // its content is already the new one.
    struct Row {
        const char* name;
        std::function<void()> write;
        std::string file;
        std::function<bool(const std::string& content)> written;
    };
    auto holds = [](const char* text) {
        return [text](const std::string& content) { return content.find(text) != std::string::npos; };
    };
    // The order matters, because the actions run from top to bottom. The unsent mark has no action
    // of its own, as the save in the first row writes it. The event file is rewritten after the
    // journal row has queued its event, and asking to drop 1000 covers that one easily.
    const std::vector<Row> rows = {
        {"the record",
         [&] {
             setInfo({"user", "nickname"}, "synced-name");
             manager()->saveDataForJson();
         },
         infoFile("7"), holds("synced-name")},
        {"its unsent mark", [&] {}, infoFile("7") + ".unsent", holds("unsent")},
        {"a new journal of events", [&] { global()->saveUserDataForJson("enter-game", "321", 0, ""); },
         dataFile("7") + ".journal", holds("\"target\":\"321\"")},
        {"the event file rewritten", [&] { manager()->dropFrontUserData(1000); }, dataFile("7"),
         [](const std::string& content) { return content == "[]"; }},
        {"the key-value store", [&] { Global::saveString("durable-value", "someKey"); },
         tempDir() + engine::UserDefault::kFileName, holds("durable-value")},
    };
    std::vector<std::string> seen;  // the files written when a sync of their folder came
    // Runs at each folder sync and notes every row whose new content can be read at that moment. A
    // file renamed into place only after the last sync would never be noted. A name may be noted
    // more than once, which does no harm to the search below.
    engine::FileUtils::getInstance()->setDirectorySyncObserverForTesting([&](const std::string& synced) {
        if (synced != folder) return;
        for (const Row& row : rows)
            if (std::filesystem::exists(row.file) && row.written(testsupport::readFile(row.file)))
                seen.push_back(row.name);
    });
    for (const Row& row : rows) row.write();
    // The observer refers to local variables of this test, so it must be gone before they are.
    engine::FileUtils::getInstance()->setDirectorySyncObserverForTesting(nullptr);
    for (const Row& row : rows)
        EXPECT_NE(std::find(seen.begin(), seen.end(), row.name), seen.end()) << row.name << " is not synced";
}

// On a full disk (a small memory file system of its own, in a child process) a save keeps the
// previous record whole and says why; the next save, once there is room, writes the record.
TEST_F(UserDocTest, ASaveOnAFullDiskKeepsThePreviousRecordAndTheNextSaveWritesIt) {
    const std::string small = tempDir() + "small/";
    // Made before the fork, since the child needs an existing directory to mount over. The mount
    // lives in the child's own namespace and disappears with it, so the parent sees just an empty
    // folder.
    std::filesystem::create_directories(small);
    Global::saveString("5", "userid");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // Sends the reason through the pipe and ends the child at once. Assertions made in the
        // child would not reach the parent's results, and _exit keeps the child from running the
        // fixture's teardown and the remaining tests. Status 0 means passed, 1 failed and 77
        // skipped.
        auto say = [&](const std::string& text, int status) {
            ssize_t n = ::write(report[1], text.data(), text.size());
            (void)n;
            ::_exit(status);
        };
        if (!mountSmallFileSystem(small, 1 << 20)) say("no right to mount a file system here", 77);
        // From here on the files go to the small file system of 1 MiB, so the first load already
        // writes its fresh record there.
        engine::FileUtils::getInstance()->setWritablePath(small);
        manager()->initDataForJson("");
        const std::string recordPath = small + "UserInfo5.json";
        const std::string record = testsupport::readFile(recordPath);
        if (record.empty()) say("no record was written", 1);
        // Fill the disk, then leave a little room: the next save's write is cut short.
        if (!fillFileSystem(small + "filler", small + "slack", 8192)) say("could not fill the disk", 1);
        setInfo({"user", "nickname"}, "after the disk filled up");
        // The padding of 65536 bytes is far more than the 8192 or so left free, so the write
        // begins and then runs out of space.
        setInfo({"user", "padding"}, std::string(64 * 1024, 'x'));
        manager()->saveDataForJson();
        if (testsupport::readFile(recordPath) != record) say("the previous record was not kept whole", 1);
        if (!logContains("No space left on device")) say("the full disk is not in the log", 1);
        // A save writes to a part file with ".tmp-" in its name before renaming it. After a failed
        // write that file must be removed, or it would go on using up the scarce room.
        for (const auto& entry : std::filesystem::directory_iterator(small))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) say("a part file was left", 1);
        // The change is not made again: the second save must write what the failed one left in
        // memory.
        std::filesystem::remove(small + "filler");
        manager()->saveDataForJson();
        if (testsupport::readFile(recordPath).find("after the disk filled up") == std::string::npos)
            say("the next save did not write the record", 1);
        if (!std::filesystem::exists(recordPath + ".unsent")) say("the saved change is not marked unsent", 1);
        // Does not return, so the child never reaches the parent's code below.
        say("", 0);
    }
    ::close(report[1]);
    std::string said;
    char buffer[256];
    // Reads until the child's end of the pipe is closed, which works because the parent has just
    // closed its own write end. Reading comes before waiting, so the child cannot get stuck on a
    // full pipe.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, for example by a crash, fails here, before its exit status is
    // looked at.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
}

}  // namespace
