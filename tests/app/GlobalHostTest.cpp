/*
 * Checks how Global's static calls cross HostBridge, how a device id gets into the in-memory user
 * record, and how the key-value wrappers store and default. One table of Query rows drives two
 * tests: the first runs it with no host method registered and reads the bridge's call record, the
 * second registers an echo for each row and compares the answers. Registrations and the call
 * record belong to HostBridge, not to a test object, so the first test needs a bridge on which
 * nothing is registered yet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AppTestFixture.h"
#include "Utilities/SLInfoForJsonManager.h"

namespace {

using engine::HostBridge;

// One string-returning query of Global and the host method it must reach.
struct Query {
    // Labels a failure only. It can differ from the method reached: getSystemName asks the host
    // for getDeviceSystemVersion, and getDeviceName for getDeviceSystemName.
    const char* name;
    std::function<std::string()> call;
    const char* method;
    const char* signature;
    // Empty for the no-argument signature, because the call record and the echo carry an argument
    // string even then.
    const char* argument;
};

// The three URL rows share one URL, so only the host method's name tells their echoes apart;
// getIPFromHostM is the one whose host method, downloadUrl, bears another name.
std::vector<Query> queries() {
    return {
        {"getAppVersion", [] { return Global::getAppVersion(); }, "getAppVersion", HostBridge::kStringNoArg,
         ""},
        {"getSystemCarrierOperator", [] { return Global::getSystemCarrierOperator(); }, "getOperators",
         HostBridge::kStringNoArg, ""},
        {"getSystemName", [] { return Global::getSystemName(); }, "getDeviceSystemVersion",
         HostBridge::kStringNoArg, ""},
        {"getDeviceName", [] { return Global::getDeviceName(); }, "getDeviceSystemName",
         HostBridge::kStringNoArg, ""},
        {"getNewUrlByUrl", [] { return Global::getNewUrlByUrl("https://files.example/m.zip"); },
         "getNewUrlByUrl", HostBridge::kStringStringArg, "https://files.example/m.zip"},
        {"getHostByUrl", [] { return Global::getHostByUrl("https://files.example/m.zip"); }, "getHostByUrl",
         HostBridge::kStringStringArg, "https://files.example/m.zip"},
        {"getIPFromHostM", [] { return Global::getIPFromHostM("https://files.example/m.zip"); },
         "downloadUrl", HostBridge::kStringStringArg, "https://files.example/m.zip"},
    };
}

class GlobalHostTest : public AppTest {
protected:
    // Registers a fake host method that answers "<method>(<argument>)".
    void registerEcho(const char* method, const char* signature) {
        // The lambda keeps the pointer and not a copy of the text, so the name must outlive the
        // registration. String literals do, even when they come from a Query row that is gone
        // after the loop.
        HostBridge::registerMethod(
            Global::kHostActivityClass, method, signature,
            [method](const std::string& arg) { return std::string(method) + "(" + arg + ")"; });
    }
};

TEST_F(GlobalHostTest, WithoutAHostEveryQueryIsEmptyAndLocalAnswersStand) {
    for (const Query& q : queries()) {
        // Emptied for each row, so that the count of one below covers this query alone.
        HostBridge::clearCalls();
        EXPECT_EQ(q.call(), "") << q.name;
        auto calls = HostBridge::calls();
        ASSERT_EQ(calls.size(), 1u) << q.name;
        EXPECT_EQ(calls[0].className, Global::kHostActivityClass);
        EXPECT_EQ(calls[0].methodName, q.method) << q.name;
        EXPECT_EQ(calls[0].signature, q.signature) << q.name;
        EXPECT_EQ(calls[0].argument, q.argument) << q.name;
        // A call that finds no host method is still recorded, with its name, signature and
        // argument, and marked as not found.
        EXPECT_FALSE(calls[0].found);
    }
    // These return nothing to compare; the test asks only that they come back without a host, for
    // a null URL too.
    Global::openUrl("https://example.org/app");
    Global::openUrl(nullptr);
    Global::doIpHostByUrl("https://files.example/m.zip");
    EXPECT_EQ(Global::getSystemVersion(), "android");
    EXPECT_FALSE(Global::isOldDevice());
}

TEST_F(GlobalHostTest, PresentHostMethodsAnswerThroughTheirJavaNames) {
    // The echo includes the argument, so one comparison proves both the method and what it was
    // given: getAppVersion must answer "getAppVersion()".
    for (const Query& q : queries()) registerEcho(q.method, q.signature);
    for (const Query& q : queries())
        EXPECT_EQ(q.call(), std::string(q.method) + "(" + q.argument + ")") << q.name;
}

TEST_F(GlobalHostTest, VoidHostMethodsReceiveTheUrl) {
    std::vector<std::string> opened, resolving;
    HostBridge::registerMethod(Global::kHostActivityClass, "openURL", HostBridge::kVoidStringArg,
                               [&opened](const std::string& url) {
                                   opened.push_back(url);
                                   // A registered method returns a string whatever its signature,
                                   // so a void one hands back an empty text.
                                   return std::string();
                               });
    HostBridge::registerMethod(Global::kHostActivityClass, "doIpHostByUrl", HostBridge::kVoidStringArg,
                               [&resolving](const std::string& url) {
                                   resolving.push_back(url);
                                   return std::string();
                               });
    Global::openUrl("https://example.org/app");
    // A null URL still reaches the host, as an empty string; it is the second entry expected in
    // opened.
    Global::openUrl(nullptr);
    Global::doIpHostByUrl("https://files.example/m.zip");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/app", ""}));
    EXPECT_EQ(resolving, std::vector<std::string>{"https://files.example/m.zip"});
    EXPECT_TRUE(logContains("___________________________originalURl = https://files.example/m.zip"));
}

TEST_F(GlobalHostTest, AMethodUnderAnotherSignatureCountsAsAbsent) {
    // The lookup goes by signature as well as name: this one takes a string while getAppVersion
    // asks for the no-argument form, so "9.9.9" must not come back.
    HostBridge::registerMethod(Global::kHostActivityClass, "getAppVersion", HostBridge::kStringStringArg,
                               [](const std::string&) { return std::string("9.9.9"); });
    EXPECT_EQ(Global::getAppVersion(), "");
}

TEST_F(GlobalHostTest, TheDownloadWorkerMayAskForDeviceAndSystemNames) {
    registerEcho("getDeviceSystemName", HostBridge::kStringNoArg);
    registerEcho("getDeviceSystemVersion", HostBridge::kStringNoArg);
    // Written by the worker alone and read here only after join(), so they need no lock.
    std::string device, system;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            device = Global::getDeviceName();
            system = Global::getSystemName();
        }
    });
    // Runs while the worker makes the same query, so the bridge is called from two threads at
    // once.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Global::getDeviceName(), "getDeviceSystemName()");
    worker.join();
    EXPECT_EQ(device, "getDeviceSystemName()");
    EXPECT_EQ(system, "getDeviceSystemVersion()");
}

TEST_F(GlobalHostTest, InitDeviceIdTellsWhetherTheHostHandedOneOver) {
    Global* g = Global::getInstance();
    // With no id stored the answer is false, yet both log lines are still expected.
    EXPECT_FALSE(g->initDeviceId());
    EXPECT_TRUE(logContains("++++++++++++++++1+ " + std::to_string(Global::getCurrentTime())));
    EXPECT_TRUE(logContains("++++++++++++++++2+ "));
    g->setDeviceIdStr("dev-7");
    EXPECT_TRUE(g->initDeviceId());
    EXPECT_TRUE(logContains("m_deviceIdStr :dev-7"));
}

TEST_F(GlobalHostTest, SaveDeviceIdWritesTheRecordInMemoryOnly) {
    Global* g = Global::getInstance();
    // A reference to the manager's own document, so each Parse below replaces the very record that
    // saveDeviceId() then changes.
    rapidjson::Document& record = *g->getUserDataManager()->getUserInfoDoc();
    g->setDeviceIdStr("dev-7");

    // The section already holds an id and a neighbour: the id must be replaced and allStarCout
    // must keep its "3".
    record.Parse(R"({"dataAcquisition":{"allStarCout":"3","deviceId":"old"}})");
    g->saveDeviceId();
    EXPECT_STREQ(record["dataAcquisition"]["deviceId"].GetString(), "dev-7");
    EXPECT_STREQ(record["dataAcquisition"]["allStarCout"].GetString(), "3");

    // Here the whole section is absent and has to be created. HasMember is asserted before the
    // read because rapidjson's operator[] needs the member to exist.
    record.Parse(R"({"user":{}})");
    g->saveDeviceId();
    ASSERT_TRUE(record.HasMember("dataAcquisition"));
    EXPECT_STREQ(record["dataAcquisition"]["deviceId"].GetString(), "dev-7");

    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(tempDir() + "UserInfo.json"))
        << "the next save writes the file";
}

// --- Key-value wrappers --------------------------------------------------------------------

TEST_F(GlobalHostTest, KeyValueWrappersTakeTheValueFirstAndSurviveARestart) {
    EXPECT_EQ(Global::loadInt("everyDayOpen", 0), 0);
    // The same absent key with another default shows that the caller's default is returned, not a
    // fixed 0.
    EXPECT_EQ(Global::loadInt("everyDayOpen", -3), -3);
    EXPECT_EQ(Global::loadString("refresh_token", ""), "");
    EXPECT_EQ(Global::loadString("nickname", "none"), "none");

    // The value comes first and the key second. Both are strings, so a swapped call would still
    // compile; the hasKey check at the end catches it.
    Global::saveString("r-token", "refresh_token");
    Global::saveInt(1630857600, "everyDayOpen");
    EXPECT_EQ(Global::loadString("refresh_token", ""), "r-token");
    EXPECT_EQ(Global::loadInt("everyDayOpen", 0), 1630857600);

    restartStore();
    EXPECT_EQ(Global::loadString("refresh_token", ""), "r-token");
    EXPECT_EQ(Global::loadInt("everyDayOpen", 0), 1630857600);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("r-token"))
        << "the value is not taken for the key";
}

TEST_F(GlobalHostTest, KeyValueWrappersIgnoreANullKey) {
    Global::saveString("v", nullptr);
    Global::saveInt(3, nullptr);
    EXPECT_EQ(Global::loadString(nullptr, "d"), "d");
    EXPECT_EQ(Global::loadInt(nullptr, 4), 4);
    // Looks at the whole store, so a null key saved under an empty name would be noticed too.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getAllValues().empty());
}

}  // namespace
