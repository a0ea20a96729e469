#include "Utilities/SLInfoForJsonManager.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

std::string userId() {
    return engine::UserDefault::getInstance()->getStringForKey("userid", "");
}

std::string compactText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

SLInfoForJsonManager::SLInfoForJsonManager() {
    m_userDataDoc.SetArray();
    m_userInfoDoc.SetObject();
}

SLInfoForJsonManager::~SLInfoForJsonManager() {
    m_userDataDoc.SetArray();
    m_userInfoDoc.SetObject();
}

void SLInfoForJsonManager::saveDataForJson() {
    std::string id = userId();
    engine::log("userid +++++++++++++++++++++++++++++++++ %s", id.c_str());
    std::string text = compactText(m_userInfoDoc);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string writable = files->getWritablePath();
    files->createDirectory(writable);
    files->writeStringToFile(text, writable + "UserInfo" + id + ".json");
    engine::log("用户数据保存本地222 = %s", text.c_str());
    engine::log("用户数据保存本地 =========================== 数据可输出显示");
}
