/*
 * Exercises the Global singleton: its creation, its fresh values, its setters, the texts handed
 * over by the host, and file compression. A hand-over enters through HostBridge::callNativeEntry
 * under one of two entry names and ends in the singleton once registerHostHandOvers() has
 * connected them. Tests that use a second thread join it before they read the final values. Two of
 * them destroy the instance first, so that its creation happens during the test.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <thread>
#include <vector>

#include "AppTestFixture.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "support/TestFiles.h"

namespace {

using GlobalTest = AppTest;

TEST_F(GlobalTest, GetInstanceReturnsOneObjectThatOwnsTheDocumentsManager) {
    Global* first = Global::getInstance();
    Global* second = Global::getInstance();
    EXPECT_EQ(first, second);
    ASSERT_NE(first->getUserDataManager(), nullptr);
    // The manager can be reached through the getter and through the public field, and both must
    // give the same pointer.
    EXPECT_EQ(first->getUserDataManager(), first->userDataManager);
    EXPECT_TRUE(first->getUserDataManager()->getUserInfoDoc()->IsObject());
    EXPECT_TRUE(first->getUserDataManager()->getUserDataDoc()->IsArray());
}

TEST_F(GlobalTest, FirstCallsRacingOnSeveralThreadsCreateOneInstance) {
    // An instance that already existed would simply be returned to each thread, and the race to
    // create it would not take place.
    Global::destroyInstance();
    // Sized before the threads start and never resized: each thread writes its own slot, so the
    // writes need no lock.
    std::vector<Global*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Global::getInstance(); });
    for (auto& t : threads) t.join();
    // Equal pointers collapse in the set, so eight threads that saw one object leave a size of 1;
    // a second instance would make it 2.
    std::set<Global*> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct.size(), 1u);
    EXPECT_EQ(*distinct.begin(), Global::getInstance());
}

TEST_F(GlobalTest, AFreshObjectHoldsNoSignInStateAndZeroedRoundState) {
    // Nothing is set beforehand, so these expectations hold only on an instance that no earlier
    // test has changed.
    Global* g = Global::getInstance();
    EXPECT_EQ(g->getHashCodeString(), "");
    EXPECT_EQ(g->getDeviceIdStr(), "");
    EXPECT_EQ(g->getAccessToken(), "");
    EXPECT_EQ(g->getCurMonthStr(), "");
    EXPECT_EQ(g->getIsWeekEnd(), "");
    EXPECT_EQ(g->getCurrentEnterBallIndex(), 0);
    EXPECT_EQ(g->getLogicSize(), engine::Size(0, 0));
    EXPECT_EQ(g->getLogicAndVisibleDifference(), engine::Size(0, 0));
    EXPECT_EQ(g->getMainLayer(), nullptr);
    EXPECT_EQ(g->getCurStage(), nullptr);
    EXPECT_EQ(g->gameStartSeconds, 0);
    EXPECT_EQ(g->gameTimeCount, 0);
    EXPECT_EQ(g->petClothsTimeCount, 0);
    EXPECT_EQ(g->gameScore, 0);
    EXPECT_EQ(g->downloadError, 0);
    EXPECT_FLOAT_EQ(g->getGameSurplusTime(), 0.f);
    EXPECT_FALSE(g->lastRequestSucceeded);
    EXPECT_FALSE(g->serverSaveReady);
    EXPECT_EQ(g->uploadingRecordCount, 0);
    EXPECT_EQ(g->lastRecordUploadTime, 0);
}

TEST_F(GlobalTest, StaticSwitchesAndDateTextsHaveTheirFixedValues) {
    EXPECT_TRUE(Global::uploadLog);
    EXPECT_TRUE(Global::planetDownloadLog);
    EXPECT_FALSE(Global::uploadLogTest);
    EXPECT_TRUE(Global::forgetPassWord);
    EXPECT_TRUE(Global::showAds);
    EXPECT_EQ(Global::suspend4MonthTime, "20210402");
    EXPECT_EQ(Global::videoToPemaruTime, "20210801");
    EXPECT_EQ(Global::closeAppTime, "20211231");
}

TEST_F(GlobalTest, MonthAndWeekNamesFollowTheSchoolYear) {
    const char* months[] = {"September", "October", "November", "December", "January", "February",
                            "March",     "April",   "May",      "June",     "July",    "August"};
    // Index 0 is September, so calendar month m sits at (m + 3) % 12: January (1) at 4, September
    // (9) at 0, August (8) at 11.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s_MonthStr[i], months[i]) << "index " << i;
    EXPECT_EQ(s_MonthStr[0], "September");
    EXPECT_EQ(s_MonthStr[4], "January");
    const char* weeks[] = {"W1", "W2", "W3", "W4"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s_WeekStr[i], weeks[i]);
}

TEST_F(GlobalTest, AccessorsStoreWhatTheyAreGiven) {
    Global* g = Global::getInstance();
    g->setCurMonthStr("October");
    g->setIsWeekEnd("1");
    g->setAccessToken("token-1");
    g->setCurrentEnterBallIndex(7);
    g->setLogicSize(engine::Size(1024, 640));
    g->setLogicAndVisibleDifference(engine::Size(112, 128));
    EXPECT_EQ(g->getCurMonthStr(), "October");
    EXPECT_EQ(g->getIsWeekEnd(), "1");
    EXPECT_EQ(g->getAccessToken(), "token-1");
    EXPECT_EQ(g->getCurrentEnterBallIndex(), 7);
    EXPECT_EQ(g->getLogicSize(), engine::Size(1024, 640));
    EXPECT_EQ(g->getLogicAndVisibleDifference(), engine::Size(112, 128));

    g->setAccessToken("");
    // Null is accepted and stored as an empty text. The "October" stored above makes the change
    // visible.
    g->setCurMonthStr(nullptr);
    EXPECT_EQ(g->getAccessToken(), "");
    EXPECT_EQ(g->getCurMonthStr(), "");
}

TEST_F(GlobalTest, ClearingTheCurrentStageLeavesNone) {
    Global* g = Global::getInstance();
    auto* stage = reinterpret_cast<StageUINode*>(g);  // any address will do: it is never used
    // The pointer is only stored and compared. It does not point to a real stage, so nothing
    // called here may dereference it.
    g->setCurStage(stage);
    EXPECT_EQ(g->getCurStage(), stage);
    g->clearCurStage();
    EXPECT_EQ(g->getCurStage(), nullptr);
}

// --- Host hand-overs -----------------------------------------------------------------------

TEST_F(GlobalTest, HandOversFromAHostThreadStoreDeviceIdAndClientCode) {
    // Registered before the thread starts, so both hand-overs find their entry connected.
    registerHostHandOvers();
    std::thread host([] {
        engine::HostBridge::callNativeEntry(Global::kHandOverDeviceId, "device-42");
        engine::HostBridge::callNativeEntry(Global::kHandOverClientCode, "c0de-s3cret");
    });
    host.join();
    Global* g = Global::getInstance();
    EXPECT_EQ(g->getDeviceIdStr(), "device-42");
    EXPECT_EQ(g->getHashCodeString(), "c0de-s3cret");
    // The device id does appear in the log, under the label packageName, unlike the client code
    // checked next.
    EXPECT_TRUE(logContains("packageName = device-42"));
    EXPECT_FALSE(logContains("c0de-s3cret")) << "the client code must never reach the log";
}

TEST_F(GlobalTest, AHandOverMayCreateTheSingletonOnTheHostThread) {
    // With the instance gone, the host thread can be the one that creates it, and the main thread
    // must then get that same object.
    Global::destroyInstance();
    registerHostHandOvers();
    Global* created = nullptr;
    std::thread host([&created] {
        engine::HostBridge::callNativeEntry(Global::kHandOverClientCode, "abc");
        created = Global::getInstance();
    });
    host.join();
    EXPECT_EQ(created, Global::getInstance());
    EXPECT_EQ(Global::getInstance()->getHashCodeString(), "abc");
    // An instance made on the host thread must be complete, with its documents manager in place.
    EXPECT_NE(Global::getInstance()->getUserDataManager(), nullptr);
}

TEST_F(GlobalTest, HandOversMadeBeforeRegistrationArriveWhenTheAppRegisters) {
    engine::HostBridge::callNativeEntry(Global::kHandOverDeviceId, "early-device");
    engine::HostBridge::callNativeEntry(Global::kHandOverClientCode, "early-code");
    // Until the app registers, the texts wait in the bridge and Global still shows an empty id;
    // registering delivers both.
    EXPECT_EQ(Global::getInstance()->getDeviceIdStr(), "");
    registerHostHandOvers();
    EXPECT_EQ(Global::getInstance()->getDeviceIdStr(), "early-device");
    EXPECT_EQ(Global::getInstance()->getHashCodeString(), "early-code");
}

TEST_F(GlobalTest, HandOversRacingWithMainThreadReadsAreSafe) {
    registerHostHandOvers();
    Global* g = Global::getInstance();
    std::thread host([] {
        for (int i = 0; i < 200; ++i) {
            engine::HostBridge::callNativeEntry(Global::kHandOverClientCode, "code-" + std::to_string(i));
            engine::HostBridge::callNativeEntry(Global::kHandOverDeviceId, "device-" + std::to_string(i));
        }
    });
    // Reads overlap the host thread's writes, so which code is seen depends on timing.
    for (int i = 0; i < 200; ++i) {
        std::string code = g->getHashCodeString();
        // Empty is allowed because the first hand-over may not have arrived yet. rfind with
        // position 0 tests the prefix: it gives 0 only when the text starts with "code-".
        EXPECT_TRUE(code.empty() || code.rfind("code-", 0) == 0) << code;
    }
    host.join();
    // After join() the last pass, i = 199, has been stored, so the end values are certain even
    // though those read in the loop were not.
    EXPECT_EQ(g->getHashCodeString(), "code-199");
    EXPECT_EQ(g->getDeviceIdStr(), "device-199");
}

TEST_F(GlobalTest, NullHandOverTextsStoreEmptyStrings) {
    // Stores a text first, so that the empty id below shows the null replaced it.
    getAndroidUUID("x");
    getAndroidUUID(nullptr);
    getHashCode(nullptr);
    EXPECT_EQ(Global::getInstance()->getDeviceIdStr(), "");
    EXPECT_EQ(Global::getInstance()->getHashCodeString(), "");
}

// --- File compression ----------------------------------------------------------------------

TEST_F(GlobalTest, CompressAndUnCompressRoundTripFilesOfAnySize) {
    // A fixed seed gives the same bytes on each run, so a failing size can be repeated.
    std::mt19937 gen(7);
    // Size 0 matters on its own: an empty file must still pack into a stream with a header and
    // come back empty.
    for (std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{300000}}) {
        std::string original(size, '\0');
        // Draws from three letters only: a remainder of 0 gives 'a', 1 gives 'b' and 2 gives 'c'.
        for (auto& c : original) c = static_cast<char>('a' + gen() % 3);
        std::string source = tempDir() + "plain.bin";
        std::string packed = tempDir() + "packed.z";
        std::string back = tempDir() + "back.bin";
        ASSERT_TRUE(testsupport::writeFile(source, original));
        // The destination comes first and the source second, in UnCompress as well. A result of 0
        // means success.
        ASSERT_EQ(Global::Compress(packed, source), 0) << size;
        std::string stream = testsupport::readFile(packed);
        // Guards the read of stream[0] just below, which needs at least one byte.
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78) << "a zlib stream header";
        ASSERT_EQ(Global::UnCompress(back, packed), 0) << size;
        EXPECT_EQ(testsupport::readFile(back), original) << size;
    }
}

TEST_F(GlobalTest, CompressionOfAMissingOrDamagedSourceFails) {
    // A source that cannot be found gives 1 in both directions.
    EXPECT_EQ(Global::Compress(tempDir() + "out.z", tempDir() + "missing.bin"), 1);
    EXPECT_EQ(Global::UnCompress(tempDir() + "out.bin", tempDir() + "missing.z"), 1);
    // This source exists, so the failure has to come from its content and not from opening it; the
    // result is 1 all the same.
    ASSERT_TRUE(testsupport::writeFile(tempDir() + "junk.z", "not a zlib stream"));
    EXPECT_EQ(Global::UnCompress(tempDir() + "out.bin", tempDir() + "junk.z"), 1);
}

}  // namespace
