/*
 * Fetches one file over HTTP into a directory, resuming from the bytes already on disk. A run asks
 * for the length first, then repeats transfer attempts until the file is complete, a stop is
 * requested or the retry limits are used up. During an attempt libcurl calls back on the worker
 * thread: one callback checks and writes the body, the other reports progress and carries a stop
 * into the transfer. The stop flag and the delegate are shared between threads under one mutex.
 * Log records and the search path change are posted to the main thread.
 */
#include "Utilities/CurlDown.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "Utilities/Global.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace {

// Guards every downloader's stop flag and delegate; held while a report is made.
std::mutex& stopMutex() {
    // One mutex serves all downloaders, so a slow delegate callback also holds up the reports and
    // stop checks of the others.
    static std::mutex mutex;
    return mutex;
}

std::atomic<int> gActiveRuns{0};

// Counts a run from its first step to its last report and record.
struct ActiveRun {
    ActiveRun() { ++gActiveRuns; }
    ~ActiveRun() { --gActiveRuns; }
};

void initCurlOnce() {
    static std::once_flag once;
    // curl_global_init must run before any handle is made and must not race with itself, so
    // downloaders built on several threads share this one call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A JSON string literal of the text, quotes included.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Puts the directory in front of the search paths unless it is there already.
void putInFrontOfSearchPaths(const std::string& directory) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string>& paths = files->getSearchPaths();
    // The front entry may carry a trailing slash that the directory lacks, so both spellings count
    // as present. Only the front is compared: a directory further back is added again, because the
    // order decides which file is found first.
    if (!paths.empty() && (paths.front() == directory || paths.front() == directory + "/")) return;
    files->addSearchPath(directory, true);
}

curl_slist* hostHeader(const std::string& host) {
    // With no host the result is null and the callers set no header list, which leaves curl to
    // take the Host from the URL. A list that is returned belongs to the caller and must outlive
    // the transfer, since curl does not copy it.
    if (host.empty()) return nullptr;
    return curl_slist_append(nullptr, ("Host: " + host).c_str());
}

}  // namespace

CurlDownSettings& curlDownSettings() {
    static CurlDownSettings settings;
    return settings;
}

CurlDown::CurlDown(std::string url, std::string localDirectory, std::string host)
    : mFilePath(std::move(localDirectory)), mDownloadUrl(std::move(url)), mHost(std::move(host)) {
    // The attempt limit is fixed here, so a later change of attemptSeconds does not reach this
    // object; the retry limits are read during the run.
    mTimeout = curlDownSettings().attemptSeconds;
    initCurlOnce();
}

CurlDown::~CurlDown() = default;

void CurlDown::setDelegate(CurlDownDelegate* delegate) {
    // Waits for a report in progress to finish, which is what lets the caller destroy the old
    // delegate afterwards.
    std::lock_guard<std::mutex> lock(stopMutex());
    mDelegate = delegate;
}

void CurlDown::setStopDown() {
    {
        std::lock_guard<std::mutex> lock(stopMutex());
        mStop = true;
    }
    engine::log("----stop-lll--%s------", "true");
}

bool CurlDown::isStopped() const {
    std::lock_guard<std::mutex> lock(stopMutex());
    return mStop;
}

std::string CurlDown::fileNameOfUrl(const std::string& url) {
    // "a/b/pkg.zip" gives "pkg.zip", and a text ending in a slash gives an empty name. A query
    // part would stay in the name.
    std::size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string CurlDown::stepRecord(const std::string& stepText, const std::string& deviceName,
                                 const std::string& systemName, const std::string& startTime) {
    return downloadLogRecord({{"downloadLog", stepText}}, "step2", deviceName, systemName, startTime, true);
}

std::string CurlDown::downloadLogRecord(const std::vector<std::pair<std::string, std::string>>& leading,
                                        const std::string& op, const std::string& deviceName,
                                        const std::string& systemName, const std::string& time, bool spaced) {
    std::vector<std::pair<std::string, std::string>> members = leading;
    members.emplace_back("op", op);
    members.emplace_back("devm", deviceName);
    members.emplace_back("devs", systemName);
    members.emplace_back("module", "pm-tarvo-child-app");
    std::string text = "[{";
    // Each string member ends with a comma because "time" always follows and closes the object.
    // The time goes in unquoted and unescaped, so it must be the text of a number.
    for (const auto& [name, value] : members) text += quoted(name) + ":" + quoted(value) + (spaced ? ", " : ",");
    text += "\"time\":" + time + (spaced ? " }]" : "}]");
    return text;
}

void CurlDown::sendStepRecord() {
    if (!Global::planetDownloadLog) return;
    // The text is built on the worker and copied into the posted call, so the main thread does not
    // read members the run is still changing.
    std::string record = stepRecord(mStepText, mDeviceName, mSystemName, mStartTime);
    engine::MainThreadQueue::instance().post([record] { Global::getInstance()->uploadDataLog(record, true); });
}

void CurlDown::reportError(ErrorCode code) {
    std::lock_guard<std::mutex> lock(stopMutex());
    if (mDelegate) mDelegate->onError(code);
}

void CurlDown::reportSuccess() {
    std::lock_guard<std::mutex> lock(stopMutex());
    if (mDelegate) mDelegate->onSuccess(mFilePath);
}

void CurlDown::pause(int milliseconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps at most 20 ms between looks at the stop flag, so a stop during a pause of several
    // seconds takes effect almost at once.
    while (!isStopped() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 20)));
    }
}

int CurlDown::activeRuns() { return gActiveRuns.load(); }

void CurlDown::downloadControler() {
    // Declared first so that it is destroyed last: the count drops on both ways out, after the
    // final report and record have been handed over.
    ActiveRun active;
    const CurlDownSettings& settings = curlDownSettings();
    mStartTime = std::to_string(Global::getCurrentTime());
    mDeviceName = Global::getDeviceName();
    mSystemName = Global::getSystemName();
    mErrorText.clear();

    mStepText = "download step1";
    mFileLenth = getDownloadFileLenth();
    // An answer without a length (-1) and an empty file (0) both end the run here, since progress,
    // completeness and overrun are all measured against a positive length.
    if (mFileLenth <= 0) {
        std::printf("download file fail...\n");
        mErrorText = "download file error.";
        mStepText = "download step1: download file fail...";
        reportError(kErrorLength);
        sendStepRecord();
        std::string error = mErrorText;
        engine::MainThreadQueue::instance().post(
            [error] { Global::getInstance()->errorCollectCount("下载异常", error); });
        return;
    }
    sendStepRecord();
    // Copied while mFilePath still holds the bare directory; further down the file name is
    // appended to it.
    std::string directory = mFilePath;
    engine::MainThreadQueue::instance().post([directory] { putInFrontOfSearchPaths(directory); });

    engine::log("--2-mFileLenth:%f", static_cast<double>(mFileLenth));
    mStepText = "download step2";
    mFileName = fileNameOfUrl(mDownloadUrl);
    sendStepRecord();
    mStepText = "download step3";
    engine::log("mFileName:%s;", mFileName.c_str());
    sendStepRecord();
    mStepText = "download step4";
    // No separator is added, so the directory must be passed with its trailing slash. A second run
    // on the same object would append the name again.
    mFilePath += mFileName;
    engine::log("mFilePath:%s", mFilePath.c_str());
    sendStepRecord();

    mStepText = "download step5";
    int result = 0;
    int failures = 0;
    while (true) {
        // The size before the attempt shows afterwards whether a failed attempt still gained
        // bytes.
        int64_t before = getLocalFileLength();
        result = download();
        bool stopped = isStopped();
        engine::log("----stop---%s------", stopped ? "true" : "false");
        if (stopped) {
            mErrorText = "download stop.";
            // A stop wins even over an attempt that just completed: the run is then reported as
            // failed, while the file stays on disk.
            if (result == 0) result = -1;
            break;
        }
        if (result == 0) break;
        if (result == CURLE_OPERATION_TIMEDOUT) {
            // Timeouts are counted over the whole run and are not reset by progress. With 3
            // allowed the fourth ends the run, so timed-out attempts of 120 s take about 480 s at
            // most. Each one resumes from the bytes the previous one saved, without a pause.
            if (++mTimeoutCount > settings.timeoutsAllowed) {
                mTimeoutCount = 0;
                result = -1;
                break;
            }
            std::this_thread::yield();
            continue;
        }
        // Any other failure: retry after a growing pause, and give up after a bounded number of
        // failures that gained nothing.
        failures = getLocalFileLength() > before ? 1 : failures + 1;
        // An attempt that lengthened the file restarts the count at 1, so only fruitless failures
        // in a row add up. With 8 allowed, the ninth ends the run.
        if (failures > settings.failuresAllowed) {
            engine::log("download: %d failed attempts in a row, last result %d", failures, result);
            break;
        }
        int pauseMs = settings.retryPauseMs;
        // With the defaults the pauses are 250, 500, 1000, 2000 and 4000 ms, then 8000 ms for the
        // sixth to eighth failure, 31.75 s in all.
        for (int i = 1; i < failures && pauseMs < settings.retryPauseCapMs; ++i) pauseMs *= 2;
        pause(std::min(pauseMs, settings.retryPauseCapMs));
        // The result still holds the failed attempt's nonzero code, so leaving here leads to the
        // failure branch.
        if (isStopped()) {
            mErrorText = "download stop.";
            break;
        }
    }
    sendStepRecord();

    if (result != 0) {
        engine::log("download fail");
        // Keeps the stop text if one was set, so that a stop and a plain failure can be told apart
        // in the error record.
        if (mErrorText.empty()) mErrorText = "download fail.";
        mStepText = "download step6: download fail";
        reportError(kErrorTransfer);
    } else {
        engine::log("download ok");
        mStepText = "download step6: download ok";
        reportSuccess();
    }
    sendStepRecord();
    if (!mErrorText.empty()) {
        std::string error = mErrorText;
        engine::MainThreadQueue::instance().post(
            [error] { Global::getInstance()->errorCollectCount("下载异常", error); });
    }
}

int64_t CurlDown::getLocalFileLength() const {
    struct stat info{};
    // Any failure of stat counts as an empty file, which makes the next attempt ask for the whole
    // of it.
    if (::stat(mFilePath.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

int64_t CurlDown::getDownloadFileLenth() {
    CURL* handle = curl_easy_init();
    if (!handle) return mFileLenth = -1;
    curl_slist* headers = hostHeader(mHost);
    curl_easy_setopt(handle, CURLOPT_URL, mDownloadUrl.c_str());
    // Turns the request into a HEAD: headers only, no body.
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
    // Makes a status of 400 or above an error; otherwise the length of an error page could pass
    // for the length of the file.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its timeouts, which is unsafe in a process with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(curlDownSettings().lengthQuerySeconds));
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        engine::log("download: the length query of %s failed: %s", mDownloadUrl.c_str(), curl_easy_strerror(code));
        mFileLenth = -1;
    } else {
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        mFileLenth = length;
        std::printf("filesize : %0.0f bytes\n", static_cast<double>(mFileLenth));
    }
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
    return mFileLenth;
}

size_t CurlDown::writeDownloadData(char* data, size_t size, size_t count, void* self) {
    auto* down = static_cast<CurlDown*>(self);
    // Zero means the status has not been looked up in this attempt. The first body chunk arrives
    // after the headers, so the code is known by then and is judged once.
    if (down->mAttemptStatus == 0) {
        // Only the answer the attempt asked for reaches the file: 206 to a range, 200 or 206 to
        // the whole file. An error page or a whole file sent to a range request does not.
        curl_easy_getinfo(static_cast<CURL*>(down->mAttemptHandle), CURLINFO_RESPONSE_CODE, &down->mAttemptStatus);
        long status = down->mAttemptStatus;
        down->mAttemptRefused = down->mAttemptOffset > 0 ? status != 206 : (status != 200 && status != 206);
    }
    // Taking fewer bytes than offered makes curl end the transfer with a write error; the flags
    // tell download() the real reason.
    if (down->mAttemptRefused) return 0;
    size_t bytes = size * count;
    // Never more than the announced length: a body that runs on past it is not the package.
    if (down->mFileLenth > 0 && static_cast<uint64_t>(down->mAttemptOffset + down->mAttemptWritten) + bytes >
                                    static_cast<uint64_t>(down->mFileLenth)) {
        // With 1000 bytes announced, an offset of 600 and 300 written, a chunk of 200 would reach
        // 1100 and is refused whole.
        down->mAttemptOverrun = true;
        return 0;
    }
    // Straight to the file: curl's own buffer is already large, a second one only adds a copy.
    const char* from = data;
    size_t left = bytes;
    while (left > 0) {
        // write may take only part of the chunk, so the loop goes on from where it stopped, and a
        // call interrupted by a signal is repeated.
        ssize_t put = ::write(down->mAttemptFile, from, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return 0;
        from += put;
        left -= static_cast<size_t>(put);
    }
    // Counted only once the whole chunk is on disk. After a write that failed midway the next
    // attempt relies on the file's real size, not on this count.
    down->mAttemptWritten += static_cast<int64_t>(bytes);
    return bytes;
}

int CurlDown::reportDownloadProgress(void* self, int64_t /*total*/, int64_t now, int64_t, int64_t) {
    auto* down = static_cast<CurlDown*>(self);
    if (!down) return 0;
    std::lock_guard<std::mutex> lock(stopMutex());
    // A stop cuts the attempt at once rather than when its time limit runs out.
    if (down->mStop) return 1;
    // curl also calls while no data moves, so an unchanged count is not reported twice.
    if (down->mFileLenth <= 0 || now <= 0 || now == down->mAttemptBytes) return 0;
    down->mAttemptBytes = now;
    // curl counts only this attempt's bytes, hence the offset: 600 bytes on disk plus 100 new ones
    // of 1000 give 70 percent.
    double percent = static_cast<double>(down->mAttemptOffset + now) / static_cast<double>(down->mFileLenth) * 100.0;
    if (down->mDelegate) down->mDelegate->onProgress(percent, down, down->mFilePath);
    return 0;
}

int CurlDown::download() {
    int64_t local = getLocalFileLength();
    // A file longer than the announced length cannot be the start of it, so there is nothing to
    // resume.
    if (mFileLenth > 0 && local > mFileLenth) {
        engine::log("download: %s holds more bytes than the file has; starting again", mFilePath.c_str());
        std::remove(mFilePath.c_str());
        local = 0;
    }
    // Without this return a complete file would lead to a range starting at its end, which servers
    // answer with 416, and the handling below would delete the file.
    if (mFileLenth > 0 && local == mFileLenth) return CURLE_OK;  // already complete
    int file =
        ::open(mFilePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (local > 0 ? O_APPEND : O_TRUNC), 0644);
    engine::log("filePath:%s；leng:%lld", mFilePath.c_str(), static_cast<long long>(local));
    if (file < 0) {
        engine::log("download: cannot open %s for writing", mFilePath.c_str());
        return CURLE_WRITE_ERROR;
    }
    CURL* handle = curl_easy_init();
    if (!handle) {
        ::close(file);
        return CURLE_FAILED_INIT;
    }
    // The callbacks read these fields, so they are reset before the transfer starts. A status left
    // from the last attempt would skip the check of the new answer.
    mAttemptFile = file;
    mAttemptHandle = handle;
    mAttemptOffset = local;
    mAttemptBytes = 0;
    mAttemptWritten = 0;
    mAttemptStatus = 0;
    mAttemptRefused = false;
    mAttemptOverrun = false;
    curl_slist* headers = hostHeader(mHost);
    curl_easy_setopt(handle, CURLOPT_URL, mDownloadUrl.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(mTimeout));
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 512L * 1024L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeDownloadData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(local));
    // Progress calls are off by default in curl; without them a stop could not cut a running
    // transfer.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION,
                     +[](void* self, curl_off_t total, curl_off_t now, curl_off_t upTotal, curl_off_t upNow) {
                         return reportDownloadProgress(self, total, now, upTotal, upNow);
                     });
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // A close can bring up a write error that came late, so its result counts towards the success
    // of the attempt.
    bool flushed = ::close(file) == 0;
    mAttemptFile = -1;
    mAttemptHandle = nullptr;
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);

    if (code == CURLE_OK && !flushed) code = CURLE_WRITE_ERROR;
    if (mAttemptOverrun) {
        engine::log("download: %s sent more than the %lld bytes it announced; the file is removed",
                    mDownloadUrl.c_str(), static_cast<long long>(mFileLenth));
        std::remove(mFilePath.c_str());
        return CURLE_WRITE_ERROR;
    }
    // A refused range shows up as curl's range error, as status 416, or as a 200 with the whole
    // file, which the write callback turned away. Removing the partial file sets the next offset
    // to 0, where a 200 is accepted.
    if (code == CURLE_RANGE_ERROR || status == 416 || (mAttemptRefused && local > 0 && status == 200)) {
        // The server would not resume here: the next attempt asks for the whole file.
        engine::log("download: %s refused the range from byte %lld (status %ld); starting again",
                    mDownloadUrl.c_str(), static_cast<long long>(local), status);
        std::remove(mFilePath.c_str());
        return code == CURLE_OK ? CURLE_RANGE_ERROR : code;
    }
    if (mAttemptRefused && code == CURLE_OK) code = CURLE_HTTP_RETURNED_ERROR;
    if (code != CURLE_OK) {
        engine::log("download: attempt from byte %lld ended with %d (%s), status %ld", static_cast<long long>(local),
                    static_cast<int>(code), curl_easy_strerror(code), status);
    }
    return static_cast<int>(code);
}
