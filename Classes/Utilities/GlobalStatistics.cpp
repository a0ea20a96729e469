// Global's usage statistics: the records of entering and leaving a game, error reports and app
// start, each sent at once in its own POST to the log service and never sent again.

#include "Utilities/Global.h"
#include "Utilities/GlobalRequests.h"
#include "Utilities/RestApi.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/StatisticsRecord.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

#include <utility>
#include <vector>

namespace {

using R = StatisticsRecord;

// The stage every game counts as before the stage-map tutorial step is done.
constexpr const char* kTutorialStage = "901";

// The round's stage for the records: "901" until the stage-map tutorial step is done.
std::string outPostName(Global* global) {
    rapidjson::Document* doc = global->getUserDataManager()->getUserInfoDoc();
    const rapidjson::Value* newbie = userdoc::member(static_cast<const rapidjson::Value*>(doc), "dataNewbie");
    if (userdoc::leadingInt(newbie, "newbieState_4", 0) == 0) return kTutorialStage;
    return std::to_string(global->curStageUUID);
}

// One key of a logged record: a string or a bare number, after its separator (none for the first).
struct LoggedField {
    LoggedField(const char* separator, const char* key, std::string value)
        : separator(separator), key(key), value(std::move(value)) {}
    LoggedField(const char* separator, const char* key, int64_t value)
        : separator(separator), key(key), value(std::to_string(value)), number(value), isNumber(true) {}
    const char* separator;
    const char* key;
    std::string value;
    int64_t number = 0;
    bool isNumber = false;
};

// The record of the fields, logged first as the heading and one "key = value" line a field.
std::string loggedRecord(const char* heading, const std::vector<LoggedField>& fields) {
    StatisticsRecord record;
    for (const LoggedField& field : fields) {
        if (!field.separator)
            record.first(field.key, field.value);
        else if (field.isNumber)
            record.number(field.separator, field.key, field.number);
        else
            record.text(field.separator, field.key, field.value);
    }
    engine::log("%s", heading);
    for (const LoggedField& field : fields) engine::log("%s = %s", field.key, field.value.c_str());
    return record.finish();
}

// Ends an error record with the fields both kinds share.
std::string withErrorRecordEnd(StatisticsRecord& record, const char* op) {
    return record.text(R::kCommaSpace, "date", Global::getSystemTimeYearMonth())
        .text(R::kCommaSpace, "carrieroperator", Global::getSystemCarrierOperator())
        .text(R::kCommaSpace, "op", op)
        .text(R::kComma, "year", "")
        .text(R::kCommaSpace, "devs", Global::getSystemName())
        .text(R::kComma, "module", R::kModule)
        .number(R::kComma, "time", Global::getCurrentTimeDay())
        .finish();
}

}  // namespace

void Global::uploadDataLog(std::string text, bool signedIn) {
    engine::log("buffStr = %s", text.c_str());
    engine::HttpRequest* request = restapi::makeLogRequest(text, signedIn, accessTokenCopy());
    // No target: this may run on the download worker. The reply finds Global on the main thread.
    request->setResponseCallback([text](engine::HttpClient* client, engine::HttpResponse* response) {
        if (Global* global = Global::m_pInstance.load()) global->uploadDataLogCallback(client, response, text);
    });
    globalrequests::send(request);
    request->release();
}

void Global::uploadDataLogCallback(engine::HttpClient* /*client*/, engine::HttpResponse* response, std::string text) {
    if (!response) return;
    const engine::HttpRequest* request = response->getHttpRequest();
    std::string tag = request ? request->getTag() : "";
    if (!tag.empty()) engine::log("%s completed", tag.c_str());
    engine::log("response code+++++++++++++++++++++++++++: %ld", response->getResponseCode());
    engine::log("statistics sent = %s", text.c_str());
    engine::log("statistics url = %s", request ? request->getUrl().c_str() : "");
    engine::log("statistics response = %s",
                globalrequests::withoutSecrets(response->getResponseDataString(), request).c_str());
    engine::log("statistics response header = %s",
                globalrequests::withoutSecrets(response->getResponseHeaderString(), request).c_str());
    engine::log("statistics error = %s", response->getErrorBuffer().c_str());
    lastRequestSucceeded = response->isSucceed();
}

void Global::startGameCount() {
    if (!uploadLog) return;
    const std::vector<LoggedField> fields = {
        {nullptr, "devm", getDeviceName()},
        {R::kCommaSpace, "op", "gameOutPostIn"},
        {R::kComma, "devs", getSystemName()},
        {R::kSpaceCommaSpace, "appVersion", getAppVersion()},
        {R::kCommaSpace, "systemVersion", getSystemVersion()},
        {R::kComma, "starName", getCurMonthStrCount()},
        {R::kSpaceComma, "member", "1"},
        {R::kSpaceComma, "year", ""},
        {R::kComma, "outPostName", outPostName(this)},
        {R::kComma, "module", R::kModule},
        {R::kComma, "time", getCurrentTimeDay()},
    };
    uploadDataLog(loggedRecord("进入游戏关卡统计", fields), true);
}

void Global::endGameCount() {
    if (!uploadLog) return;
    std::string passed = gameScore >= 60 ? "1" : "0";
    int starNumber = gameScore == 60 || gameScore == 80 || gameScore == 100 ? gameScore : 0;
    const std::vector<LoggedField> fields = {
        {nullptr, "devm", getDeviceName()},
        {R::kCommaSpace, "op", "gameOutPostOut"},
        {R::kComma, "devs", getSystemName()},
        {R::kSpaceComma, "appVersion", getAppVersion()},
        {R::kCommaSpace, "systemVersion", getSystemVersion()},
        {R::kComma, "starName", getCurMonthStrCount()},
        {R::kCommaSpace, "member", "1"},
        {R::kSpaceComma, "year", ""},
        {R::kComma, "outPostName", outPostName(this)},
        {R::kComma, "useTime", int64_t{gameTimeCount}},
        {R::kComma, "isPassed", passed},
        {R::kComma, "starNumber", int64_t{starNumber}},
        {R::kComma, "module", R::kModule},
        {R::kComma, "time", getCurrentTimeDay()},
    };
    uploadDataLog(loggedRecord("通过游戏关卡统计", fields), true);
}

void Global::errorCollectCount(std::string errorType, std::string errorDetail) {
    if (!uploadLog) return;
    R record;
    record.first("devm", getDeviceName())
        .text(R::kCommaSpace, "member", "1")
        .text(R::kCommaSpace, "appVersion", getAppVersion())
        .text(R::kCommaSpace, "systemVersion", getSystemVersion())
        .text(R::kComma, "errorType", errorType)
        .text(R::kCommaSpace, "errorDetail", errorDetail);
    uploadDataLog(withErrorRecordEnd(record, "errorCollect"), true);
}

void Global::errorCollectAnyCount(std::string errorType, std::string errorDetail) {
    if (!uploadLog) return;
    R record;
    record.first("devm", getDeviceName())
        .text(R::kCommaSpace, "member", "0")
        .text(R::kCommaSpace, "errorType", errorType)
        .text(R::kCommaSpace, "appVersion", getAppVersion())
        .text(R::kCommaSpace, "systemVersion", getSystemVersion())
        .text(R::kComma, "errorDetail", errorDetail);
    uploadDataLog(withErrorRecordEnd(record, "errorCollectAny"), false);
}

void Global::appStartCount() {
    if (!uploadLog) return;
    saveString(longToString(getCurrentTimeDay()), "timeTemp");
    int64_t timeTemp = stringToLong(loadString("timeTemp", ""));
    std::string devm = getDeviceName(), devs = getSystemName(), version = getAppVersion();
    std::string system = getSystemVersion();
    int64_t day = getCurrentTimeDay();
    int64_t hour = getCurrentTimeHour();
    bool signedIn = !loadString("refresh_token", "").empty();

    if (signedIn) {
        uploadDataLog(R()
                          .first("devm", devm)
                          .text(R::kCommaSpace, "op", "useAndStart")
                          .text(R::kComma, "devs", devs)
                          .text(R::kComma, "appVersion", version)
                          .text(R::kCommaSpace, "systemVersion", system)
                          .text(R::kComma, "member", "1")
                          .text(R::kComma, "year", "")
                          .text(R::kComma, "module", R::kModule)
                          .number(R::kComma, "time", hour)
                          .finish(),
                      true);
        uploadDataLog(R()
                          .first("devm", devm)
                          .text(R::kCommaSpace, "op", "dailyActive")
                          .text(R::kComma, "devs", devs)
                          .text(R::kCommaSpace, "appVersion", version)
                          .text(R::kCommaSpace, "systemVersion", system)
                          .text(R::kComma, "member", "1")
                          .text(R::kCommaSpace, "year", "")
                          .number(R::kComma, "timeTemp", timeTemp)
                          .text(R::kComma, "module", R::kModule)
                          .number(R::kComma, "time", day)
                          .finish(),
                      true);
    } else {
        uploadDataLog(R()
                          .first("devm", devm)
                          .text(R::kCommaSpace, "op", "activeNoMember")
                          .text(R::kComma, "devs", devs)
                          .text(R::kCommaSpace, "appVersion", version)
                          .text(R::kCommaSpace, "systemVersion", system)
                          .text(R::kCommaSpace, "member", "")
                          .text(R::kCommaSpace, "year", "")
                          .number(R::kComma, "timeTemp", timeTemp)
                          .text(R::kComma, "module", R::kModule)
                          .number(R::kComma, "time", day)
                          .finish(),
                      false);
    }
}
