// The package downloader against the dev back end's file server on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "AppTestFixture.h"
#include "Utilities/CurlDown.h"
#include "engine/MainThreadQueue.h"
#include "support/DevServerFixture.h"

namespace fs = std::filesystem;

namespace {

// Serves three purposes: the file's place below the server's directory, the path in the download
// URL, and the key for scripting replies and finding requests.
constexpr const char* kPackagePath = "/file/step/package/October.zip";

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// A file that can't be opened reads as empty text, so a comparison with the package then fails
// instead of throwing.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates, so this replaces whatever an earlier run left. The temporary stream closes at
// the end of the statement, so the bytes are in the file before a download looks at its size.
void writeAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Collects the reports of a run; they come from the worker thread.
class Recorder : public CurlDownDelegate {
public:
    // The callbacks lock because the worker calls them while the test thread may be reading. Tests
    // that use run() read the fields without the lock, which works because the worker has been
    // joined by then.
    void onError(CurlDown::ErrorCode code) override {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(code);
    }
    void onProgress(double percent, void* /*sender*/, std::string name) override {
        std::lock_guard<std::mutex> lock(mutex);
        percents.push_back(percent);
        lastName = name;
    }
    void onSuccess(std::string name) override {
        std::lock_guard<std::mutex> lock(mutex);
        successes.push_back(name);
    }
    // For polling while the worker is still running, when the vector itself must not be touched
    // without the lock.
    std::size_t progressCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return percents.size();
    }

    std::mutex mutex;
    std::vector<int> errors;
    std::vector<double> percents;
    std::vector<std::string> successes;
    std::string lastName;
};

// Gives a test its own server with a 600 KiB package on it and an empty download directory. Tests
// shape the server's replies through scripts, call run(), then look at three things: the reports
// in `recorder`, the requests the server received, and the file on disk. The downloader's settings
// are global, so they are reset both before and after a test.
class CurlDownTest : public AppTest {
protected:
    void SetUp() override {
        // Has to run before the lines below, which use the base fixture's temporary directory.
        AppTest::SetUp();
        curlDownSettings() = CurlDownSettings{};
        // Keeps the tests with several retries short.
        curlDownSettings().retryPauseMs = 20;
        server = std::make_unique<testsupport::DevServerFixture>();
        ASSERT_TRUE(server->ok());
        package = randomBytes(600 * 1024, 7);
        writeAll(server->server().filesDir() + kPackagePath, package);
        saveDir = tempDir() + "/downloads/";
        fs::create_directories(saveDir);
    }
    void TearDown() override {
        // Comes before the server and the base fixture go, so that queued work does not run
        // against things already torn down.
        engine::MainThreadQueue::instance().runPending();  // the runs' records go out in this test
        server.reset();
        curlDownSettings() = CurlDownSettings{};
        AppTest::TearDown();
    }

    std::string url() const { return server->filesUrl(kPackagePath); }
    // The downloader names the file after the last part of the URL, which makes this the path it
    // writes to and reports.
    std::string localFile() const { return saveDir + "October.zip"; }

    // Runs one download to its end on a worker thread, as the screen does.
    void run(const std::string& host = "") {
        // Held by reference count: release() below gives up the reference that came with new. The
        // error text has to be copied before that, as the object may be gone afterwards.
        CurlDown* down = new CurlDown(url(), saveDir, host);
        down->setDelegate(&recorder);
        std::thread worker([down] { down->downloadControler(); });
        worker.join();
        errorText = down->errorText();
        down->release();
    }

    // The next transfers (not the length query) answer with the status.
    void failGets(int status, int count) {
        devserver::ReplyScript failing;
        // Only GET is scripted, so the HEAD request for the length still gets its normal answer.
        // After `count` replies the server serves the real file again.
        failing.status = status;
        server->server().script("GET", kPackagePath, failing, count);
    }

    // Leaves out the length query, so the size of the result is the number of transfer attempts.
    std::vector<devserver::ReceivedRequest> gets() const {
        std::vector<devserver::ReceivedRequest> found;
        for (const auto& request : server->server().requestsTo(kPackagePath))
            if (request.method == "GET") found.push_back(request);
        return found;
    }

    std::unique_ptr<testsupport::DevServerFixture> server;
    std::string package;
    std::string saveDir;
    Recorder recorder;
    std::string errorText;
};

TEST_F(CurlDownTest, DownloadsTheWholeFileWithLengthQueryHostHeaderAndProgress) {
    // The given host goes into the Host header of both requests, while the connection still goes
    // to the loopback address in the URL.
    run("files.kids-learning.example:8080");
    ASSERT_EQ(recorder.successes.size(), 1u);
    EXPECT_EQ(recorder.successes[0], localFile());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_EQ(readAll(localFile()), package);
    auto requests = server->server().requestsTo(kPackagePath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "HEAD");
    EXPECT_EQ(requests[1].method, "GET");
    for (const auto& request : requests) EXPECT_EQ(request.header("Host"), "files.kids-learning.example:8080");
    EXPECT_FALSE(requests[1].hasHeader("Range"));
    ASSERT_FALSE(recorder.percents.empty());
    EXPECT_DOUBLE_EQ(recorder.percents.back(), 100.0);
    // Progress may repeat a value but must not go back.
    for (std::size_t i = 1; i < recorder.percents.size(); ++i)
        EXPECT_GE(recorder.percents[i], recorder.percents[i - 1]);
    EXPECT_EQ(recorder.lastName, localFile());
    EXPECT_EQ(errorText, "");
}

TEST_F(CurlDownTest, NoHostHeaderOfItsOwnWhenNoneIsSet) {
    run();
    auto requests = server->server().requestsTo(kPackagePath);
    ASSERT_FALSE(requests.empty());
    // rfind with position 0 tests for a prefix; the port after the colon is not fixed, so only the
    // address is compared.
    EXPECT_EQ(requests[0].header("Host").rfind("127.0.0.1:", 0), 0u);
}

TEST_F(CurlDownTest, ResumesFromTheBytesOnDisk) {
    struct Row {
        std::size_t onDisk;
        const char* range;  // "" = no GET expected, "-" = a GET without a range
    };
    const std::size_t size = 600 * 1024;
    // The size is 614400 bytes. With 614399 on disk a single byte is requested; with all 614400
    // there is no transfer at all, yet success is still reported. An empty file is fetched without
    // a Range header.
    const Row rows[] = {{0, "-"}, {1, "bytes=1-"}, {1000, "bytes=1000-"}, {size - 1, "bytes=614399-"}, {size, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.onDisk);
        server->server().clearRequests();
        recorder.successes.clear();
        recorder.percents.clear();
        // The part on disk is a true beginning of the package, so appending the rest must give the
        // exact file.
        writeAll(localFile(), package.substr(0, row.onDisk));
        run();
        ASSERT_EQ(recorder.successes.size(), 1u);
        EXPECT_EQ(readAll(localFile()), package);
        auto requests = gets();
        if (std::string(row.range).empty()) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        // A missing header reads as empty text, which is what the "-" row expects.
        EXPECT_EQ(requests[0].header("Range"), std::string(row.range) == "-" ? "" : row.range);
        // The percent counts the bytes that were already there.
        if (!recorder.percents.empty()) {
            // With 1000 bytes there, the first report must be above about 0.163 percent and not
            // start near 0. The tiny subtraction allows for rounding in the division.
            EXPECT_GT(recorder.percents.front(), 100.0 * static_cast<double>(row.onDisk) / size - 1e-9);
        }
    }
}

TEST_F(CurlDownTest, ADroppedConnectionIsResumedWhereItBroke) {
    // The server breaks off after 200000 bytes. The second request starting at exactly that offset
    // shows that the bytes before the break were kept.
    server->server().cutNext(kPackagePath, 200000);
    run();
    ASSERT_EQ(recorder.successes.size(), 1u);
    EXPECT_EQ(readAll(localFile()), package);
    auto requests = gets();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=200000-");
}

TEST_F(CurlDownTest, ARefusedRangeStartsTheFileAgain) {
    // A stale partial file the server will not resume (416): the next attempt asks for it all.
    writeAll(localFile(), std::string(1000, 'x'));
    // Refuses just the first transfer. The x bytes are not the package's beginning, so the final
    // comparison would fail if they stayed in the file.
    failGets(416, 1);
    run();
    ASSERT_EQ(recorder.successes.size(), 1u);
    EXPECT_EQ(readAll(localFile()), package);
    auto requests = gets();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Range"), "bytes=1000-");
    EXPECT_FALSE(requests[1].hasHeader("Range"));
}

TEST_F(CurlDownTest, MoreBytesOnDiskThanTheFileHasStartsTheFileAgain) {
    // Five bytes too many, 614405 against 614400. There is no valid range to ask for, and keeping
    // the file would leave wrong content.
    writeAll(localFile(), package + "extra");
    run();
    ASSERT_EQ(recorder.successes.size(), 1u);
    EXPECT_EQ(readAll(localFile()), package);
}

TEST_F(CurlDownTest, ABodyLongerThanTheAnnouncedLengthFailsAndTheFileIsRemoved) {
    struct Case {
        const char* what;
        std::size_t onDisk;  // bytes of the package already there
        int status;
    };
    const Case cases[] = {
        {"a new file", 0, 200},
        {"resumed after a part on disk", 1000, 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.errors.clear();
        recorder.successes.clear();
        // Keeps the number of attempts small, as a retry can't help here.
        curlDownSettings().failuresAllowed = 1;
        if (c.onDisk > 0) writeAll(localFile(), package.substr(0, c.onDisk));
        devserver::ReplyScript longer;
        longer.status = c.status;
        longer.contentType = "application/zip";
        // Whether or not the server cuts the range out of it, the body runs past the length.
        longer.body = package + "and more";
        // Ten copies, so that a retry meets the overlong body too and not the real file.
        server->server().script("GET", kPackagePath, longer, 10);
        run();
        EXPECT_TRUE(recorder.successes.empty());
        EXPECT_EQ(recorder.errors, std::vector<int>{CurlDown::kErrorTransfer});
        EXPECT_FALSE(fs::exists(localFile()));
        // Removes the copies that were not used, which would otherwise answer the next case.
        server->server().clearScripts();
    }
}

TEST_F(CurlDownTest, AnErrorStatusNeverReachesTheFileAndIsRetried) {
    // Two refusals and one good transfer make the three GETs expected below. The content check
    // shows that no error body was written into the file.
    failGets(503, 2);
    run();
    ASSERT_EQ(recorder.successes.size(), 1u);
    EXPECT_EQ(readAll(localFile()), package);
    EXPECT_EQ(gets().size(), 3u);
}

TEST_F(CurlDownTest, ErrorStatusesWithoutEndEndTheRunAfterABoundedNumberOfAttempts) {
    curlDownSettings().failuresAllowed = 3;
    // The length query answers, the transfers do not.
    failGets(500, 100);
    run();
    EXPECT_TRUE(recorder.successes.empty());
    ASSERT_EQ(recorder.errors, std::vector<int>{CurlDown::kErrorTransfer});
    // One first attempt plus the three allowed failures: the fourth failure ends the run, long
    // before the 100 scripted replies are used up.
    EXPECT_EQ(gets().size(), 4u);
    // The file exists but is empty: failed replies added nothing to it. file_size would throw if
    // it were missing.
    EXPECT_EQ(fs::file_size(localFile()), 0u);
    EXPECT_EQ(errorText, "download fail.");
}

TEST_F(CurlDownTest, TheFourthTimeoutEndsTheRunAndEachAttemptResumes) {
    curlDownSettings().attemptSeconds = 1;
    struct Row {
        int stalls;
        bool succeeds;
    };
    // Three stalls are survived and the fourth GET completes the file; with four stalls the fourth
    // GET is the last one and the run fails. Both rows therefore see four requests.
    for (Row row : {Row{3, true}, Row{4, false}}) {
        SCOPED_TRACE(row.stalls);
        // Without this the second row would find the complete file of the first and send no GET.
        fs::remove(localFile());
        server->server().clearRequests();
        recorder.successes.clear();
        recorder.errors.clear();
        // Each attempt gets 50000 more bytes, then the server goes quiet past the limit.
        for (int i = 0; i < row.stalls; ++i) {
            devserver::ReplyScript stall;
            stall.stallAfterBytes = 50000;
            // Longer than the one second an attempt may take, so the client gives up first.
            stall.stallMs = 3000;
            server->server().script("GET", kPackagePath, stall, 1);
        }
        run();
        auto requests = gets();
        ASSERT_EQ(requests.size(), static_cast<std::size_t>(row.succeeds ? row.stalls + 1 : row.stalls));
        // Every attempt adds 50000 bytes, so request 2 must start at 100000. A lower offset would
        // mean that bytes from a timed-out attempt were lost.
        for (std::size_t i = 1; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].header("Range"), "bytes=" + std::to_string(50000 * i) + "-");
        EXPECT_EQ(recorder.successes.size(), row.succeeds ? 1u : 0u);
        EXPECT_EQ(recorder.errors.size(), row.succeeds ? 0u : 1u);
        if (row.succeeds) {
            EXPECT_EQ(readAll(localFile()), package);
        }
        server->server().clearScripts();
    }
}

TEST_F(CurlDownTest, AStopCutsTheAttemptAndNothingIsReportedAfterTheDelegateIsCleared) {
    devserver::ReplyScript stall;
    stall.stallAfterBytes = 100000;
    // Longer than the 10 seconds checked below, so finishing in time is only possible if the stop
    // interrupts a waiting transfer.
    stall.stallMs = 20000;
    server->server().script("GET", kPackagePath, stall, 1);
    CurlDown* down = new CurlDown(url(), saveDir, "");
    down->setDelegate(&recorder);
    auto started = std::chrono::steady_clock::now();
    std::thread worker([down] { down->downloadControler(); });
    // Waits until data has arrived, so that the stop hits a running transfer; the time limit keeps
    // a broken download from hanging the test.
    while (recorder.progressCount() == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::size_t reportsBefore = recorder.progressCount();
    EXPECT_GT(reportsBefore, 0u);
    // The delegate is cleared before the stop, so that the end of the run has nobody to report to.
    // The error text on the object still tells how it ended.
    down->setDelegate(nullptr);
    down->setStopDown();
    // After the join no further callback can come, which makes the comparisons below final.
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(down->errorText(), "download stop.");
    EXPECT_EQ(recorder.progressCount(), reportsBefore);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_TRUE(recorder.successes.empty());
    // A stopped run must not try again.
    EXPECT_EQ(gets().size(), 1u);
    down->release();
}

TEST_F(CurlDownTest, ALengthQueryThatGivesNoLengthEndsTheRunAtOnce) {
    struct Row {
        const char* name;
        int status;
        int delayMs;
    };
    // Shorter than the 3000 ms delay in the second row, so that row ends by timeout.
    curlDownSettings().lengthQuerySeconds = 1;
    for (Row row : {Row{"error status", 404, 0}, Row{"silent server", 0, 3000}}) {
        SCOPED_TRACE(row.name);
        server->server().clearRequests();
        recorder.errors.clear();
        devserver::ReplyScript reply;
        reply.status = row.status;
        reply.delayMs = row.delayMs;
        // Scripts only the HEAD request. A GET would succeed, so the empty list of GETs proves
        // that the run ended at the length query.
        server->server().script("HEAD", kPackagePath, reply, 1);
        run();
        EXPECT_EQ(recorder.errors, std::vector<int>{CurlDown::kErrorLength});
        EXPECT_TRUE(gets().empty());
        EXPECT_EQ(errorText, "download file error.");
    }
}

TEST_F(CurlDownTest, FileNameIsTheTextAfterTheLastSlash) {
    EXPECT_EQ(CurlDown::fileNameOfUrl("http://h/file/step/package/May.zip"), "May.zip");
    // Without a slash the whole text is the name; with a slash at the end the name is empty.
    EXPECT_EQ(CurlDown::fileNameOfUrl("May.zip"), "May.zip");
    EXPECT_EQ(CurlDown::fileNameOfUrl("http://h/"), "");
}

TEST_F(CurlDownTest, StepRecordKeepsItsSpacingAndEscapesItsValues) {
    // The expected text fixes the blanks after the commas and before the closing brace. Quotes
    // inside a value are escaped, and the time, though passed as text, goes out as a bare number.
    EXPECT_EQ(CurlDown::stepRecord("download step1", "Linux \"x86\"", "Linux", "1600000000000"),
              "[{\"downloadLog\":\"download step1\", \"op\":\"step2\", \"devm\":\"Linux \\\"x86\\\"\", "
              "\"devs\":\"Linux\", \"module\":\"pm-tarvo-child-app\", \"time\":1600000000000 }]");
}

}  // namespace
