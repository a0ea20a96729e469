// Global's upload of the saved user record (120 s gate, 10 s retry), the token refresh, the
// game initialisation post and the sign-out after a failed refresh.

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/GlobalRequests.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/RestApi.h"
#include "Utilities/TokenRefresh.h"
#include "Utilities/UserFiles.h"
#include "Utilities/UserInfoDoc.h"
#include "codec/GZipCodec.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

std::function<engine::Scene*()> Global::loginSceneMaker;

namespace {

constexpr int64_t kRecordUploadGapMs = 119999;
constexpr float kRecordRetryInterval = 10.0f;
constexpr const char* kRecordRetryTimer = "saveDataForServer";
constexpr const char* kRecordPendingTimer = "saveDataForServerPending";
constexpr const char* kRecordTag = "1";
constexpr const char* kGameInitTag = "99";

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

// The saved record's text when the file holds one that parses.
bool readRecord(const std::string& path, std::string& text) {
    rapidjson::Document parsed;
    userdoc::ParseFailure failure;
    return userfiles::readWhole(path, text) == userfiles::ReadResult::Read &&
           userdoc::parseDocument(text, rapidjson::kObjectType, parsed, failure);
}

}  // namespace

void Global::saveDataForServer(float /*dt*/) {
    int64_t now = getCurrentTime();
    if (now - lastRecordUploadTime <= kRecordUploadGapMs) {
        // A save inside the gap is kept for its end, never dropped: the change goes out then.
        if (!scheduler()->isScheduled(kRecordPendingTimer, this)) {
            float wait = static_cast<float>(lastRecordUploadTime + kRecordUploadGapMs + 1 - now) / 1000.f + 0.001f;
            scheduler()->schedule([this](float dt) { saveDataForServer(dt); }, this, wait, 0, 0.f, false,
                                  kRecordPendingTimer);
        }
        return;
    }
    if (!serverSaveReady) {
        // The retry keeps running (or starts) until it finds the upload answered.
        if (!scheduler()->isScheduled(kRecordRetryTimer, this))
            scheduler()->schedule([this](float dt) { saveDataForServer(dt); }, this, kRecordRetryInterval, false,
                                  kRecordRetryTimer);
        return;
    }
    scheduler()->unschedule(kRecordRetryTimer, this);
    scheduler()->unschedule(kRecordPendingTimer, this);

    // Only a record that parses goes out: a missing or empty file (a new user's, before the
    // first save) would replace the server's copy with nothing.
    std::string path = SLInfoForJsonManager::userInfoPath();
    std::string text;
    if (!readRecord(path, text)) {
        engine::log("saveDataForServer: %s holds no record to upload; nothing sent", path.c_str());
        return;
    }
    lastRecordUploadTime = getCurrentTime();
    serverSaveReady = false;
    std::string body;
    if (!GZipCodec::Compress(text, body, -1)) {
        engine::log("saveDataForServer: the record could not be compressed; nothing sent");
        serverSaveReady = true;
        return;
    }
    engine::HttpRequest* request = restapi::makeRequest(restapi::Route::recordUpload, body);
    request->setResponseCallback(this, &Global::onHttpRequestCompleted);
    globalrequests::send(request);
    request->release();
}

void Global::refreshTokenRequest() {
    // One refresh for the whole app: a refresh already under way serves this caller too.
    TokenRefresh::request(restapi::Route::tokenRefresh, this, [this](const RefreshResult& result) {
        if (result.outcome == RefreshOutcome::Stored)
            uploadingRecordCount = 0;
        else if (result.outcome != RefreshOutcome::SignedOut)
            signOut();
    });
}

void Global::onHttpRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    std::string tag = request ? request->getTag() : "";
    long status = response->getResponseCode();
    if (!tag.empty()) engine::log("%s completed", tag.c_str());
    engine::log("response code+++++++++++++++++++++++++++: %ld", status);
    lastRequestSucceeded = response->isSucceed();
    std::string body = response->getResponseDataString();
    engine::log("response = %s", globalrequests::withoutSecrets(body, request).c_str());

    if (tag == kRecordTag) {
        serverSaveReady = true;
        if (status == 401) refreshTokenRequest();
        if (response->isSucceed() && status >= 200 && status < 300 && recordUnsent()) markRecordUnsent(false);
    } else if (tag == kGameInitTag) {
        if (status == 401) refreshTokenRequest();
    }
}

void Global::initJsonDataForSever(int /*first*/, int /*second*/, std::string& text) {
    auto* request = new engine::HttpRequest();
    request->setUrl(serviceHosts().plainUrl(serviceHosts().gameInit, "/tarvo-rest/game/initByChoice/0/0"));
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders(restapi::headers(restapi::HeaderSet::Batch));
    request->setRequestData(std::string(text.c_str()));
    request->setTag(kGameInitTag);
    request->setResponseCallback(this, &Global::onHttpRequestCompleted);
    globalrequests::send(request);
    request->release();
}

void Global::signOut() {
    signOutToLoginScreen(true);
}

std::string unsentMarkPath() { return SLInfoForJsonManager::userInfoPath() + ".unsent"; }

bool Global::recordUnsent() { return engine::FileUtils::getInstance()->isFileExist(unsentMarkPath()); }

void Global::markRecordUnsent(bool unsent) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string mark = unsentMarkPath();
    if (!unsent) {
        if (files->isFileExist(mark)) files->removeFile(mark);
        return;
    }
    if (!files->writeStringToFile("unsent", mark))
        engine::log("record upload: cannot write the unsent mark %s", mark.c_str());
}

void Global::uploadRecordNow(const char* purpose, std::function<void(bool uploaded)> done) {
    std::string path = SLInfoForJsonManager::userInfoPath();
    std::string text;
    if (!readRecord(path, text)) {
        engine::log("%s: %s holds no record to upload", purpose, path.c_str());
        done(true);
        return;
    }
    std::string body;
    if (!GZipCodec::Compress(text, body, -1)) {
        engine::log("%s: the record could not be compressed; it stays in %s, marked unsent", purpose, path.c_str());
        markRecordUnsent(true);
        done(false);
        return;
    }
    engine::HttpRequest* request = restapi::makeRequest(restapi::Route::recordUpload, body);
    request->setResponseCallback([this, path, done, purpose](engine::HttpClient*, engine::HttpResponse* response) {
        long status = response ? response->getResponseCode() : 0;
        bool uploaded = response && response->isSucceed() && status >= 200 && status < 300;
        if (uploaded) {
            lastRecordUploadTime = getCurrentTime();
            engine::log("%s: the record is uploaded", purpose);
        } else {
            engine::log("%s: the record upload failed (%ld); %s stays, marked unsent for the next sign-in", purpose,
                        status, path.c_str());
        }
        markRecordUnsent(!uploaded);
        done(uploaded);
    });
    globalrequests::send(request);
    request->release();
}
