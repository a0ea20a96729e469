// Play-time budget of Global: the 30 s tick of a running game, its persisting every fourth tick,
// and the new-day refill from the parents' allowance.

#include <algorithm>
#include <cstdio>
#include <string>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Log.h"

namespace {

// One tick is 30 s of play and costs half a minute.
constexpr float kMinutesPerTick = 0.5f;
// The remaining minutes are written to the record every fourth tick.
constexpr int kTicksPerSave = 4;
// The fresh record's allowance, for a record that lacks one.
constexpr const char* kDefaultLimit = "15";

}  // namespace

void Global::updateSurplusTimeInfo(float) {
    gameSurplusTime -= kMinutesPerTick;
    if (gameSurplusTime < 0.f) gameSurplusTime = 0.f;
    ++surplusTickCount;
    if (surplusTickCount < kTicksPerSave) return;

    surplusTickCount = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gameSurplusTime));
    rapidjson::Document& doc = *userDataManager->getUserInfoDoc();
    if (!doc.IsObject()) doc.SetObject();
    auto& alloc = doc.GetAllocator();
    userdoc::setText(userdoc::objectMember(doc, "user", alloc), "gameSurplusTime", text, alloc);
    userDataManager->saveDataForJson();
    saveDataForServer(0);
}

std::string Global::refillSurplusTimeFromLimit() {
    rapidjson::Document& doc = *userDataManager->getUserInfoDoc();
    if (!doc.IsObject()) doc.SetObject();
    auto& alloc = doc.GetAllocator();
    rapidjson::Value& user = userdoc::objectMember(doc, "user", alloc);
    std::string limit = userdoc::text(&user, "parentLimitTime", kDefaultLimit);
    userdoc::setText(user, "gameSurplusTime", limit, alloc);
    // A damaged allowance may be negative; the budget never is.
    gameSurplusTime = static_cast<float>(std::max(0, userdoc::leadingInt(limit)));
    return limit;
}

void Global::checkSurplusTime() {
    if (saveLoginTime() != 1) return;
    std::string limit = refillSurplusTimeFromLimit();
    engine::log("gameSurplusTime refilled to %s", limit.c_str());
}
