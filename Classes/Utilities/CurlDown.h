#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"

class CurlDownDelegate;

/// Limits of the package downloader, process-wide. The defaults are the app's; tests shorten
/// them. Set before a download starts.
struct CurlDownSettings {
    /// Time limit of one transfer attempt, in seconds.
    int attemptSeconds = 120;
    /// Time limit of the length query (HEAD), in seconds.
    int lengthQuerySeconds = 30;
    /// Timeouts a run survives; the next one ends it as failed.
    int timeoutsAllowed = 3;
    /// Failures other than timeouts in a row, without a byte gained, that end the run.
    int failuresAllowed = 8;
    /// Pause after the first such failure; it doubles with each further one up to the cap.
    int retryPauseMs = 250;
    int retryPauseCapMs = 8000;
};
CurlDownSettings& curlDownSettings();

/// Downloads one file over HTTP into a directory with libcurl: a length query (HEAD), then
/// transfer attempts that each ask for the rest of the file from the bytes already on disk.
/// The file never grows past the length the query announced: an attempt whose body runs on past
/// it fails and the file is removed.
/// Reports go to the delegate under the stop mutex, so once `setDelegate(nullptr)` has returned
/// no report reaches the old delegate. Reference counted: the screen and the worker each hold
/// a reference while they use it.
class CurlDown : public engine::Ref {
public:
    enum ErrorCode {
        /// The length query gave no usable length.
        kErrorLength = 1,
        /// The transfer failed.
        kErrorTransfer = 3,
    };

    CurlDown(std::string url, std::string localDirectory, std::string host);
    ~CurlDown() override;

    /// Stores the receiver of the reports (null: none). Any thread.
    void setDelegate(CurlDownDelegate* delegate);
    /// Asks the run to stop: the attempt under way is cut and the run ends. Any thread.
    void setStopDown();
    bool isStopped() const;

    /// The whole run; blocks until it ends. Called once, on the worker thread.
    void downloadControler();
    /// One transfer attempt; libcurl's result code (0 complete, 28 time limit reached).
    int download();
    /// Bytes of the file at the local path (0 when missing).
    int64_t getLocalFileLength() const;
    /// The length query: the file's length in bytes, -1 when it gave none.
    int64_t getDownloadFileLenth();

    const std::string& fileName() const { return mFileName; }
    /// The local file path once the run has formed it (the save directory before).
    const std::string& filePath() const { return mFilePath; }
    int64_t fileLength() const { return mFileLenth; }
    /// The reason the run failed or stopped ("" after a good run).
    const std::string& errorText() const { return mErrorText; }

    /// Runs under way in the process (tests wait for detached workers to end). Any thread.
    static int activeRuns();

    /// The text after the last "/" of the URL (the whole URL when it has none).
    static std::string fileNameOfUrl(const std::string& url);
    /// The "downloadLog" step record as the log service receives it.
    static std::string stepRecord(const std::string& stepText, const std::string& deviceName,
                                  const std::string& systemName, const std::string& startTime);
    /// A download step log record: a one-object JSON array of the leading string members, then
    /// "op", "devm", "devs", "module" and the bare number "time". `spaced` puts a blank after
    /// each comma and before the closing brace. Values are escaped as JSON strings.
    static std::string downloadLogRecord(const std::vector<std::pair<std::string, std::string>>& leading,
                                         const std::string& op, const std::string& deviceName,
                                         const std::string& systemName, const std::string& time, bool spaced);

private:
    static size_t writeDownloadData(char* data, size_t size, size_t count, void* self);
    static int reportDownloadProgress(void* self, int64_t total, int64_t now, int64_t, int64_t);
    // Sends the current step's record through the main thread.
    void sendStepRecord();
    // Reports under the stop mutex when a delegate is set.
    void reportError(ErrorCode code);
    void reportSuccess();
    // Sleeps in short slices until the pause is over or the run is stopped.
    void pause(int milliseconds);

    std::string mFileName;
    bool mStop = false;
    int mTimeoutCount = 0;
    std::string mFilePath;
    int64_t mFileLenth = 0;
    std::string mDownloadUrl;
    std::string mHost;
    int mTimeout = 120;
    CurlDownDelegate* mDelegate = nullptr;
    std::string mStepText;

    // Worker-only state of the run.
    std::string mErrorText;
    std::string mStartTime, mDeviceName, mSystemName;
    int64_t mAttemptOffset = 0;
    int64_t mAttemptBytes = 0;
    int64_t mAttemptWritten = 0;
    long mAttemptStatus = 0;
    bool mAttemptRefused = false;
    bool mAttemptOverrun = false;
    int mAttemptFile = -1;
    void* mAttemptHandle = nullptr;
};

/// Receiver of a downloader's reports; called on the worker thread with the stop mutex held,
/// so a receiver may not call `setDelegate` or `setStopDown` from inside.
class CurlDownDelegate {
public:
    virtual ~CurlDownDelegate() = default;
    /// The run ended without the file.
    virtual void onError(CurlDown::ErrorCode /*code*/) {}
    /// `percent` of the file is on disk at the local path `name`; `sender` is the downloader.
    virtual void onProgress(double /*percent*/, void* /*sender*/, std::string /*name*/) {}
    /// The file is complete at the local path `name`.
    virtual void onSuccess(std::string /*name*/) {}
};
