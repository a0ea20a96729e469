/*
 * Runs the HTTP client against a local TLS server and checks both ends: what the callback gets and
 * what the server received. A request travels on the client's side first and its reply then waits
 * until the main thread takes it, so waitIdle ends the transfers and settle also delivers the
 * replies. Most tests use exchangeHttp, which does a whole round trip, and script the server's
 * next answer beforehand. The client is a singleton that holds certificate, cookie and limit
 * settings, so it is destroyed after each test.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/DevServerFixture.h"
#include "support/HttpTestHelpers.h"
#include "support/TestFiles.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::exchangeHttp;
using testsupport::HttpReply;
using testsupport::sendHttp;
using Type = engine::HttpRequest::Type;

namespace {

// The server is a member and therefore outlives TearDown, in which the client goes. Calls with a
// dot go to the server's fixture (addresses, CA file), calls with an arrow to the server itself
// (scripts and received requests).
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replies are handed over on the main thread, so the thread of the test has to be named as
        // such before a request is sent.
        engine::MainThreadQueue::instance().setMainThread(std::this_thread::get_id());
        ASSERT_TRUE(server.ok());
        client = HttpClient::getInstance();
        // The server's certificate is not known to the system bundle, so without this file every
        // exchange would fail in the TLS handshake.
        client->setExtraCaFile(server.caFile());
    }

    void TearDown() override {
        // The client goes first, so that it is no longer at work when the queue is emptied.
        // Callbacks still queued are dropped without being run, since the locals they refer to may
        // be gone. Autoreleased requests go last.
        HttpClient::destroyInstance();
        engine::MainThreadQueue::instance().clear();
        engine::AutoreleasePool::instance().clear();
    }

    // Each call issues a new token for the same user, so tests that need one value for several
    // requests keep it in a local.
    std::string bearer() { return "Authorization: Bearer " + server->issueTokens("10001").accessToken; }

    testsupport::DevServerFixture server;
    // Borrowed from the singleton. After destroyInstance the pointer is stale, and a test that
    // goes on has to fetch it again.
    HttpClient* client = nullptr;
};

// A loopback port with nothing listening on it.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0, so bind picks a free one and getsockname reads which it was. The
    // socket never listens and is closed before the return, so a connection to that port is
    // refused.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Derives from Ref so that it can serve as a callback target whose lifetime the client takes into
// account.
struct Target : engine::Ref {
    int replies = 0;
    void onReply(HttpClient*, HttpResponse*) { ++replies; }
};

}  // namespace

TEST_F(HttpClientTest, ReplyToAWorkerThreadSendIsHandedOverOnTheMainThread) {
    // Shared between the test and the callback, so it stays valid however long the request keeps
    // the callback.
    auto reply = std::make_shared<HttpReply>();
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        // Created with new and released by hand, which keeps the worker away from the autorelease
        // pool. The release comes right after send, so the client needs its own reference; the tag
        // read in the callback shows that the request is still alive then.
        auto* request = new HttpRequest();
        request->setUrl(server.apiUrl("/api/v1.0/any/data"));
        request->setRequestType(Type::POST);
        request->setRequestData("[{\"op\":\"worker\"}]");
        request->setTag("1");
        request->setResponseCallback([reply](HttpClient*, HttpResponse* response) {
            reply->called = true;
            reply->code = response->getResponseCode();
            reply->tag = response->getHttpRequest()->getTag();
            reply->thread = std::this_thread::get_id();
        });
        HttpClient::getInstance()->send(request);
        request->release();
    });
    // The join also makes workerId readable here without a lock.
    worker.join();
    // waitIdle waits for the transfer but delivers nothing, so the reply must still be undelivered
    // at this point. It takes settle, called on this thread, to run the callback.
    ASSERT_TRUE(client->waitIdle(std::chrono::seconds(10)));
    EXPECT_FALSE(reply->called) << "a reply must wait for the main thread";

    ASSERT_TRUE(client->settle());
    ASSERT_TRUE(reply->called);
    EXPECT_EQ(reply->thread, std::this_thread::get_id());
    EXPECT_NE(reply->thread, workerId);
    EXPECT_EQ(reply->code, 200);
    EXPECT_EQ(reply->tag, "1");
    EXPECT_EQ(client->pendingCount(), 0u);
}

// Two requests name the same target, one with a member function and one with a closure. In one
// pass the target lives until the reply, in the other it is released after the transfers end but
// before the replies are handed over, the moment at which a stale target could be called.
TEST_F(HttpClientTest, ReplyReachesOnlyATargetThatIsStillAlive) {
    for (bool destroyBeforeReply : {false, true}) {
        SCOPED_TRACE(destroyBeforeReply ? "destroyed" : "alive");
        auto* target = new Target();
        // Points into the target, so it is read only in the pass in which the target is still
        // alive. In the other pass the closure's counter, a local, shows that nothing was called.
        int* replies = &target->replies;
        int closureCalls = 0;
        auto* byMethod = HttpRequest::create();
        byMethod->setUrl(server.apiUrl("/api/v1.0/gift"));
        byMethod->setResponseCallback(target, &Target::onReply);
        auto* byClosure = HttpRequest::create();
        byClosure->setUrl(server.apiUrl("/api/v1.0/gift"));
        byClosure->setResponseCallback(target, [&closureCalls](HttpClient*, HttpResponse*) { ++closureCalls; });
        client->send(byMethod);
        client->send(byClosure);
        ASSERT_TRUE(client->waitIdle(std::chrono::seconds(10)));
        if (destroyBeforeReply) target->release();

        ASSERT_TRUE(client->settle());
        // Holds in both passes: a reply that is dropped for want of its target must also leave the
        // count of pending requests.
        EXPECT_EQ(client->pendingCount(), 0u);
        if (destroyBeforeReply) {
            EXPECT_EQ(closureCalls, 0);
        } else {
            EXPECT_EQ(*replies, 1);
            EXPECT_EQ(closureCalls, 1);
            target->release();
        }
        // Requests made with create() wait in the pool; clearing it here keeps those of the first
        // pass out of the second.
        engine::AutoreleasePool::instance().clear();
    }
}

// Compares the header lines as the server received them with those the caller set, including
// order, spelling and case. Anything the transfer library adds by itself, such as an Accept, a
// User-Agent or a Content-Type for a form, makes the lists differ.
TEST_F(HttpClientTest, HeaderLinesArriveInOrderWithNothingAdded) {
    struct Case {
        const char* name;
        Type type;
        std::vector<std::string> headers;
        std::string body;
    };
    const std::string bigBody(2 * 1024 * 1024, 'x');  // large enough for curl to want "Expect"
    const std::vector<Case> cases = {
        {"get with an empty-valued header",
         Type::GET,
         {"Authorization: Bearer abc", "Code: ", "Accept-Encoding: gzip", "appVersion: 1.2.3"},
         ""},
        {"form post without content type",
         Type::POST,
         {"Code: c0de", "appVersion: 1.2.3"},
         "grant_type=refresh_token&refresh_token=&client_id=pm-tarvo-child-app"},
        {"put of gzip bytes under a json type",
         Type::PUT,
         {"Code: c0de", "Content-Type: application/json", "Authorization: Bearer abc", "appVersion: 1"},
         testsupport::gzipText("{\"a\":1}")},
        {"large post", Type::POST, {"Code: c0de", "Content-Type: application/json; charset=utf-8"}, bigBody},
        {"empty post", Type::POST, {"Code:"}, ""},
        {"delete", Type::DELETE, {"user-agent: Darwin", "Code: x"}, ""},
        {"get with no header at all", Type::GET, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        HttpReply reply = exchangeHttp(c.type, server.apiUrl("/wire-check"), c.headers, c.body);
        ASSERT_TRUE(reply.succeeded) << reply.error;
        auto received = server->requestsTo("/wire-check");
        ASSERT_EQ(received.size(), 1u);

        std::vector<std::string> expected;
        // Works on a copy, because the line is trimmed. Trailing blanks do not survive the
        // transfer, so "Code: " is expected as "Code:"; the header itself must still arrive
        // although its value is empty.
        for (std::string line : c.headers) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            expected.push_back(line);
        }
        std::vector<std::string> own;
        bool sawLength = false;
        for (const std::string& line : received[0].headerLines) {
            // Host and Content-Length belong to the protocol and are set aside. Whatever else was
            // not asked for stays in the list and fails the comparison.
            if (line.rfind("Host:", 0) == 0) continue;
            if (line.rfind("Content-Length:", 0) == 0) {
                sawLength = true;
                continue;
            }
            own.push_back(line);
        }
        EXPECT_EQ(own, expected);
        EXPECT_EQ(received[0].body, c.body);
        // A length goes with every POST and PUT, even with an empty body, and with no GET or
        // DELETE.
        EXPECT_EQ(sawLength, c.type == Type::POST || c.type == Type::PUT);
    }
}

TEST_F(HttpClientTest, TlsPeerIsVerifiedAgainstTheExtraCa) {
    struct Case {
        const char* name;
        std::string extraCa;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        {"dev CA", server.caFile(), true},
        {"system bundle only", "", false},
        {"missing CA file", server.directory() + "/no-such-ca.pem", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same client is used for all cases, so a changed CA file has to take effect on the
        // next request. A connection kept open from the first case must not let the second one
        // through.
        client->setExtraCaFile(c.extraCa);
        HttpReply reply = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"));
        ASSERT_TRUE(reply.called);
        EXPECT_EQ(reply.succeeded, c.succeeds) << reply.error;
        if (c.succeeds) {
            // No token is sent, so 401 is the good outcome: the handshake worked and the server
            // answered. Code 0 means that no HTTP reply was accepted at all.
            EXPECT_EQ(reply.code, 401);
        } else {
            EXPECT_EQ(reply.code, 0);
            EXPECT_NE(reply.error.find("certificate"), std::string::npos) << reply.error;
        }
    }
}

// The merged CA bundles of the client under a temporary folder: (folder mode, file modes).
std::vector<std::pair<unsigned, std::vector<unsigned>>> caBundlesUnder(const std::string& dir) {
    std::vector<std::pair<unsigned, std::vector<unsigned>>> found;
    // Every entry counts, folder or plain file, so a bundle written straight into the folder would
    // show up as well. Only one level of subfolders is read.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        struct stat info{};
        ::stat(entry.path().c_str(), &info);
        std::vector<unsigned> files;
        if (entry.is_directory()) {
            for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
                struct stat fileInfo{};
                ::stat(file.path().c_str(), &fileInfo);
                // The mask keeps the permission bits and drops the file type: 0100600 becomes
                // 0600.
                files.push_back(fileInfo.st_mode & 0777);
            }
        }
        found.push_back({info.st_mode & 0777, files});
    }
    return found;
}

// TMPDIR for the scope of a test.
struct ScopedTmpDir {
    explicit ScopedTmpDir(const std::string& dir) {
        if (const char* old = std::getenv("TMPDIR")) previous = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (previous.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", previous.c_str(), 1);
    }
    // Stays empty when TMPDIR was not set, and the destructor then removes the variable instead of
    // setting it.
    std::string previous;
};

TEST_F(HttpClientTest, MergedCaBundleIsPrivateAndRemovedWithTheClient) {
    // The client from SetUp goes first, so that the new one does all its work under the changed
    // TMPDIR. The scope object is declared after the folder and so is destroyed before it, which
    // restores the variable while the folder still exists.
    HttpClient::destroyInstance();
    testsupport::TempDir temp("ca-bundle");
    ScopedTmpDir scoped(temp.path());
    client = HttpClient::getInstance();
    client->setExtraCaFile(server.caFile());
    // The bundle is looked for only after an exchange has used it; 401 proves that the handshake
    // accepted the server.
    ASSERT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift")).code, 401);

    auto bundles = caBundlesUnder(temp.path());
    ASSERT_EQ(bundles.size(), 1u) << "one private folder";
    // Both modes matter: 0700 keeps other users out of the folder, 0600 keeps them from the file.
    // After the client is destroyed the folder has to be gone too, not just the file in it.
    EXPECT_EQ(bundles[0].first, 0700u);
    EXPECT_EQ(bundles[0].second, std::vector<unsigned>{0600u});

    HttpClient::destroyInstance();
    EXPECT_TRUE(caBundlesUnder(temp.path()).empty());
}

TEST_F(HttpClientTest, MergedCaBundleOfAClientNeverDestroyedIsRemovedAtExit) {
    // No client may be running when the process forks, since only the calling thread goes on in
    // the child. The server's threads stay in the parent, which answers the child's request.
    HttpClient::destroyInstance();
    testsupport::TempDir temp("ca-bundle-exit");
    const std::string url = server.apiUrl("/api/v1.0/gift");
    const std::string ca = server.caFile();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", temp.path().c_str(), 1);
        HttpClient* own = HttpClient::getInstance();
        own->setExtraCaFile(ca);
        HttpRequest* request = new HttpRequest;
        request->setUrl(url);
        own->send(request);
        request->release();
        // The request has no callback and its result is not checked; it is there to make the
        // client build its bundle, and the wait makes sure that this has happened.
        own->waitIdle(std::chrono::seconds(20));
        // std::exit runs the exit handlers and static destructors, which is where the bundle has
        // to be removed. It does not destroy the child's locals, so the child's copy of temp
        // cannot delete the folder and hide a bundle left behind. The exit code carries the
        // child's finding: 0 for one bundle, 3 for any other number.
        std::exit(caBundlesUnder(temp.path()).size() == 1 ? 0 : 3);  // the client is left running
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal fails here, before its status is read as an exit code. The parent
    // looks at the folder only after the child has ended.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the bundle was there while the client ran";
    EXPECT_TRUE(caBundlesUnder(temp.path()).empty());
}

TEST_F(HttpClientTest, TransportFailuresComeBackWithoutStatus) {
    // Must stay well below the 3000 ms delay set for the slow reply, so that this case ends by the
    // timeout.
    client->setTransferTimeout(std::chrono::milliseconds(300));
    server->dropNext("/api/v1.0/record");
    server->delayNext("/api/v1.0/gift", 3000);
    devserver::ReplyScript cutEarly;
    cutEarly.drop = devserver::Drop::BeforeReply;
    server->script("GET", "/api/v1.0/captcha/get", cutEarly, 2);  // a client may retry once on a reused connection
    struct Case {
        const char* name;
        std::string url;
    };
    // The scripts belong to paths, so each case that reaches the server has a path of its own. The
    // closed port uses the path of the slow reply, but it never gets to the server and so does not
    // use up the delay.
    const std::vector<Case> cases = {
        {"closed port", "https://127.0.0.1:" + std::to_string(closedPort()) + "/api/v1.0/gift"},
        {"connection dropped mid-reply", server.apiUrl("/api/v1.0/record")},
        {"connection dropped before the reply", server.apiUrl("/api/v1.0/captcha/get")},
        {"reply slower than the timeout", server.apiUrl("/api/v1.0/gift")},
        {"malformed url", "https://127.0.0.1:notaport/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply reply = exchangeHttp(Type::GET, c.url, {bearer()});
        ASSERT_TRUE(reply.called);
        EXPECT_FALSE(reply.succeeded);
        EXPECT_EQ(reply.code, 0);
        EXPECT_FALSE(reply.error.empty());
        // Part of a reply may have arrived before the connection broke; the caller must not be
        // given that part as if it were a body.
        EXPECT_TRUE(reply.body.empty());
    }
}

TEST_F(HttpClientTest, ErrorStatusesAreSuccessfulTransfers) {
    struct Case {
        const char* name;
        // Run just before the case's own exchange. The table is built before the loop, so
        // scripting the server there would set up all cases at once.
        std::function<void()> arrange;
        std::string path;
        std::vector<std::string> headers;
        long code;
        const char* bodyPart;
    };
    const std::vector<Case> cases = {
        {"no token", [] {}, "/api/v1.0/record", {}, 401, "unauthorized"},
        {"unknown token", [] {}, "/api/v1.0/record", {"Authorization: Bearer nope"}, 401, "invalid_token"},
        {"scripted 500", [this] { server->failNext("/api/v1.0/gift", 500); }, "/api/v1.0/gift", {bearer()}, 500,
         "scripted"},
        {"not json", [this] { server->garbleNext("/api/v1.0/record"); }, "/api/v1.0/record", {bearer()}, 200,
         "<html>"},
        {"unknown route", [] {}, "/api/v1.0/nothing-here", {}, 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        HttpReply reply = exchangeHttp(Type::GET, server.apiUrl(c.path), c.headers);
        // Success means only that a whole reply came in. A 500 or a page that is not JSON passes
        // here with an empty error, so callers have to look at the code and the body themselves.
        EXPECT_TRUE(reply.succeeded) << reply.error;
        EXPECT_EQ(reply.code, c.code);
        EXPECT_NE(reply.body.find(c.bodyPart), std::string::npos) << reply.body;
        EXPECT_TRUE(reply.error.empty());
    }
}

TEST_F(HttpClientTest, CookiesOfOneReplyGoWithTheNextRequests) {
    // The folder is set before cookies are enabled, because that call already needs to know where
    // the cookie file is.
    client->setCookieDirectory(server.directory());
    client->enableCookies();
    const std::string form = "grant_type=password&username=demo&password=demo1234&client_id=pm-tarvo-child-app";
    HttpReply login = exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {}, form);
    ASSERT_EQ(login.code, 200);
    std::size_t at = login.head.find("SESSION=");
    ASSERT_NE(at, std::string::npos) << login.head;
    // The value starts after the 8 characters of "SESSION=" and ends before the next semicolon.
    // With the name at 20 and the semicolon at 31, it is the 3 characters from 28 on.
    std::string session = login.head.substr(at + 8, login.head.find(';', at) - at - 8);

    exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"));
    exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"));
    auto received = server->requests();
    ASSERT_EQ(received.size(), 3u);
    // The login was sent before there was a cookie. The two later requests differ in method and
    // path, and both must carry it.
    EXPECT_TRUE(received[0].cookies.empty());
    EXPECT_EQ(received[1].cookie("SESSION"), session);
    EXPECT_EQ(received[2].cookie("SESSION"), session);
    EXPECT_NE(readFile(client->getCookieFilePath()).find(session), std::string::npos);
    struct stat info{};
    ASSERT_EQ(::stat(client->getCookieFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the session cookie is the owner's alone";
}

TEST_F(HttpClientTest, SavedCookiesAreLoadedByTheNextClientAndDamagedLinesSkipped) {
    client->setCookieDirectory(server.directory());
    client->enableCookies();
    HttpReply login = exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {},
                                   "grant_type=password&username=demo&password=demo1234&client_id=pm-tarvo-app");
    ASSERT_EQ(login.code, 200);
    std::string cookieFile = client->getCookieFilePath();
    // The first client must be gone before the file is damaged, so that the next one reads the
    // file fresh. The block around the stream then closes it, which puts the extra line on disk.
    HttpClient::destroyInstance();
    {
        std::ofstream damage(cookieFile, std::ios::app);
        damage << "this line is no cookie\n";
    }
    std::vector<std::string> logged;
    // The sink refers to a local list, so the old one is put back as soon as the exchange is over.
    auto previous = engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });

    client = HttpClient::getInstance();
    // A new client starts without the settings of the old one, so CA file, folder and cookies are
    // all set again.
    client->setExtraCaFile(server.caFile());
    client->setCookieDirectory(server.directory());
    client->enableCookies();
    // Removes the login from the list, so that the one request left is the one sent by the new
    // client.
    server->clearRequests();
    exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"));
    engine::setLogSink(previous);

    auto received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    // The damaged line costs only itself: the good cookie is still sent, and the log mentions the
    // cookie file.
    EXPECT_FALSE(received[0].cookie("SESSION").empty());
    bool mentioned = false;
    for (const std::string& line : logged) mentioned = mentioned || line.find("cookie file") != std::string::npos;
    EXPECT_TRUE(mentioned);
}

TEST_F(HttpClientTest, WithoutEnablingCookiesNoneAreSent) {
    // The login reply offers a session cookie, so the second request would have something to send
    // if cookies were kept by default.
    exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {},
                 "grant_type=password&username=demo&password=demo1234&client_id=pm-tarvo-app");
    exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"));
    auto received = server->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_FALSE(received[1].hasHeader("Cookie"));
}

TEST_F(HttpClientTest, GzipRepliesAreDecodedOnlyWhenMarked) {
    std::string record = "{\"dataAcquisition\":{\"allStarCout\":\"12\"},\"pad\":\"" + std::string(4000, 'a') + "\"}";
    server->setRecord("10001", record);
    const std::string token = bearer();

    HttpReply gzipped = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {token, "Accept-Encoding: gzip"});
    EXPECT_TRUE(gzipped.succeeded);
    // The reply's head keeps the header as the server sent it although the body is already
    // decoded, so a caller must not decode the body again.
    EXPECT_NE(gzipped.head.find("Content-Encoding: gzip"), std::string::npos) << gzipped.head;
    EXPECT_EQ(gzipped.body, record);

    // The server compresses only on request, and the client does not ask by itself, so the same
    // record comes back plain.
    HttpReply plain = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {token});
    EXPECT_EQ(plain.head.find("Content-Encoding"), std::string::npos);
    EXPECT_EQ(plain.body, record);

    devserver::ReplyScript damaged;
    damaged.body = "this is not gzip";
    damaged.headers = {{"Content-Encoding", "gzip"}};
    server->script("GET", "/api/v1.0/record", damaged);
    std::vector<std::string> logged;
    auto previous = engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    // The server does send a complete reply, but its body cannot be decoded. This counts as a
    // failed transfer with code 0, not as a success with the raw bytes.
    HttpReply broken = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {token});
    engine::setLogSink(previous);
    EXPECT_FALSE(broken.succeeded);
    EXPECT_EQ(broken.code, 0);
    EXPECT_EQ(broken.error, "damaged gzip reply");
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("damaged gzip reply"), std::string::npos);
}

TEST_F(HttpClientTest, HeaderValueWithALineBreakIsNeverSent) {
    using namespace std::string_literals;
    // Covers CR LF, a bare LF, a bare CR at the end and a NUL byte. The last one needs the s
    // suffix: as a plain literal the string would end at the NUL, and the test would send a
    // harmless header.
    const std::vector<std::string> bad = {
        "Authorization: Bearer abc\r\nX-Injected: 1",
        "Authorization: Bearer abc\nX-Injected: 1",
        "Authorization: Bearer abc\r",
        "Authorization: Bearer abc\0X-Injected: 1"s,
    };
    for (const std::string& header : bad) {
        SCOPED_TRACE(::testing::PrintToString(header));
        server->clearRequests();
        std::vector<std::string> logged;
        auto previous = engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
        // A good header stands in front of the bad one, yet nothing is sent: the whole request is
        // refused, not just the one line. The callback is still called, with the error.
        HttpReply reply = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {"Code: c0de", header});
        engine::setLogSink(previous);
        ASSERT_TRUE(reply.called);
        EXPECT_FALSE(reply.succeeded);
        EXPECT_EQ(reply.code, 0);
        EXPECT_EQ(reply.error, "header \"Authorization\" holds a line break");
        EXPECT_TRUE(server->requests().empty());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("header \"Authorization\" holds a line break"), std::string::npos) << logged[0];
        // The message names the header but leaves out its value, since that holds a token.
        EXPECT_EQ(logged[0].find("Bearer"), std::string::npos) << "the value stays out of the log";
    }
    // A clean request still goes.
    EXPECT_TRUE(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {"Code: c0de"}).called);
    // The last pass of the loop cleared the list and nothing arrived after that, so the one
    // request counted is the clean one.
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(HttpClientTest, RepliesPastTheSizeBoundsFail) {
    EXPECT_EQ(client->getMaxReplyBytes(), std::size_t(64) << 20);
    EXPECT_EQ(client->getMaxDecodedBytes(), std::size_t(64) << 20);
    // 1 << 20 is 1048576, the number in the error texts. Both limits get the same value, one for
    // the bytes received and one for the bytes after decoding.
    const std::size_t bound = 1 << 20;
    client->setMaxReplyBytes(bound);
    client->setMaxDecodedBytes(bound);
    struct Case {
        const char* what;
        std::string body;
        bool gzip;
        std::string error;  // "" when the reply arrives whole
    };
    // The bound is inclusive: 1048576 bytes pass and 1048577 fail. A run of one letter shrinks to
    // very little under gzip, so the marked bodies are small on arrival and only the limit on
    // decoded bytes can stop them.
    const std::vector<Case> cases = {
        {"body at the bound", std::string(bound, 'a'), false, ""},
        {"body past the bound", std::string(bound + 1, 'a'), false, "reply larger than 1048576 bytes"},
        {"body far past the bound", std::string(8 * bound, 'a'), false, "reply larger than 1048576 bytes"},
        {"gzip inflating to the bound", testsupport::gzipText(std::string(bound, 'z')), true, ""},
        {"small gzip inflating past the bound", testsupport::gzipText(std::string(bound + 1, 'z')), true,
         "gzip reply inflates past 1048576 bytes"},
        {"gzip bomb", testsupport::gzipText(std::string(64 * bound, 'z')), true,
         "gzip reply inflates past 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        devserver::ReplyScript script;
        script.body = c.body;
        script.contentType = "application/octet-stream";
        if (c.gzip) script.headers = {{"Content-Encoding", "gzip"}};
        server->script("GET", "/api/v1.0/gift", script);
        std::vector<std::string> logged;
        auto previous = engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
        HttpReply reply = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {bearer()});
        engine::setLogSink(previous);
        ASSERT_TRUE(reply.called);
        if (c.error.empty()) {
            EXPECT_TRUE(reply.succeeded) << reply.error;
            EXPECT_EQ(reply.code, 200);
            EXPECT_EQ(reply.body.size(), bound);
        } else {
            EXPECT_FALSE(reply.succeeded);
            EXPECT_EQ(reply.code, 0);
            EXPECT_EQ(reply.error, c.error);
            // On failure the body may hold no more than the bound, so a huge reply cannot fill
            // memory by way of the error path.
            EXPECT_LE(reply.body.size(), bound);
            ASSERT_FALSE(logged.empty());
            EXPECT_NE(logged.back().find(c.error), std::string::npos) << logged.back();
        }
    }
}

TEST_F(HttpClientTest, UnknownMethodIsAnsweredWithoutSending) {
    HttpReply reply = exchangeHttp(Type::UNKNOWN, server.apiUrl("/api/v1.0/gift"));
    // Refusing the method must not leave the caller waiting: the callback still comes, as a
    // failure with code 0.
    ASSERT_TRUE(reply.called);
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.code, 0);
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(HttpClientTest, RequestsSentFromACallbackAreSettledToo) {
    // A shared slot for a reply that does not exist yet: the callback fills it when it sends the
    // second request, and the test reads it afterwards.
    auto inner = std::make_shared<std::shared_ptr<HttpReply>>();
    auto* request = HttpRequest::create();
    request->setUrl(server.apiUrl("/api/v1.0/gift"));
    std::string url = server.apiUrl("/api/v1.0/record");
    request->setResponseCallback([inner, url](HttpClient*, HttpResponse*) { *inner = sendHttp(Type::GET, url); });
    client->send(request);
    // The second request is sent while settle is already delivering the first reply. Settle has to
    // go on until that one is answered as well, not just the requests known at its start.
    ASSERT_TRUE(client->settle());
    ASSERT_TRUE(*inner);
    EXPECT_TRUE((*inner)->called);
    EXPECT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsRepliesInFlight) {
    server->delayNext("/api/v1.0/gift", 400);
    auto slow = sendHttp(Type::GET, server.apiUrl("/api/v1.0/gift"));
    auto quick = sendHttp(Type::GET, server.apiUrl("/api/v1.0/record"));
    // Makes sure that both requests have reached the server, so the client is destroyed with work
    // under way and not before it starts. The delayed one is then still waiting for its reply.
    ASSERT_TRUE(server->waitForRequests(2, std::chrono::seconds(10)));
    HttpClient::destroyInstance();
    // Runs whatever is left in the queue, so a reply queued before the client was destroyed would
    // be delivered here and set called.
    engine::MainThreadQueue::instance().runPending();
    EXPECT_FALSE(slow->called);
    EXPECT_FALSE(quick->called);
}

TEST_F(HttpClientTest, PackageFilesComeInRanges) {
    std::filesystem::create_directories(server->filesDir() + "/file/step/package");
    {
        // The inner block closes the stream, so the file is complete before it is requested.
        std::ofstream out(server->filesDir() + "/file/step/package/October.zip", std::ios::binary);
        out << "0123456789abcdef";
    }
    HttpReply whole = exchangeHttp(Type::GET, server.filesUrl("/file/step/package/October.zip"));
    EXPECT_EQ(whole.code, 200);
    EXPECT_EQ(whole.body, "0123456789abcdef");

    // The range counts from 0 and is open at the end: of 16 bytes, those from 10 on are the 6
    // letters. Code 206 tells the caller that it got a part, where 200 would mean the whole file.
    HttpReply part = exchangeHttp(Type::GET, server.filesUrl("/file/step/package/October.zip"), {"Range: bytes=10-"});
    EXPECT_EQ(part.code, 206);
    EXPECT_EQ(part.body, "abcdef");
    auto received = server->requestsTo("/file/step/package/October.zip");
    ASSERT_EQ(received.size(), 2u);
    // The server notes which listener took the request, so this shows that package files come from
    // the one behind filesUrl.
    EXPECT_EQ(received[1].listener, "files");
    EXPECT_EQ(received[1].header("Range"), "bytes=10-");

    HttpReply missing = exchangeHttp(Type::GET, server.filesUrl("/file/step/package/May.zip"));
    EXPECT_EQ(missing.code, 404);
}
