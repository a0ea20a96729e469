/*
 * Creates, publishes and destroys the one Global object, and takes in the two strings the host
 * supplies. getInstance reads an atomic pointer and takes a mutex only when that pointer is null.
 * The device id and client code arrive through callbacks that registerHostHandOvers installs, and
 * end up in members guarded by a second mutex. The static switches and texts are defined here too,
 * and compression is forwarded to the zlib helpers.
 */
#include "Utilities/Global.h"

#include "Utilities/SLInfoForJsonManager.h"
#include "codec/FileCompression.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

// Starts at September, so calendar month m (1 to 12) sits at index (m + 3) % 12: April gives 7,
// October gives 1.
const std::string s_MonthStr[12] = {"September", "October", "November", "December", "January", "February",
                                    "March",     "April",   "May",      "June",     "July",    "August"};
const std::string s_WeekStr[4] = {"W1", "W2", "W3", "W4"};

std::atomic<Global*> Global::m_pInstance{nullptr};
bool Global::uploadLog = true;
bool Global::planetDownloadLog = true;
bool Global::uploadLogTest = false;
bool Global::forgetPassWord = true;
bool Global::showAds = true;
bool Global::showAdsOn = true;
int Global::inputWrongNumber = 0;
std::string Global::mySubActiveCodeMessage;
std::string Global::mySubActiveCodeImage;
std::string Global::suspend4MonthTime = "20210402";
std::string Global::videoToPemaruTime = "20210801";
std::string Global::closeAppTime = "20211231";

namespace {
// Serialises the first creation; later calls only read the atomic pointer.
std::mutex gCreation;
}  // namespace

// Runs while getInstance holds gCreation, so nothing reached from here may call getInstance: the
// pointer is still null and the same mutex would be locked twice.
Global::Global() : userDataManager(new SLInfoForJsonManager()) {}

Global::~Global() {
    // The upload timers name this object; a later Global may live at the same address.
    if (engine::Director* director = engine::Director::getInstanceIfExists())
        director->getScheduler()->unscheduleAllForTarget(this);
    delete userDataManager;
    userDataManager = nullptr;
}

Global* Global::getInstance() {
    Global* instance = m_pInstance.load(std::memory_order_acquire);
    if (instance) return instance;
    std::lock_guard<std::mutex> lock(gCreation);
    // Another thread may have created the object while this one waited, so the pointer is read
    // again. The mutex already orders the two threads, so a relaxed load is enough.
    instance = m_pInstance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new Global();
        // Pairs with the acquire load above: a thread that sees the pointer also sees the fully
        // constructed object.
        m_pInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

void Global::destroyInstance() {
    std::lock_guard<std::mutex> lock(gCreation);
    Global* instance = m_pInstance.exchange(nullptr);
    if (instance) instance->release();
}

std::string Global::getDeviceIdStr() const {
    std::lock_guard<std::mutex> lock(_handOverMutex);
    return m_deviceIdStr;
}

void Global::setDeviceIdStr(std::string deviceId) {
    std::lock_guard<std::mutex> lock(_handOverMutex);
    m_deviceIdStr = std::move(deviceId);
}

std::string Global::getHashCodeString() const {
    std::lock_guard<std::mutex> lock(_handOverMutex);
    return clientCode;
}

void Global::setHashCodeString(std::string code) {
    std::lock_guard<std::mutex> lock(_handOverMutex);
    clientCode = std::move(code);
}

int Global::Compress(const std::string& destination, const std::string& source) {
    return compressFileZlib(destination, source);
}

int Global::UnCompress(const std::string& destination, const std::string& source) {
    return uncompressFileZlib(destination, source);
}

// --- Host hand-overs ------------------------------------------------------------------------

void getAndroidUUID(const char* text) {
    const char* id = text ? text : "";
    engine::log("packageName = %s", id);
    Global::getInstance()->setDeviceIdStr(id);
}

void getHashCode(const char* text) {
    Global::getInstance()->setHashCodeString(text ? text : "");
}

void registerHostHandOvers() {
    // The callbacks capture nothing and look Global up on delivery, so they hold no pointer that
    // destroyInstance could leave dangling.
    engine::HostBridge::registerNativeEntry(Global::kHandOverDeviceId,
                                            [](const std::string& text) { getAndroidUUID(text.c_str()); });
    engine::HostBridge::registerNativeEntry(Global::kHandOverClientCode,
                                            [](const std::string& text) { getHashCode(text.c_str()); });
}
