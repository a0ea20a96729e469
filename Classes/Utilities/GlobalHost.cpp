// Global's bridge to the host app (its static methods through the engine's host bridge), the
// device id and the key-value store wrappers.

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

using engine::HostBridge;

namespace {

std::string hostString(const char* method) {
    return HostBridge::callStaticStringMethod(Global::kHostActivityClass, method);
}

std::string hostString(const char* method, const std::string& argument) {
    return HostBridge::callStaticStringMethod(Global::kHostActivityClass, method, argument);
}

}  // namespace

std::string Global::getAppVersion() {
    return hostString("getAppVersion");
}

std::string Global::getSystemCarrierOperator() {
    return hostString("getOperators");
}

std::string Global::getSystemName() {
    return hostString("getDeviceSystemVersion");
}

std::string Global::getDeviceName() {
    return hostString("getDeviceSystemName");
}

void Global::openUrl(const char* url) {
    HostBridge::callStaticVoidMethod(kHostActivityClass, "openURL", url ? url : "");
}

void Global::doIpHostByUrl(std::string url) {
    engine::log("___________________________originalURl = %s", url.c_str());
    HostBridge::callStaticVoidMethod(kHostActivityClass, "doIpHostByUrl", url);
}

std::string Global::getNewUrlByUrl(std::string url) {
    return hostString("getNewUrlByUrl", url);
}

std::string Global::getHostByUrl(std::string url) {
    return hostString("getHostByUrl", url);
}

std::string Global::getIPFromHostM(std::string url) {
    return hostString("downloadUrl", url);
}

std::string Global::getSystemVersion() {
    return "android";
}

bool Global::isOldDevice() {
    return false;
}

bool Global::initDeviceId() {
    engine::log("++++++++++++++++1+ %lld", static_cast<long long>(getCurrentTime()));
    engine::log("++++++++++++++++2+ %lld", static_cast<long long>(getCurrentTime()));
    std::string deviceId = getDeviceIdStr();
    engine::log("m_deviceIdStr :%s", deviceId.c_str());
    return !deviceId.empty();
}

void Global::saveDeviceId() {
    rapidjson::Document* doc = userDataManager ? userDataManager->getUserInfoDoc() : nullptr;
    if (!doc || !doc->IsObject()) {
        engine::log("saveDeviceId: the user record is not loaded; device id not stored");
        return;
    }
    auto& alloc = doc->GetAllocator();
    auto acquisition = doc->FindMember("dataAcquisition");
    if (acquisition == doc->MemberEnd()) {
        doc->AddMember("dataAcquisition", rapidjson::Value(rapidjson::kObjectType), alloc);
        acquisition = doc->FindMember("dataAcquisition");
    } else if (!acquisition->value.IsObject()) {
        acquisition->value.SetObject();
    }
    rapidjson::Value deviceId(getDeviceIdStr().c_str(), alloc);
    rapidjson::Value& target = acquisition->value;
    auto member = target.FindMember("deviceId");
    if (member != target.MemberEnd())
        member->value = deviceId;
    else
        target.AddMember("deviceId", deviceId, alloc);
}

// --- Key-value store ------------------------------------------------------------------------

void Global::saveString(std::string value, const char* key) {
    if (!key) return;
    engine::UserDefault::getInstance()->setStringForKey(key, value);
}

std::string Global::loadString(const char* key, std::string defaultValue) {
    if (!key) return defaultValue;
    return engine::UserDefault::getInstance()->getStringForKey(key, defaultValue);
}

void Global::saveInt(int value, const char* key) {
    if (!key) return;
    engine::UserDefault::getInstance()->setIntegerForKey(key, value);
}

int Global::loadInt(const char* key, int defaultValue) {
    if (!key) return defaultValue;
    return engine::UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}
