#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Scene;
}  // namespace engine

enum class RefreshOutcome;
class LoginInfoVerificationLayer;
class LoginLayer;
class MainLayer;
class SLInfoForJsonManager;
class StageUINode;

/// The school-year months (September first): the month folder names, package names and month
/// keys of the user record.
extern const std::string s_MonthStr[12];
/// The week keys under a month: "W1" .. "W4".
extern const std::string s_WeekStr[4];

/// What became of a record upload sent at once (`Global::uploadRecordNow`).
enum class RecordUploadOutcome {
    /// The server has the record (or there was none to send).
    Uploaded,
    /// Not answered with success; the record stays on the device as it is, its mark as it was.
    Failed,
    /// Its 401 led to a refresh that the back end refused: the user has been signed out.
    SignedOut,
};

/// The process-wide state of the app: sign-in state handed over by the host, current month and
/// stage, round clocks, budget, live screens, upload flags, and the shared services (clock,
/// host bridge, key-value store, statistics, uploads). Created on first use, never released.
///
/// Main thread only, except: `getInstance` may first be called from a host thread, the device id
/// and client code hand-overs may arrive on any thread, and the download worker may call the
/// host queries, the statistics upload and the error report.
class Global : public engine::Ref {
public:
    /// The host app's key class; its static methods are looked up on the host bridge under it.
    static constexpr const char* kHostActivityClass = "org/kidslearning/app/AppActivity";
    /// Names under which the host hands over the device id and the client code.
    static constexpr const char* kHandOverDeviceId = "getAndroidUUID";
    static constexpr const char* kHandOverClientCode = "getHashCode";

    /// The singleton, created on the first call (exactly once, whatever thread calls first).
    static Global* getInstance();
    /// Tests only: drops the singleton so the next getInstance makes a fresh one. No other
    /// thread may use Global meanwhile.
    static void destroyInstance();

    // --- Plain accessors --------------------------------------------------------------------
    SLInfoForJsonManager* getUserDataManager() const { return userDataManager; }
    MainLayer* getMainLayer() const { return mainLayer; }
    void setMainLayer(MainLayer* layer) { mainLayer = layer; }
    LoginInfoVerificationLayer* getLoginInfoVerificationLayer() const { return loginInfoVerificationLayer; }
    void setLoginInfoVerificationLayer(LoginInfoVerificationLayer* layer) {
        loginInfoVerificationLayer = layer;
    }
    LoginLayer* getLoginLayer() const { return loginLayer; }
    void setLoginLayer(LoginLayer* layer) { loginLayer = layer; }
    StageUINode* getCurStage() const { return curStage; }
    void setCurStage(StageUINode* stage) { curStage = stage; }
    void clearCurStage() { curStage = nullptr; }
    std::string& getCurMonthStr() { return curMonthStr; }
    /// A null text clears the month.
    void setCurMonthStr(const char* month) { curMonthStr = month ? month : ""; }
    std::string getIsWeekEnd() const { return isWeekEnd; }
    void setIsWeekEnd(const char* flag) { isWeekEnd = flag ? flag : ""; }
    engine::Size getLogicSize() const { return logicSize; }
    void setLogicSize(const engine::Size& size) { logicSize = size; }
    engine::Size getLogicAndVisibleDifference() const { return logicAndVisibleDifference; }
    void setLogicAndVisibleDifference(const engine::Size& size) { logicAndVisibleDifference = size; }
    /// The access token ("" = none). Main thread only; other threads take `accessTokenCopy`.
    std::string& getAccessToken() { return accessToken; }
    /// Replaces the access token. Main thread.
    void setAccessToken(std::string token) {
        std::lock_guard<std::mutex> lock(_accessTokenMutex);
        accessToken = std::move(token);
    }
    /// A copy of the access token taken under its lock. Any thread.
    std::string accessTokenCopy() const {
        std::lock_guard<std::mutex> lock(_accessTokenMutex);
        return accessToken;
    }
    /// Device id as handed over by the host. Any thread.
    std::string getDeviceIdStr() const;
    void setDeviceIdStr(std::string deviceId);
    /// Client code as handed over by the host ("" before the hand-over). Any thread.
    std::string getHashCodeString() const;
    void setHashCodeString(std::string code);
    int getCurrentEnterBallIndex() const { return ballIndex; }
    void setCurrentEnterBallIndex(int index) { ballIndex = index; }

    // --- Clock and calendar (device local time; wall time through the engine clock) ---------
    /// Seconds since the epoch.
    static int nowSeconds();
    /// Milliseconds since the epoch.
    static int64_t nowMilliseconds();
    /// Milliseconds since the epoch (record times, upload throttle).
    static int64_t getCurrentTime();
    /// Whole seconds since the epoch times 1000.
    static int64_t getCurrentTimeMillisecond();
    /// Local midnight of today, in milliseconds since the epoch.
    static int64_t getCurrentTimeDay();
    /// Local midnight of today, in seconds since the epoch.
    static int64_t getCurrentTimeDaySecond();
    /// Start of the current local hour, in milliseconds since the epoch.
    static int64_t getCurrentTimeHour();
    /// Start of the current local hour, in seconds since the epoch.
    static int64_t getCurrentTimeHourSecond();
    /// Microseconds since the epoch as decimal text.
    static void getCurMillisecond(std::string& out);
    /// Local "yyyymmddhhmmss".
    static void getCurTime(std::string& out);
    /// The fixed text "time".
    static std::string getSystemTime();
    /// Local year * 100 + month, e.g. "202104".
    static std::string getSystemTimeYearMonth();
    /// Local year * 10000 + month * 100 + day, e.g. "20210402".
    static std::string getSystemTimeYearMonthDay();
    /// The eight-digit date followed by hour * 100 + minute without leading zeros.
    static std::string getSystemTimeNow();
    /// Local year * 10000 + month * 100 + day.
    static int getSystemDay();
    /// Week of the month, 1 to 4, by the local day.
    static int getDeviceCurWeek();
    static std::string intToString(int value);
    static std::string longToString(int64_t value);
    /// The leading decimal number of the text (after blanks and a sign); 0 when there is none.
    static int64_t stringToLong(const std::string& text);
    /// The login-day test on the user record: 0 no stored login day, 1 a new local day (stored
    /// and saved), 2 the same day.
    int saveLoginTime();

    // --- Host bridge and device information (any thread) -------------------------------------
    /// Each returns "" when the host lacks the method.
    static std::string getAppVersion();
    static std::string getSystemCarrierOperator();
    static std::string getSystemName();
    static std::string getDeviceName();
    static void openUrl(const char* url);
    static void doIpHostByUrl(std::string url);
    /// "" until the host has resolved the URL's host.
    static std::string getNewUrlByUrl(std::string url);
    static std::string getHostByUrl(std::string url);
    static std::string getIPFromHostM(std::string url);
    /// Always "android".
    static std::string getSystemVersion();
    /// Always false.
    static bool isOldDevice();
    /// Logs the device id; true when the host handed one over.
    bool initDeviceId();
    /// Copies the device id into the user record (in memory; the next save writes it).
    void saveDeviceId();

    // --- Key-value store: value first to save, key first to load -----------------------------
    static void saveString(std::string value, const char* key);
    static std::string loadString(const char* key, std::string defaultValue);
    static void saveInt(int value, const char* key);
    static int loadInt(const char* key, int defaultValue);

    // --- Round screenshots -------------------------------------------------------------------
    /// After `delay` seconds, saves the scene at scale 0.4 as "ScreenShot<n>.png" in the
    /// writable directory. The wait runs as an action on the scene.
    void captureNodeAndSave(engine::Scene* scene, int n, float delay);
    /// Saves the scene at once (the capture's second step); a failed write keeps the old file.
    void saveRoundScreenShot(engine::Scene* scene, int n);
    /// Full path of round n's screenshot: writable path + "ScreenShot<n>.png".
    static std::string screenShotPath(int n);

    // --- Play-time budget --------------------------------------------------------------------
    /// One 30 s tick of the budget (dt unused).
    void updateSurplusTimeInfo(float dt);
    /// Refills the budget on the first test of a new local day.
    void checkSurplusTime();
    float getGameSurplusTime() const { return gameSurplusTime; }
    void addGameSurplusTime(float minutes) { gameSurplusTime += minutes; }

    // --- Month and progress queries ----------------------------------------------------------
    /// The statistics label of the current month ("01-九月" .. "12-八月").
    std::string getCurMonthStrCount();
    /// The year's star total; rewrites the monthly counts of the record.
    int getStatisticsStar();
    /// n pet item codes drawn from the current planet's probability table.
    std::vector<int> getRandItemVector(int n);

    // --- User documents, pending events, record upload ---------------------------------------
    /// Sign-in: loads the documents, runs the day test and starts the event upload timer.
    void initUserData(std::string& text);
    /// Records one user event and writes the event file.
    void saveUserDataForJson(std::string op, std::string target, int value, std::string resultCode);
    /// Sends the next batch of pending events (timer; dt unused).
    void uploadUserData(float dt);
    /// Handles a reply as the reply to the batch in flight. The batches `uploadUserData` sends
    /// carry a handler of their own that also knows for whom and before which sign-in they were
    /// sent, so a late reply never removes another user's (or a newer batch's) records.
    void onUploadRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    /// Uploads the saved record, at most once per 120 s (dt unused). A call inside the gap is
    /// kept: the record (the file as it is then) goes out when the gap ends. Only a record file
    /// that parses goes out; without one nothing is sent and the upload stays ready.
    void saveDataForServer(float dt);
    /// Sends the saved record now, past the 120 s gate (sign-out, and a sign-in of a user whose
    /// record is marked unsent), and reports the outcome to `done` on the main thread. A 401 is
    /// refreshed and the record sent once more. Success clears the unsent mark when the file
    /// still holds what was sent; nothing else touches the mark or the file. `purpose` (a string
    /// literal) starts the log lines.
    void uploadRecordNow(const char* purpose, std::function<void(RecordUploadOutcome)> done);
    /// The same, told only whether the server has the record.
    void uploadRecordNow(const char* purpose, std::function<void(bool uploaded)> done);
    /// The current user's record holds changes the server has not acknowledged.
    static bool recordUnsent();
    /// Renews the tokens with the stored refresh token. While a renewal is under way a further
    /// call sends nothing: its caller is served by the outcome of the one in flight.
    void refreshTokenRequest();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void initJsonDataForSever(int first, int second, std::string& text);

    // --- Usage statistics (uploadDataLog and errorCollectCount from any thread) --------------
    void uploadDataLog(std::string text, bool signedIn);
    void uploadDataLogCallback(engine::HttpClient* client, engine::HttpResponse* response, std::string text);
    void startGameCount();
    void endGameCount();
    void errorCollectCount(std::string errorType, std::string errorDetail);
    void errorCollectAnyCount(std::string errorType, std::string errorDetail);
    void appStartCount();

    // --- Daily tasks -------------------------------------------------------------------------
    /// Draws the day's three tasks into the user record (does not save).
    void resetDailyTasks();

    // --- File compression (zlib stream format); 0 on success, 1 on failure -------------------
    static int Compress(const std::string& destination, const std::string& source);
    static int UnCompress(const std::string& destination, const std::string& source);

    // --- Public round state, read and written directly ---------------------------------------
    std::string isWeekEnd;
    int gameStartSeconds = 0;
    int gameCurSeconds = 0;
    int gameTimeCount = 0;
    int petGameStartSeconds = 0;
    int petGameCurSeconds = 0;
    int petGameTimeCount = 0;
    int petHomeStartSeconds = 0;
    int petHomeCurSeconds = 0;
    int petHomeTimeCount = 0;
    int petClothsStartSeconds = 0;
    int petClothsCurSeconds = 0;
    int petClothsTimeCount = 0;
    int curStageUUID = 0;
    int gameScore = 0;
    std::string downloadResponseHeader;
    std::string packageHostIp;
    int downloadError = 0;
    engine::Size logicSize;
    engine::Size logicAndVisibleDifference;
    SLInfoForJsonManager* userDataManager = nullptr;
    MainLayer* mainLayer = nullptr;
    LoginInfoVerificationLayer* loginInfoVerificationLayer = nullptr;
    LoginLayer* loginLayer = nullptr;
    StageUINode* curStage = nullptr;
    float gameSurplusTime = 0.f;
    int surplusTickCount = 0;
    std::string m_deviceIdStr;
    std::string clientCode;
    std::string curMonthStr;
    std::string accessToken;
    int ballIndex = 0;
    bool lastRequestSucceeded = false;
    int uploadingRecordCount = 0;
    bool serverSaveReady = false;
    int64_t lastRecordUploadTime = 0;

    // --- Static switches and texts -----------------------------------------------------------
    static std::atomic<Global*> m_pInstance;
    static bool uploadLog;
    static bool planetDownloadLog;
    static bool uploadLogTest;
    static bool forgetPassWord;
    static bool showAds;
    static bool showAdsOn;
    static int inputWrongNumber;
    static std::string mySubActiveCodeMessage;
    static std::string mySubActiveCodeImage;
    static std::string suspend4MonthTime;
    static std::string videoToPemaruTime;
    static std::string closeAppTime;
    /// Makes the scene a failed token refresh shows (the login screen, installed by the account
    /// screens). Without one the running scene stays.
    static std::function<engine::Scene*()> loginSceneMaker;
    /// Makes the home screen's scene (installed by the application object at launch). The
    /// after-login screen and the screens that lead back home open it through this. Without one
    /// the running scene stays.
    static std::function<engine::Scene*()> homeSceneMaker;

    ~Global() override;

private:
    Global();
    /// Forgets both tokens, switches music and effects on, restarts the stage music and shows
    /// the login screen.
    void signOut();
    /// The token refresh: `forEventBatch` when the batch of events in flight waits for it (any
    /// outcome but a sign-out lets it go again); `then` hears the outcome.
    void refreshTokens(bool forEventBatch, std::function<void(RefreshOutcome)> then);
    void sendRecordNow(const char* purpose, std::function<void(RecordUploadOutcome)> done, bool mayRefresh);
    /// The new-day refill: copies `user`.`parentLimitTime` into `user`.`gameSurplusTime` and
    /// the running budget (never below 0); returns the allowance text.
    std::string refillSurplusTimeFromLimit();
    /// One batch of pending events as sent: for whom, and how many records of the queue.
    struct EventBatch {
        unsigned serial = 0;
        std::string owner;
        int count = 0;
    };
    void onEventBatchReply(engine::HttpClient* client, engine::HttpResponse* response, const EventBatch& batch);
    // Counts the batches sent; a sign-in moves it on, so an older reply is not the latest.
    unsigned _eventBatchSerial = 0;
    // Guards the access token against the readers on other threads.
    mutable std::mutex _accessTokenMutex;
    // Guards the two host hand-over strings, which may be written from a host thread.
    mutable std::mutex _handOverMutex;
};

/// Host hand-over of the device id: logs it and stores it in Global. Any thread.
void getAndroidUUID(const char* text);
/// Host hand-over of the client code: stores it in Global without logging it. Any thread.
void getHashCode(const char* text);
/// Registers the two hand-overs as the host bridge's native entries (kept hand-overs made
/// before this are delivered now). Repeating the call is harmless. Any thread.
void registerHostHandOvers();
