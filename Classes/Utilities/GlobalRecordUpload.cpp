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

bool answeredWithSuccess(const engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) return false;
    long status = response->getResponseCode();
    return status >= 200 && status < 300;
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
    // The reply clears the unsent mark only for the content sent, and only of its own user.
    std::string owner = SLInfoForJsonManager::currentFileUserId();
    request->setResponseCallback(this, [this, owner, text](engine::HttpClient* client, engine::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
        if (answeredWithSuccess(response)) userDataManager->recordUploaded(owner, text);
    });
    globalrequests::send(request);
    request->release();
}

void Global::refreshTokenRequest() {
    refreshTokens(false, nullptr);
}

void Global::refreshTokens(bool forEventBatch, std::function<void(RefreshOutcome)> then) {
    // One refresh for the whole app: a refresh already under way serves this caller too.
    TokenRefresh::request(restapi::Route::tokenRefresh, this,
                          [this, forEventBatch, then](const RefreshResult& result) {
                              // A failed refresh keeps the sign-in: the batch that waited for it
                              // goes again with a later tick, and meets the next refresh.
                              if (result.outcome == RefreshOutcome::Stored ||
                                  (forEventBatch && result.outcome != RefreshOutcome::SignedOut))
                                  uploadingRecordCount = 0;
                              if (then) then(result.outcome);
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

bool Global::recordUnsent() {
    return SLInfoForJsonManager::recordUnsent();
}

void Global::uploadRecordNow(const char* purpose, std::function<void(bool uploaded)> done) {
    uploadRecordNow(purpose, [done](RecordUploadOutcome outcome) { done(outcome == RecordUploadOutcome::Uploaded); });
}

void Global::uploadRecordNow(const char* purpose, std::function<void(RecordUploadOutcome)> done) {
    sendRecordNow(purpose, std::move(done), true);
}

void Global::sendRecordNow(const char* purpose, std::function<void(RecordUploadOutcome)> done, bool mayRefresh) {
    std::string path = SLInfoForJsonManager::userInfoPath();
    std::string text;
    if (!readRecord(path, text)) {
        engine::log("%s: %s holds no record to upload", purpose, path.c_str());
        done(RecordUploadOutcome::Uploaded);
        return;
    }
    std::string body;
    if (!GZipCodec::Compress(text, body, -1)) {
        engine::log("%s: the record could not be compressed; it stays in %s", purpose, path.c_str());
        done(RecordUploadOutcome::Failed);
        return;
    }
    std::string owner = SLInfoForJsonManager::currentFileUserId();
    engine::HttpRequest* request = restapi::makeRequest(restapi::Route::recordUpload, body);
    request->setResponseCallback(this, [this, owner, text, path, done, purpose, mayRefresh](
                                           engine::HttpClient*, engine::HttpResponse* response) {
        long status = response ? response->getResponseCode() : 0;
        if (response) lastRequestSucceeded = response->isSucceed();
        if (answeredWithSuccess(response)) {
            lastRecordUploadTime = getCurrentTime();
            userDataManager->recordUploaded(owner, text);
            engine::log("%s: the record is uploaded", purpose);
            done(RecordUploadOutcome::Uploaded);
            return;
        }
        if (mayRefresh && response && response->isSucceed() && status == 401) {
            engine::log("%s: the record upload needs a token refresh", purpose);
            refreshTokens(false, [this, purpose, done](RefreshOutcome outcome) {
                if (outcome == RefreshOutcome::Stored)
                    sendRecordNow(purpose, done, false);
                else
                    done(outcome == RefreshOutcome::SignedOut ? RecordUploadOutcome::SignedOut
                                                              : RecordUploadOutcome::Failed);
            });
            return;
        }
        engine::log("%s: the record upload failed (%ld); %s stays on the device for the next sign-in", purpose,
                    status, path.c_str());
        done(RecordUploadOutcome::Failed);
    });
    globalrequests::send(request);
    request->release();
}
