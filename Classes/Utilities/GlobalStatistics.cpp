// Global's usage statistics: the records of entering and leaving a game, error reports and app
// start, each sent at once in its own POST to the log service and never sent again.

#include "Utilities/Global.h"
#include "Utilities/GlobalRequests.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/StatisticsRecord.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

namespace {

using R = StatisticsRecord;

constexpr const char* kStatisticsTag = "1";
// Sent as "Code" by anonymous records in place of the client code.
constexpr const char* kAnonymousCode = "ANY";
// The stage every game counts as before the stage-map tutorial step is done.
constexpr const char* kTutorialStage = "901";

// The round's stage for the records: "901" until the stage-map tutorial step is done.
std::string outPostName(Global* global) {
    rapidjson::Document* doc = global->getUserDataManager()->getUserInfoDoc();
    const rapidjson::Value* newbie = userdoc::member(static_cast<const rapidjson::Value*>(doc), "dataNewbie");
    if (userdoc::leadingInt(newbie, "newbieState_4", 0) == 0) return kTutorialStage;
    return std::to_string(global->curStageUUID);
}

}  // namespace

void Global::uploadDataLog(std::string text, bool signedIn) {
    engine::log("buffStr = %s", text.c_str());
    std::vector<std::string> headers;
    if (signedIn) {
        headers.push_back("Code: " + getHashCodeString());
        headers.emplace_back(globalrequests::kJsonUtf8);
        headers.emplace_back("user-agent: Darwin");
        std::string token = getAccessToken();
        if (!token.empty()) headers.push_back("Authorization: Bearer " + token);
        headers.push_back("appVersion: " + getAppVersion());
    } else {
        headers.push_back(std::string("Code: ") + kAnonymousCode);
        headers.emplace_back(globalrequests::kJsonUtf8);
        headers.emplace_back("user-agent: Darwin");
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(serviceHosts().secureUrl(serviceHosts().log, signedIn ? "/api/v1.0/data" : "/api/v1.0/any/data"));
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setHeaders(headers);
    request->setRequestData(text);
    request->setTag(kStatisticsTag);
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
    std::string devm = getDeviceName(), devs = getSystemName(), version = getAppVersion();
    std::string system = getSystemVersion(), star = getCurMonthStrCount(), stage = outPostName(this);
    int64_t day = getCurrentTimeDay();
    std::string text = R()
                           .first("devm", devm)
                           .text(R::kCommaSpace, "op", "gameOutPostIn")
                           .text(R::kComma, "devs", devs)
                           .text(R::kSpaceCommaSpace, "appVersion", version)
                           .text(R::kCommaSpace, "systemVersion", system)
                           .text(R::kComma, "starName", star)
                           .text(R::kSpaceComma, "member", "1")
                           .text(R::kSpaceComma, "year", "")
                           .text(R::kComma, "outPostName", stage)
                           .text(R::kComma, "module", R::kModule)
                           .number(R::kComma, "time", day)
                           .finish();
    engine::log("进入游戏关卡统计");
    engine::log("devm = %s", devm.c_str());
    engine::log("op = gameOutPostIn");
    engine::log("devs = %s", devs.c_str());
    engine::log("appVersion = %s", version.c_str());
    engine::log("systemVersion = %s", system.c_str());
    engine::log("starName = %s", star.c_str());
    engine::log("member = 1");
    engine::log("year = ");
    engine::log("outPostName = %s", stage.c_str());
    engine::log("module = %s", R::kModule);
    engine::log("time = %lld", static_cast<long long>(day));
    uploadDataLog(text, true);
}

void Global::endGameCount() {
    if (!uploadLog) return;
    std::string devm = getDeviceName(), devs = getSystemName(), version = getAppVersion();
    std::string system = getSystemVersion(), star = getCurMonthStrCount(), stage = outPostName(this);
    std::string passed = gameScore >= 60 ? "1" : "0";
    int starNumber = gameScore == 60 || gameScore == 80 || gameScore == 100 ? gameScore : 0;
    int64_t day = getCurrentTimeDay();
    std::string text = R()
                           .first("devm", devm)
                           .text(R::kCommaSpace, "op", "gameOutPostOut")
                           .text(R::kComma, "devs", devs)
                           .text(R::kSpaceComma, "appVersion", version)
                           .text(R::kCommaSpace, "systemVersion", system)
                           .text(R::kComma, "starName", star)
                           .text(R::kCommaSpace, "member", "1")
                           .text(R::kSpaceComma, "year", "")
                           .text(R::kComma, "outPostName", stage)
                           .number(R::kComma, "useTime", gameTimeCount)
                           .text(R::kComma, "isPassed", passed)
                           .number(R::kComma, "starNumber", starNumber)
                           .text(R::kComma, "module", R::kModule)
                           .number(R::kComma, "time", day)
                           .finish();
    engine::log("通过游戏关卡统计");
    engine::log("devm = %s", devm.c_str());
    engine::log("op = gameOutPostOut");
    engine::log("devs = %s", devs.c_str());
    engine::log("appVersion = %s", version.c_str());
    engine::log("systemVersion = %s", system.c_str());
    engine::log("starName = %s", star.c_str());
    engine::log("member = 1");
    engine::log("year = ");
    engine::log("outPostName = %s", stage.c_str());
    engine::log("useTime = %d", gameTimeCount);
    engine::log("isPassed = %s", passed.c_str());
    engine::log("starNumber = %d", starNumber);
    engine::log("module = %s", R::kModule);
    engine::log("time = %lld", static_cast<long long>(day));
    uploadDataLog(text, true);
}

void Global::errorCollectCount(std::string errorType, std::string errorDetail) {
    if (!uploadLog) return;
    std::string text = R()
                           .first("devm", getDeviceName())
                           .text(R::kCommaSpace, "member", "1")
                           .text(R::kCommaSpace, "appVersion", getAppVersion())
                           .text(R::kCommaSpace, "systemVersion", getSystemVersion())
                           .text(R::kComma, "errorType", errorType)
                           .text(R::kCommaSpace, "errorDetail", errorDetail)
                           .text(R::kCommaSpace, "date", getSystemTimeYearMonth())
                           .text(R::kCommaSpace, "carrieroperator", getSystemCarrierOperator())
                           .text(R::kCommaSpace, "op", "errorCollect")
                           .text(R::kComma, "year", "")
                           .text(R::kCommaSpace, "devs", getSystemName())
                           .text(R::kComma, "module", R::kModule)
                           .number(R::kComma, "time", getCurrentTimeDay())
                           .finish();
    uploadDataLog(text, true);
}

void Global::errorCollectAnyCount(std::string errorType, std::string errorDetail) {
    if (!uploadLog) return;
    std::string text = R()
                           .first("devm", getDeviceName())
                           .text(R::kCommaSpace, "member", "0")
                           .text(R::kCommaSpace, "errorType", errorType)
                           .text(R::kCommaSpace, "appVersion", getAppVersion())
                           .text(R::kCommaSpace, "systemVersion", getSystemVersion())
                           .text(R::kComma, "errorDetail", errorDetail)
                           .text(R::kCommaSpace, "date", getSystemTimeYearMonth())
                           .text(R::kCommaSpace, "carrieroperator", getSystemCarrierOperator())
                           .text(R::kCommaSpace, "op", "errorCollectAny")
                           .text(R::kComma, "year", "")
                           .text(R::kCommaSpace, "devs", getSystemName())
                           .text(R::kComma, "module", R::kModule)
                           .number(R::kComma, "time", getCurrentTimeDay())
                           .finish();
    uploadDataLog(text, false);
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
