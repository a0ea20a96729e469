#include "Utilities/SLInfoForJsonManager.h"

#include "Utilities/Global.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

// The user files hold a child's progress: readable by their owner only.
constexpr unsigned int kUserFileMode = 0600;

// The stored user id as it goes into file names; an id that could leave the writable directory
// is never used (the default names are taken instead).
std::string fileUserId() {
    std::string id = engine::UserDefault::getInstance()->getStringForKey("userid", "");
    if (id.empty() || userdoc::isSafeFileNamePart(id)) return id;
    engine::log("userid is not usable in a file name; using the default user files");
    return "";
}

std::string writableDirectory() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string writable = files->getWritablePath();
    if (!files->isDirectoryExist(writable)) files->createDirectory(writable);
    return writable;
}

// Renames a file that does not parse out of the way, so that a fresh document never silently
// replaces what the user had.
void keepAside(const std::string& path, const std::string& reason) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string stamp;
    Global::getCurTime(stamp);
    std::string aside = path + ".damaged-" + stamp;
    for (int n = 2; files->isFileExist(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (files->renameFile(path, aside))
        engine::log("%s is damaged (%s); kept aside as %s", path.c_str(), reason.c_str(), aside.c_str());
    else
        engine::log("%s is damaged (%s) and could not be moved aside", path.c_str(), reason.c_str());
}

void logParseFailure(const userdoc::ParseFailure& failure) {
    if (failure.parseError) engine::log("GetParseError%u\n", failure.code);
}

}  // namespace

SLInfoForJsonManager::SLInfoForJsonManager() {
    m_userDataDoc.SetArray();
    m_userInfoDoc.SetObject();
}

SLInfoForJsonManager::~SLInfoForJsonManager() {
    m_userDataDoc.SetArray();
    m_userInfoDoc.SetObject();
    m_uuid.clear();
}

std::string SLInfoForJsonManager::userInfoPath() {
    return writableDirectory() + "UserInfo" + fileUserId() + ".json";
}

std::string SLInfoForJsonManager::userDataPath() {
    return writableDirectory() + "UserData" + fileUserId() + ".json";
}

void SLInfoForJsonManager::buildFreshUserInfo() {
    engine::ValueMap gameList = engine::FileUtils::getInstance()->getValueMapFromFile(userdoc::kGameListFile);
    userdoc::buildFresh(m_userInfoDoc, gameList, engine::clock::localNow());
}

bool SLInfoForJsonManager::loadUserInfoFile() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = userInfoPath();
    if (!files->isFileExist(path)) return false;
    std::string text = files->getStringFromFile(path);
    userdoc::ParseFailure failure;
    if (userdoc::parseDocument(text, rapidjson::kObjectType, m_userInfoDoc, failure)) return true;
    logParseFailure(failure);
    // An empty file holds nothing worth keeping.
    if (text.empty())
        engine::log("%s is empty", path.c_str());
    else
        keepAside(path, failure.reason);
    return false;
}

void SLInfoForJsonManager::loadUserDataFile() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = userDataPath();
    if (files->isFileExist(path)) {
        std::string text = files->getStringFromFile(path);
        userdoc::ParseFailure failure;
        if (userdoc::parseDocument(text, rapidjson::kArrayType, m_userDataDoc, failure)) {
            engine::log("m_userDataDoc MemberCount = %d", static_cast<int>(m_userDataDoc.Size()));
            engine::log("用户日志数据保存本地1 = %s", userdoc::compact(m_userDataDoc).c_str());
            return;
        }
        logParseFailure(failure);
        if (text.empty())
            engine::log("%s is empty", path.c_str());
        else
            keepAside(path, failure.reason);
    }
    m_userDataDoc.SetArray();
    std::string written = saveUserDataDoc();
    engine::log("用户日志数据保存本地2 = %s", written.c_str());
}

void SLInfoForJsonManager::initDataForJson(const std::string& text) {
    bool loaded = false;
    if (!text.empty()) {
        userdoc::ParseFailure failure;
        loaded = userdoc::parseDocument(text, rapidjson::kObjectType, m_userInfoDoc, failure);
        if (!loaded) {
            logParseFailure(failure);
            engine::log("initDataForJson: the record text is refused (%s); loading the local file",
                        failure.reason.c_str());
        }
    }
    if (loaded) {
        // The text replaces the file: a file that does not parse is kept aside first.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::string path = userInfoPath();
        std::string previous = files->isFileExist(path) ? files->getStringFromFile(path) : "";
        rapidjson::Document ignored;
        userdoc::ParseFailure failure;
        if (!previous.empty() && !userdoc::parseDocument(previous, rapidjson::kObjectType, ignored, failure))
            keepAside(path, failure.reason);
    }
    if (!loaded && !loadUserInfoFile()) {
        engine::log("initDataForJson: no readable user record; starting a fresh one");
        buildFreshUserInfo();
    }
    loadUserDataFile();
    saveDataForJson();
    updateStarCount();
    saveDataForJson();
}

void SLInfoForJsonManager::initDataForJson2(const std::string& /*text*/) {
    if (!loadUserInfoFile()) buildFreshUserInfo();
    saveDataForJson();
    updateStarCount();
}

void SLInfoForJsonManager::saveDataForJson() {
    std::string id = engine::UserDefault::getInstance()->getStringForKey("userid", "");
    engine::log("userid +++++++++++++++++++++++++++++++++ %s", id.c_str());
    std::string text = userdoc::compact(m_userInfoDoc);
    engine::FileUtils::getInstance()->writeStringToFile(text, userInfoPath(), kUserFileMode);
    engine::log("用户数据保存本地222 = %s", text.c_str());
    engine::log("用户数据保存本地 =========================== 数据可输出显示");
}

std::string SLInfoForJsonManager::saveUserDataDoc() {
    std::string text = userdoc::compact(m_userDataDoc);
    engine::FileUtils::getInstance()->writeStringToFile(text, userDataPath(), kUserFileMode);
    return text;
}

void SLInfoForJsonManager::updateStarCount() {
    int total = userdoc::countStars(m_userInfoDoc);
    engine::log("allStarCount : %d", total);
    if (!m_userInfoDoc.IsObject()) return;
    auto& alloc = m_userInfoDoc.GetAllocator();
    rapidjson::Value& acquisition = userdoc::objectMember(m_userInfoDoc, "dataAcquisition", alloc);
    userdoc::setText(acquisition, "allStarCout", std::to_string(total), alloc);
}

void SLInfoForJsonManager::updateNextAllDataStruct() {
    engine::log("updateNextAllDataStruct ----------------------");
    engine::ValueMap gameList = engine::FileUtils::getInstance()->getValueMapFromFile(
        std::string("UILayer/") + "gameList.plist");
    rapidjson::Value* monStar = userdoc::member(static_cast<rapidjson::Value*>(&m_userInfoDoc), "monStar");
    if (monStar && monStar->IsObject()) {
        auto& alloc = m_userInfoDoc.GetAllocator();
        for (int i = 0; i < 12; ++i) {
            const std::string& month = s_MonthStr[i];
            std::string countKey = month + "StarCount";
            // Re-read: adding members below may move the document's storage.
            monStar = userdoc::member(static_cast<rapidjson::Value*>(&m_userInfoDoc), "monStar");
            if (userdoc::leadingInt(monStar, countKey.c_str(), 0) != 0) continue;

            rapidjson::Value rebuilt;
            if (!userdoc::buildMonth(gameList, i, true, rebuilt, alloc)) {
                engine::log("updateNextAllDataStruct: %s is incomplete in the stage table; left as it is",
                            month.c_str());
                continue;
            }
            rapidjson::Value& progress = userdoc::objectMember(m_userInfoDoc, "gameInfoDic", alloc);
            userdoc::replaceMember(progress, month.c_str(), rebuilt, alloc);
            userdoc::setText(userdoc::objectMember(m_userInfoDoc, "monStar", alloc), countKey.c_str(), "0", alloc);
            rapidjson::Value lock = userdoc::buildMonthLock(i, alloc);
            userdoc::replaceMember(userdoc::objectMember(m_userInfoDoc, "gameLockDic", alloc), month.c_str(), lock,
                                   alloc);
        }
    }
    saveDataForJson();
}
