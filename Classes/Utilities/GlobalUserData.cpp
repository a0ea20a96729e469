// Global's sign-in entry point and the pending user events: recording an event into the event
// file, the batch upload every 5 s and its reply.

#include <openssl/evp.h>

#include <algorithm>

#include "Utilities/Global.h"
#include "Utilities/GlobalRequests.h"
#include "Utilities/RestApi.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/UserFiles.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

using rapidjson::Value;

namespace {

constexpr int kBatchSize = 10;
constexpr float kUploadInterval = 5.0f;
constexpr const char* kUploadTimer = "uploadUserData";
constexpr const char* kBatchTag = "2";

std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

// The Base64 texts of the round's screenshots 1 to 3 that exist and can be read.
std::vector<std::string> screenshotTexts() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string writable = files->getWritablePath();
    std::vector<std::string> texts;
    for (int n = 1; n <= 3; ++n) {
        std::string path = writable + "ScreenShot" + std::to_string(n) + ".png";
        if (!files->isFileExist(path)) continue;
        std::string bytes = files->getStringFromFile(path);
        if (bytes.empty() && files->getFileSize(path) != 0) continue;  // there but unreadable
        texts.push_back(base64(bytes));
    }
    return texts;
}

bool hostHas(const char* method) {
    return engine::HostBridge::hasMethod(Global::kHostActivityClass, method, engine::HostBridge::kStringNoArg);
}

void addText(Value& object, const char* name, const std::string& text, rapidjson::Document::AllocatorType& alloc) {
    object.AddMember(Value(name, alloc), Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), alloc),
                     alloc);
}

}  // namespace

void Global::initUserData(std::string& text) {
    // The load and the day's bookkeeping are no change of the child's: no unsent mark for them.
    SLInfoForJsonManager::SignInSaves signIn(*getUserDataManager());
    getUserDataManager()->initDataForJson(text);

    int day = saveLoginTime();
    engine::log("%d", day);
    rapidjson::Document* doc = userDataManager->getUserInfoDoc();
    const Value* user = userdoc::member(static_cast<const Value*>(doc), "user");
    if (day == 1) {
        refillSurplusTimeFromLimit();
    } else if (day == 2) {
        // A damaged record may hold a negative text; the budget never is.
        gameSurplusTime =
            static_cast<float>(std::max(0, userdoc::leadingInt(userdoc::text(user, "gameSurplusTime", "15"))));
    }

    uploadingRecordCount = 0;
    // A batch still unanswered from before is no longer the one in flight.
    ++_eventBatchSerial;
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { uploadUserData(dt); }, this,
                                                              kUploadInterval, false, kUploadTimer);
    serverSaveReady = true;
    lastRecordUploadTime = 0;
    surplusTickCount = 0;
}

void Global::saveUserDataForJson(std::string op, std::string target, int value, std::string resultCode) {
    // Built on its own: the list it joins may first be loaded for the user stored now.
    rapidjson::Document record(rapidjson::kObjectType);
    auto& alloc = record.GetAllocator();
    if (op == "play-game") {
        engine::log("score = %d", value);
        record.AddMember("resultScore", value, alloc);
        if (lastRequestSucceeded) {
            std::vector<std::string> shots = screenshotTexts();
            if (!shots.empty()) {
                Value list(rapidjson::kArrayType);
                for (const std::string& shot : shots)
                    list.PushBack(Value(shot.c_str(), static_cast<rapidjson::SizeType>(shot.size()), alloc), alloc);
                record.AddMember("resultSnapshot", list, alloc);
            }
        }
    } else if (op == "check-package" || op == "check-unzip-package" || op == "check-delete-package") {
        record.AddMember("result", value, alloc);
    }
    if (!resultCode.empty()) addText(record, "resultCode", resultCode, alloc);
    if (!target.empty()) addText(record, "target", target, alloc);
    record.AddMember("time", static_cast<int64_t>(getCurrentTime()), alloc);
    addText(record, "op", op, alloc);
    if (hostHas("getDeviceSystemName")) addText(record, "devm", getDeviceName(), alloc);
    if (hostHas("getDeviceSystemVersion")) addText(record, "devs", getSystemName(), alloc);

    std::string text = userDataManager->appendUserDataRecord(record);
    engine::log("用户日志数据保存本地4 = %s", userfiles::excerpt(text).c_str());
}

void Global::uploadUserData(float /*dt*/) {
    if (!lastRequestSucceeded || uploadingRecordCount != 0 || accessToken.empty()) return;
    // The batch goes out under the current user's token: it must hold that user's events.
    userDataManager->loadUserDataOfCurrentUser();
    rapidjson::Document* events = userDataManager->getUserDataDoc();
    if (!events->IsArray() || events->Empty()) return;

    uploadingRecordCount = std::min<int>(static_cast<int>(events->Size()), kBatchSize);
    rapidjson::Document batch(rapidjson::kArrayType);
    for (int i = 0; i < uploadingRecordCount; ++i) {
        const Value& record = (*events)[static_cast<rapidjson::SizeType>(i)];
        if (!record.IsObject() || record.ObjectEmpty()) continue;
        batch.PushBack(Value(record, batch.GetAllocator()), batch.GetAllocator());
    }
    if (batch.Empty()) {
        std::string text = userDataManager->dropFrontUserData(uploadingRecordCount);
        engine::log("用户日志数据保存本地3 = %s", userfiles::excerpt(text).c_str());
        uploadingRecordCount = 0;
        return;
    }

    std::string body = userdoc::compact(batch);
    engine::HttpRequest* request = restapi::makeRequest(restapi::Route::dataUpload, body);
    // The reply must remove the records from the files of the user they were sent for, even
    // when another user has signed in meanwhile.
    EventBatch sent{++_eventBatchSerial, userDataManager->userDataOwner(), uploadingRecordCount};
    request->setResponseCallback(this, [this, sent](engine::HttpClient* client, engine::HttpResponse* response) {
        onEventBatchReply(client, response, sent);
    });
    engine::log("upload data = %s", userfiles::excerpt(body).c_str());
    globalrequests::send(request);
    request->release();
}

void Global::onUploadRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) {
    onEventBatchReply(client, response,
                      EventBatch{_eventBatchSerial, userDataManager->userDataOwner(), uploadingRecordCount});
}

void Global::onEventBatchReply(engine::HttpClient* /*client*/, engine::HttpResponse* response,
                               const EventBatch& batch) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    std::string tag = request ? request->getTag() : "";
    if (!tag.empty()) engine::log("%s completed", tag.c_str());
    long status = response->getResponseCode();
    engine::log("response code+++++++++++++++++++++++++++: %ld", status);
    lastRequestSucceeded = response->isSucceed();
    engine::log("response = %s",
                userfiles::excerpt(globalrequests::withoutSecrets(response->getResponseDataString(), request)).c_str());
    if (tag != kBatchTag) return;

    bool delivered = (status >= 200 && status <= 299) || status == 400;
    bool latest = batch.serial == _eventBatchSerial;
    if (batch.owner != userDataManager->userDataOwner()) {
        // Sent for a user who is no longer the owner of the list in memory: settle it in that
        // user's files, and let the current user's batches go on.
        if (delivered) userDataManager->dropFrontUserDataOf(batch.owner, batch.count);
        if (latest) uploadingRecordCount = 0;
        return;
    }
    if (!latest) {
        // A batch from before the last sign-in. Its records are still at the front; while a
        // newer batch holds them too, that batch's reply settles them.
        if (delivered && uploadingRecordCount == 0) {
            std::string text = userDataManager->dropFrontUserData(batch.count);
            engine::log("用户日志数据保存本地3 = %s", userfiles::excerpt(text).c_str());
        }
        return;
    }
    if (delivered) {
        std::string text = userDataManager->dropFrontUserData(uploadingRecordCount);
        engine::log("用户日志数据保存本地3 = %s", userfiles::excerpt(text).c_str());
        uploadingRecordCount = 0;
    } else if (status < 400) {
        uploadingRecordCount = 0;
    } else {
        refreshTokens(true, nullptr);
    }
}
