#pragma once

// Fixtures for the tests of the user documents and Global's uploads: a small stage table, pet
// item tables, a fake host and, for the upload tests, the dev back end with the hosts pointed
// at it.

#include <fcntl.h>
#include <rapidjson/document.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "AppTestFixture.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "support/DevServerFixture.h"
#include "support/TestFiles.h"

namespace userdoctest {

/// One stage dictionary of the table; the UUID says month, week and place (month 1 week 2 stage
/// 1 gives 121), the game id is a plist integer and the score a plist string, so that both kinds
/// must come out as text.
inline engine::Value stage(int uuid, int gameId) {
    engine::ValueMap s;
    s["GId"] = gameId;
    s["GName"] = "game" + std::to_string(gameId);
    s["GChName"] = std::string("游戏");
    s["GScore"] = std::string("0");
    s["GQuestIdx"] = 1;
    s["StageNum"] = 3;
    s["GTpIdx"] = 0;
    s["RId"] = 1;
    s["Teach"] = 0;
    s["GUUID"] = uuid;
    s["WEnd"] = std::string("0");
    return engine::Value(s);
}

/// A stage table of every month with `perWeek` stages in each week (the week's last has WEnd 1).
inline engine::ValueMap gameList(int perWeek = 2, int gameId = 21) {
    engine::ValueMap table;
    for (int m = 0; m < 12; ++m) {
        engine::ValueMap month;
        for (int w = 0; w < 4; ++w) {
            engine::ValueVector stages;
            for (int k = 0; k < perWeek; ++k) {
                engine::Value s = stage((m + 1) * 100 + (w + 1) * 10 + k + 1, gameId);
                if (k == perWeek - 1) s.asValueMap()["WEnd"] = std::string("1");
                stages.push_back(s);
            }
            engine::ValueMap week;
            week["GInf"] = stages;
            month[s_WeekStr[w]] = week;
        }
        table[s_MonthStr[m]] = month;
    }
    return table;
}

/// Writes a property list under the resource root (the test's directory).
inline void writePlist(const std::string& dir, const std::string& relative, const engine::ValueMap& map) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = dir + relative;
    files->createDirectory(path.substr(0, path.find_last_of('/')));
    ASSERT_TRUE(files->writeValueMapToFile(map, path));
}

/// Item weights of one category: index text to weight text.
inline engine::ValueMap weights(std::initializer_list<std::pair<int, int>> entries) {
    engine::ValueMap map;
    for (auto [index, weight] : entries) map[std::to_string(index)] = std::to_string(weight);
    return map;
}

/// A probability table with category totals in the order ticket, food, clean, toy, body, jewelry.
inline engine::ValueMap probability(const std::vector<int>& totals, const engine::ValueMap& food = {},
                                    const engine::ValueMap& body = {}, const engine::ValueMap& jewelry = {},
                                    const engine::ValueMap& clean = {}, const engine::ValueMap& toy = {}) {
    static const char* const kNames[] = {"ticket", "food", "clean", "toy", "body", "jewelry"};
    engine::ValueMap total;
    for (std::size_t i = 0; i < totals.size() && i < 6; ++i) total[kNames[i]] = std::to_string(totals[i]);
    engine::ValueMap table;
    table["total"] = total;
    table["ticket"] = weights({{1, 1000}});
    table["food"] = food;
    table["clean"] = clean;
    table["toy"] = toy;
    table["body"] = body;
    table["jewelry"] = jewelry;
    return table;
}

inline std::string text(const rapidjson::Value& value) { return userdoc::compact(value); }

/// Follows member names from the root; null when a step is missing.
inline const rapidjson::Value* at(const rapidjson::Value& root, std::initializer_list<const char*> path) {
    const rapidjson::Value* v = &root;
    for (const char* name : path) {
        v = userdoc::member(v, name);
        if (!v) return nullptr;
    }
    return v;
}

/// The string at the path, or "<missing>".
inline std::string str(const rapidjson::Value& root, std::initializer_list<const char*> path) {
    const rapidjson::Value* v = at(root, path);
    if (!v || !v->IsString()) return "<missing>";
    return v->GetString();
}

/// Member names of an object in order.
inline std::vector<std::string> keys(const rapidjson::Value* object) {
    std::vector<std::string> names;
    if (!object || !object->IsObject()) return names;
    for (auto it = object->MemberBegin(); it != object->MemberEnd(); ++it) names.emplace_back(it->name.GetString());
    return names;
}

inline unsigned int fileMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

/// Every file of the directory whose name starts with the prefix.
inline std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Runs `step` over and over in a child process, which writes one byte to a pipe after each
/// step; kills it with SIGKILL `waitMicros` after the first step is done. Returns how many steps
/// the child reported done (0 when it could not be started).
inline std::size_t stepsBeforeKill(const std::function<void()>& step, useconds_t waitMicros) {
    int ready[2];
    if (::pipe(ready) != 0) return 0;
    pid_t child = ::fork();
    if (child < 0) return 0;
    if (child == 0) {
        engine::setLogSink({});
        engine::setLogToStderr(false);
        ::close(ready[0]);
        for (;;) {
            step();
            if (::write(ready[1], "1", 1) != 1) ::_exit(1);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    std::size_t done = ::read(ready[0], &byte, 1) == 1 ? 1 : 0;
    ::usleep(waitMicros);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(ready[0], &byte, 1) == 1) ++done;
    ::close(ready[0]);
    return done;
}

/// In a child process of a test (single-threaded, about to exit): mounts a memory file system of
/// `bytes` over `dir` in a mount namespace of the process's own, so the rest of the machine does
/// not see it. False without the right to (no CAP_SYS_ADMIN and no user namespaces).
inline bool mountSmallFileSystem(const std::string& dir, std::size_t bytes) {
    if (::unshare(CLONE_NEWNS) != 0) {
        uid_t uid = ::getuid();
        gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        auto put = [](const char* file, const std::string& text) {
            int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0) ::close(fd);
            return ok;
        };
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

/// Writes `filler` until the file system is full, after `slack` took `room` bytes, then removes
/// `slack`: about `room` bytes stay free. False when the disk never filled.
inline bool fillFileSystem(const std::string& filler, const std::string& slack, std::size_t room) {
    auto fill = [](const std::string& path, std::size_t limit) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        std::vector<char> block(4096, 'f');
        std::size_t written = 0;
        bool full = false;
        while (written < limit) {
            ssize_t n = ::write(fd, block.data(), block.size());
            if (n <= 0) {
                full = errno == ENOSPC;
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return full || written >= limit;
    };
    if (!fill(slack, room) || !fill(filler, std::size_t(-1))) return false;
    return ::unlink(slack.c_str()) == 0;
}

}  // namespace userdoctest

/// App fixture with the stage table in place and a fake host with device answers.
class UserDocTest : public AppTest {
protected:
    void setUpServices() override {
        AppTest::setUpServices();
        userdoctest::writePlist(tempDir(), "UILayer/gameList.plist", userdoctest::gameList());
        using engine::HostBridge;
        auto answer = [](const char* method, std::string value) {
            HostBridge::registerMethod(Global::kHostActivityClass, method, HostBridge::kStringNoArg,
                                       [value](const std::string&) { return value; });
        };
        answer("getDeviceSystemName", "PixelTest");
        answer("getDeviceSystemVersion", "11");
        answer("getAppVersion", "2.3.4");
        answer("getOperators", "中国移动");
    }

    Global* global() { return Global::getInstance(); }
    SLInfoForJsonManager* manager() { return global()->getUserDataManager(); }
    rapidjson::Document& info() { return *manager()->getUserInfoDoc(); }
    rapidjson::Document& events() { return *manager()->getUserDataDoc(); }
    std::string infoFile(const std::string& id = "") { return tempDir() + "UserInfo" + id + ".json"; }
    std::string dataFile(const std::string& id = "") { return tempDir() + "UserData" + id + ".json"; }

    /// Parses a file's text (an empty document when it does not parse).
    rapidjson::Document parsedFile(const std::string& path) {
        rapidjson::Document doc;
        doc.Parse(testsupport::readFile(path).c_str());
        return doc;
    }

    /// Sets a string at a path of the record, creating the objects on the way.
    void setInfo(std::initializer_list<const char*> path, const std::string& value) {
        auto& alloc = info().GetAllocator();
        rapidjson::Value* v = &info();
        std::vector<const char*> names(path);
        for (std::size_t i = 0; i + 1 < names.size(); ++i) v = &userdoc::objectMember(*v, names[i], alloc);
        userdoc::setText(*v, names.back(), value, alloc);
    }
};

#ifdef KIDS_HAVE_DEVSERVER
/// UserDocTest plus the dev back end, with the hosts pointed at it and a signed-in user.
class ServiceTest : public UserDocTest {
protected:
    virtual devserver::Options serverOptions() {
        devserver::Options options;
        options.strictLogRecords = true;
        return options;
    }

    void setUpServices() override {
        UserDocTest::setUpServices();
        server = std::make_unique<testsupport::DevServerFixture>(serverOptions());
        ASSERT_TRUE(server->ok());
        std::string host = "127.0.0.1:" + std::to_string((*server)->apiPort());
        serviceHosts().account = host;
        serviceHosts().content = host;
        serviceHosts().log = host;
    }

    void tearDownServices() override {
        engine::HttpClient::getInstance()->settle(std::chrono::seconds(10));
        server.reset();
        UserDocTest::tearDownServices();
    }

    /// Signs the demo user in as the login screen would, loads the documents and starts the
    /// event timer; the last request counts as succeeded.
    void signIn(const std::string& userId = "10001") {
        tokens = (*server)->issueTokens(userId);
        Global::saveString(tokens.refreshToken, "refresh_token");
        Global::saveString(userId, "userid");
        global()->setAccessToken(tokens.accessToken);
        std::string none;
        global()->initUserData(none);
        global()->lastRequestSucceeded = true;
    }

    /// Waits (in real time, the clock standing still) until every request has been answered.
    void settle() { ASSERT_TRUE(engine::HttpClient::getInstance()->settle(std::chrono::seconds(20))); }

    /// Hands replies to the main thread (the clock standing still) until the predicate holds;
    /// false after `seconds` of real time.
    bool pumpUntil(const std::function<bool()>& predicate, double seconds = 20.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::MainThreadQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /// Queues n pending events ("sign-in" records with the current time).
    void queueEvents(int n) {
        for (int i = 0; i < n; ++i) global()->saveUserDataForJson("sign-in", "", 0, "");
    }

    std::size_t received(const std::string& path) { return dev().requestsTo(path).size(); }

    devserver::DevServer& dev() { return server->server(); }

    std::unique_ptr<testsupport::DevServerFixture> server;
    devserver::Tokens tokens;
};
#endif
